// upload_marks.h with AVX2, 32 bytes at a time. Compiled for every x86-64 processor and run only
// on those that have AVX2, so only these functions are built for it.
#include <immintrin.h>

#include <cstring>

#include "files/line_reader.h"
#include "upload_marks.h"

namespace korvanix::upload_marks {

namespace {

[[gnu::target("avx2"), gnu::always_inline]] inline __m256i equal(__m256i bytes, char c) {
  return _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(c));
}

// Stores the mask of `matches` as half `half` of `mark`: on x86 the low half comes first.
[[gnu::target("avx2"), gnu::always_inline]] inline void store_half(std::uint64_t& mark, int half,
                                                                  __m256i matches) {
  const auto mask = static_cast<std::uint32_t>(_mm256_movemask_epi8(matches));
  std::memcpy(reinterpret_cast<char*>(&mark) + 4 * half, &mask, sizeof mask);
}

// Marks the 32 bytes from `at` as half `half` of `marks`.
[[gnu::target("avx2"), gnu::always_inline]] inline void mark_half(const char* at, int half,
                                                                 UploadMarks& marks) {
  // CR and LF are the only bytes that equal their entry of this table, looked up by their low
  // four bits (the lookup gives 0 for a byte with its top bit set).
  const __m256i line_ends = _mm256_setr_epi8(
      -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, '\n', -1, -1, '\r', -1, -1,  //
      -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, '\n', -1, -1, '\r', -1, -1);
  const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1));
  store_half(marks.stops, half,
             _mm256_cmpeq_epi8(_mm256_shuffle_epi8(line_ends, here), here) |
                 equal(here, end_of_file_mark));
  store_half(marks.ups, half, equal(here, 'u') & equal(next, 'p'));
  store_half(marks.confs, half, equal(here, 'f') & equal(next, ':'));
}

}  // namespace

[[gnu::target("avx2")]] void mark_avx2(const char* bytes, std::size_t size, UploadMarks* marks) {
  for (std::size_t done = 0; done < size; done += marked_chunk_size, ++marks) {
    mark_half(bytes + done, 0, *marks);
    mark_half(bytes + done + 32, 1, *marks);
  }
}

}  // namespace korvanix::upload_marks
