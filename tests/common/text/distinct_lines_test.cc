#include "text/distinct_lines.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace korvanix {
namespace {

TEST(DistinctLines, PassEachLineOnTheFirstTimeItComesWholeWhateverThePiecesItComesIn) {
  const struct {
    std::vector<std::string> pieces;
    std::string passed;
  } cases[] = {
      {{"File not found - A.ANS\n", "File not found - A.ANS\n"}, "File not found - A.ANS\n"},
      {{"A\n", "B\n", "A\n", "B\n", "C\n"}, "A\nB\nC\n"},
      {{"File not ", "found - A.ANS", "\nFile not found - A.ANS\n"}, "File not found - A.ANS\n"},
      {{"A\nB\nA\n"}, "A\nB\n"},
      {{"A", "\n", "A\n", "a\n"}, "A\na\n"},
      {{"\n", "\n", "x\n"}, "\nx\n"},
      {{"A\n", "A"}, "A\nA"},
      {{"A", "B\n", "AB"}, "AB\nAB"},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    {
      DistinctLines lines(out);
      for (const std::string& piece : c.pieces) lines << piece;
    }
    EXPECT_EQ(out.str(), c.passed) << ::testing::PrintToString(c.pieces);
  }
}

TEST(DistinctLines, PassALineOnAsSoonAsItsLineFeedComes) {
  std::ostringstream out;
  DistinctLines lines(out);
  lines << "Permission denied - C:\\NODE2\\UDLOG2.TXT";
  EXPECT_EQ(out.str(), "");
  lines << '\n';
  EXPECT_EQ(out.str(), "Permission denied - C:\\NODE2\\UDLOG2.TXT\n");
}

}  // namespace
}  // namespace korvanix
