#include "text/byte_block.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>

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

// The processor's own instructions that this build has (none on 32-bit ARM), compared with the
// plain loop.
#if defined(__SSE2__) || defined(__aarch64__)
#if defined(__SSE2__)
using VectorBlocks = ::testing::Types<sse2::ByteBlock>;
#else
using VectorBlocks = ::testing::Types<neon::ByteBlock>;
#endif
template <class Block>
class VectorByteBlock : public ::testing::Test {};
TYPED_TEST_SUITE(VectorByteBlock, VectorBlocks);

// Random bytes, those asked for among them at random places, looked at from every offset of an
// aligned buffer (so at every alignment): the masks of one, two and three bytes asked for are
// those of the plain loop.
TYPED_TEST(VectorByteBlock, GivesThePlainLoopsMasksOfRandomBlocksAtEveryOffset) {
  constexpr unsigned seed = 19;
  std::mt19937 random(seed);
  const auto random_byte = [&random] { return static_cast<char>(random() % 256); };
  for (int round = 0; round < 500; ++round) {
    const char asked[3] = {random_byte(), random_byte(), random_byte()};
    alignas(64) std::array<char, 4 * TypeParam::size> bytes;
    for (char& byte : bytes) byte = random() % 4 == 0 ? asked[random() % 3] : random_byte();
    for (std::size_t offset = 0; offset + TypeParam::size <= bytes.size(); ++offset) {
      const TypeParam block(bytes.data() + offset);
      const portable::ByteBlock plain(bytes.data() + offset);
      const auto where = [&] {
        return ::testing::Message() << "seed " << seed << ", round " << round << ", offset "
                                    << offset;
      };
      ASSERT_EQ(block.equal(asked[0]), plain.equal(asked[0])) << where();
      ASSERT_EQ(block.equal(asked[0], asked[1]), plain.equal(asked[0], asked[1])) << where();
      ASSERT_EQ(block.equal(asked[0], asked[1], asked[2]),
                plain.equal(asked[0], asked[1], asked[2]))
          << where();
    }
  }
}
#endif

}  // namespace
}  // namespace korvanix
