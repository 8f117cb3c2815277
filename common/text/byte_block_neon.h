#pragma once
// ByteBlock with NEON on 64-bit ARM (see byte_block.h).

#include <arm_neon.h>

#include <cstddef>
#include <cstdint>

namespace korvanix::neon {

class ByteBlock {
 public:
  static constexpr std::size_t size = 16;

  // Looks at the `size` bytes from `bytes`.
  explicit ByteBlock(const char* bytes)
      : bytes_(vld1q_u8(reinterpret_cast<const std::uint8_t*>(bytes))) {}

  // The bytes equal to any of `c`, all compared before the one mask is taken.
  template <class... Bytes>
  std::uint32_t equal(Bytes... c) const {
    return mask_of((vceqq_u8(bytes_, vdupq_n_u8(static_cast<std::uint8_t>(c))) | ...));
  }

 private:
  static std::uint32_t mask_of(uint8x16_t matches) {
    // NEON has no byte mask of its own: each matching byte keeps the bit of its place in its
    // half, and adding up each half gives that half's eight bits.
    static constexpr std::uint8_t place_bits[16] = {1, 2, 4, 8, 16, 32, 64, 128,
                                                    1, 2, 4, 8, 16, 32, 64, 128};
    const uint8x16_t bits = vandq_u8(matches, vld1q_u8(place_bits));
    return static_cast<std::uint32_t>(vaddv_u8(vget_low_u8(bits))) |
           static_cast<std::uint32_t>(vaddv_u8(vget_high_u8(bits))) << 8;
  }

  uint8x16_t bytes_;
};

}  // namespace korvanix::neon
