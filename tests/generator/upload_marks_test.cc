#include "upload_marks.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "files/line_reader.h"

namespace korvanix {

void PrintTo(const UploadMarks& marks, std::ostream* out) {
  *out << std::hex << "{stops " << marks.stops << ", ups " << marks.ups << ", confs " << marks.confs
       << "}";
}

namespace {

// Each implementation the processor runs, by its place among them, named by its instruction set.
class EachInstructionSet : public ::testing::TestWithParam<std::size_t> {
 protected:
  static const UploadMarker& marker() { return runnable_upload_markers()[GetParam()]; }
};

std::string name_of(const ::testing::TestParamInfo<std::size_t>& info) {
  return std::string(runnable_upload_markers()[info.param].instruction_set);
}

// The marks of the whole chunks that `text` fills (a byte after the last chunk counts for a pair
// that starts in it), from plain searches.
std::vector<UploadMarks> expected_marks(std::string_view text, std::size_t chunks) {
  std::vector<UploadMarks> marks(chunks);
  const auto mark_every = [&](std::string_view what, std::uint64_t UploadMarks::*field) {
    for (std::size_t at = text.find(what); at < chunks * marked_chunk_size;
         at = text.find(what, at + 1)) {
      marks[at / marked_chunk_size].*field |= std::uint64_t{1} << at % marked_chunk_size;
    }
  };
  for (const std::string_view stop : {"\r", "\n", "\x1A"}) mark_every(stop, &UploadMarks::stops);
  mark_every("up", &UploadMarks::ups);
  mark_every("f:", &UploadMarks::confs);
  return marks;
}

// The marks of `size` bytes of `text`, which holds the 64 bytes that may be read after them.
std::vector<UploadMarks> marks_of(const UploadMarker& marker, std::string_view text,
                                  std::size_t size) {
  std::vector<UploadMarks> marks((size + marked_chunk_size - 1) / marked_chunk_size);
  marker.mark(text.data(), size, marks.data());
  return marks;
}

// Every byte marked and every near miss ("u" before another byte, another byte before "p", ...)
// at every place of three chunks, so across the blocks of each instruction set too.
TEST_P(EachInstructionSet, MarksLineEndsAndThePairsOfTheMarkersAtEveryPlace) {
  const std::string_view pieces[] = {"\r", "\n", "\x1A", "up", "f:", "u", "p", "f", ":", "uq",
                                     "op", "f;", "e:", "pu", ":f", "\r\n", "upf:", "f:up", "uup"};
  constexpr std::size_t size = 3 * marked_chunk_size;
  for (const std::string_view piece : pieces) {
    for (std::size_t at = 0; at + piece.size() <= size + 1; ++at) {
      std::string text(size + marked_chunk_size, 'x');
      text.replace(at, piece.size(), piece);
      ASSERT_EQ(marks_of(marker(), text, size), expected_marks(text, 3))
          << ::testing::PrintToString(piece) << " at " << at;
    }
  }
}

// Any bytes at all, NUL and 0xFF among them, of every size up to five chunks: each chunk begun
// is marked whole, as far as the bytes after the size given go.
TEST_P(EachInstructionSet, MarksAnyBytesAsPlainSearchesDo) {
  constexpr unsigned seed = 17;
  std::mt19937 random(seed);
  const std::string alphabet = std::string("\r\n\x1A" "upf:", 7) + std::string("\0\xFF", 2);
  for (std::size_t size = 1; size <= 5 * marked_chunk_size; ++size) {
    std::string text(size + line_scan_margin, '\0');
    for (char& byte : text) {
      byte = random() % 2 ? alphabet[random() % alphabet.size()] : static_cast<char>(random());
    }
    const std::size_t chunks = (size + marked_chunk_size - 1) / marked_chunk_size;
    ASSERT_EQ(marks_of(marker(), text, size), expected_marks(text, chunks))
        << "seed " << seed << ", size " << size;
  }
}

INSTANTIATE_TEST_SUITE_P(UploadMarks, EachInstructionSet,
                         ::testing::Range(std::size_t{0}, runnable_upload_markers().size()),
                         name_of);

}  // namespace
}  // namespace korvanix
