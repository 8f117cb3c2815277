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

  // The bytes equal to any of `c`, all compared before the one mask is taken.
  template <class... Bytes>
  std::uint32_t equal(Bytes... c) const {
    const __m128i matches = (_mm_cmpeq_epi8(bytes_, _mm_set1_epi8(c)) | ...);
    return static_cast<std::uint32_t>(_mm_movemask_epi8(matches));
  }

 private:
  __m128i bytes_;
};

}  // namespace korvanix::sse2
