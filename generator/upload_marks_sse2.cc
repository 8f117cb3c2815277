// upload_marks.h with SSE2, sixteen bytes at a time.
#include <emmintrin.h>

#include "line_reader.h"
#include "upload_marks.h"

namespace korvanix::upload_marks {

void mark_sse2(const char* bytes, std::size_t size, UploadMarks* marks) {
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i eof = _mm_set1_epi8(end_of_file_mark);
  const __m128i u = _mm_set1_epi8('u');
  const __m128i p = _mm_set1_epi8('p');
  const __m128i f = _mm_set1_epi8('f');
  const __m128i colon = _mm_set1_epi8(':');
  const auto mask = [](__m128i matches, int block) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(matches)))
           << (16 * block);
  };
  for (std::size_t done = 0; done < size; done += marked_chunk_size, ++marks) {
    UploadMarks marked;
    for (int block = 0; block < 4; ++block) {
      const char* const at = bytes + done + 16 * block;
      const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
      const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
      marked.stops |= mask(_mm_cmpeq_epi8(here, cr) | _mm_cmpeq_epi8(here, lf) |
                               _mm_cmpeq_epi8(here, eof),
                           block);
      marked.ups |= mask(_mm_cmpeq_epi8(here, u) & _mm_cmpeq_epi8(next, p), block);
      marked.confs |= mask(_mm_cmpeq_epi8(here, f) & _mm_cmpeq_epi8(next, colon), block);
    }
    *marks = marked;
  }
}

}  // namespace korvanix::upload_marks
