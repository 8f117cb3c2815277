// upload_marks.h with SSE2, sixteen bytes at a time.
#include <emmintrin.h>

#include <cstring>

#include "files/line_reader.h"
#include "upload_marks.h"

namespace korvanix::upload_marks {

namespace {

[[gnu::always_inline]] inline __m128i equal(__m128i bytes, char c) {
  return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c));
}

// Stores the mask of `matches` as quarter `quarter` of `mark`: on x86 the low quarter comes first.
[[gnu::always_inline]] inline void store_quarter(std::uint64_t& mark, int quarter,
                                                 __m128i matches) {
  const auto mask = static_cast<std::uint16_t>(_mm_movemask_epi8(matches));
  std::memcpy(reinterpret_cast<char*>(&mark) + 2 * quarter, &mask, sizeof mask);
}

// Marks the 16 bytes from `at` as quarter `quarter` of `marks`.
[[gnu::always_inline]] inline void mark_quarter(const char* at, int quarter,
                                                UploadMarks& marks) {
  const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
  store_quarter(marks.stops, quarter,
                equal(here, '\r') | equal(here, '\n') | equal(here, end_of_file_mark));
  store_quarter(marks.ups, quarter, equal(here, 'u') & equal(next, 'p'));
  store_quarter(marks.confs, quarter, equal(here, 'f') & equal(next, ':'));
}

}  // namespace

void mark_sse2(const char* bytes, std::size_t size, UploadMarks* marks) {
  for (std::size_t done = 0; done < size; done += marked_chunk_size, ++marks) {
    mark_quarter(bytes + done, 0, *marks);
    mark_quarter(bytes + done + 16, 1, *marks);
    mark_quarter(bytes + done + 32, 2, *marks);
    mark_quarter(bytes + done + 48, 3, *marks);
  }
}

}  // namespace korvanix::upload_marks
