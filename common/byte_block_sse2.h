#pragma once
// ByteBlock with SSE2 (see byte_block.h).

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

namespace korvanix::sse2 {

class ByteBlock {
 public:
  static constexpr std::size_t size = 16;

  // Looks at the `size` bytes from `bytes`.
  explicit ByteBlock(const char* bytes)
      : bytes_(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes))) {}

  std::uint32_t equal(char c) const {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes_, _mm_set1_epi8(c))));
  }

 private:
  __m128i bytes_;
};

}  // namespace korvanix::sse2
