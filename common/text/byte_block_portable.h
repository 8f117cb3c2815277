#pragma once
// ByteBlock without vector instructions (see byte_block.h).

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace korvanix::portable {

class ByteBlock {
 public:
  static constexpr std::size_t size = 16;

  // Looks at the `size` bytes from `bytes`.
  explicit ByteBlock(const char* bytes) { std::memcpy(bytes_, bytes, size); }

  // The bytes equal to any of `c`.
  template <class... Bytes>
  std::uint32_t equal(Bytes... c) const {
    std::uint32_t mask = 0;
    for (std::size_t at = 0; at < size; ++at) {
      mask |= static_cast<std::uint32_t>(((bytes_[at] == c) || ...)) << at;
    }
    return mask;
  }

 private:
  char bytes_[size];
};

}  // namespace korvanix::portable
