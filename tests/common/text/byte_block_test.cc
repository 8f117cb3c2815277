#include "text/byte_block.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace korvanix {
namespace {

template <class Block>
void expect_masks_of_the_sample_block() {
  const char bytes[] = "p up\r conf:\x1A\n\xFF\x1B";  // 15 characters and the closing NUL
  static_assert(sizeof bytes == Block::size);
  const Block block(bytes);
  const struct {
    char byte;
    std::uint32_t mask;
  } cases[] = {{'p', 0x0009}, {'f', 0x0200}, {' ', 0x0022}, {'\xFF', 0x2000}, {'\0', 0x8000},
               {'z', 0}};
  for (const auto& c : cases) EXPECT_EQ(block.equal(c.byte), c.mask) << static_cast<int>(c.byte);
  EXPECT_EQ(block.equal('p', 'f', '\r'), 0x0219u);
}

TEST(ByteBlock, MarksEveryByteThatEqualsOneOfThoseAskedFor) {
  expect_masks_of_the_sample_block<portable::ByteBlock>();
  expect_masks_of_the_sample_block<ByteBlock>();
}

}  // namespace
}  // namespace korvanix
