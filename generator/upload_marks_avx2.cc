// upload_marks.h with AVX2, 32 bytes at a time. Compiled for every x86-64 processor and run only
// on those that have AVX2, so only these functions are built for it.
#include <immintrin.h>

#include "line_reader.h"
#include "upload_marks.h"

namespace korvanix::upload_marks {

namespace {

// The marks of the 32 bytes from `at`, in the low half of each mark.
struct HalfMarks {
  std::uint32_t stops;
  std::uint32_t ups;
  std::uint32_t confs;
};

[[gnu::target("avx2"), gnu::always_inline]] inline std::uint32_t mask_of(__m256i matches) {
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(matches));
}

[[gnu::target("avx2"), gnu::always_inline]] inline __m256i equal(__m256i bytes, char c) {
  return _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(c));
}

[[gnu::target("avx2"), gnu::always_inline]] inline HalfMarks mark_half(const char* at) {
  const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1));
  return {mask_of(equal(here, '\r') | equal(here, '\n') | equal(here, end_of_file_mark)),
          mask_of(equal(here, 'u') & equal(next, 'p')),
          mask_of(equal(here, 'f') & equal(next, ':'))};
}

std::uint64_t joined(std::uint32_t low, std::uint32_t high) {
  return static_cast<std::uint64_t>(high) << 32 | low;
}

}  // namespace

[[gnu::target("avx2")]] void mark_avx2(const char* bytes, std::size_t size, UploadMarks* marks) {
  for (std::size_t done = 0; done < size; done += marked_chunk_size, ++marks) {
    const HalfMarks low = mark_half(bytes + done);
    const HalfMarks high = mark_half(bytes + done + 32);
    *marks = {joined(low.stops, high.stops), joined(low.ups, high.ups),
              joined(low.confs, high.confs)};
  }
}

}  // namespace korvanix::upload_marks
