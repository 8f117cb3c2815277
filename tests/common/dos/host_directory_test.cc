#include "dos/host_directory.h"

#include <gtest/gtest.h>

#include "base/run_time_error.h"
#include "support/error_of.h"
#include "support/temp_directory.h"

namespace korvanix {
namespace {

using testing::error_of;
using testing::ScopedEnvironment;
using testing::TempDirectory;
using testing::ThrownError;
using testing::write_file;

TEST(NormaliseHostDirectory, CutsAtLineEndUpperCasesTrimsBlanksAndEndsInBackslash) {
  const struct {
    std::string_view value;
    std::string_view directory;
  } cases[] = {
      {"c:\\bbs ", "C:\\BBS\\"},
      {"C:\\BBS\\ ", "C:\\BBS\\"},
      {"  d:\\host\\files   ", "D:\\HOST\\FILES\\"},
      {"\tx ", "\tX\\"},
      {"/srv/\x84" "bbs", "/SRV/\x84" "BBS\\"},
      {"/srv/bbs\r\n/etc", "/SRV/BBS\\"},
      {"/srv/bbs \n/etc", "/SRV/BBS\\"},
      {"/srv/bbs\rx", "/SRV/BBS\\"},
      {"/srv/bbs\x1A/etc\r\n", "/SRV/BBS\\"},
      {"/srv/b\x01s", "/SRV/B\x01S\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(normalise_host_directory(c.value), c.directory) << c.value;
}

TEST(NormaliseHostDirectory, EmptyValueIsVantrelNotSet) {
  for (const char* value : {"", " ", "   ", "\r\n/srv/bbs", "  \n/srv/bbs", "\x1A/srv/bbs"}) {
    EXPECT_EQ(error_of([value] { normalise_host_directory(value); }),
              ThrownError(error_name::vantrel_not_set))
        << '"' << value << '"';
  }
}

TEST(FindHostDirectory, ReadsVantrelWithoutRegardToCaseAndLeavesHelperFileAlone) {
  TempDirectory directory;
  write_file("VNTPATH.BAT", "/elsewhere\r\n");
  ScopedEnvironment exact("vantrel", nullptr);
  ScopedEnvironment other_case("VANTREL", "/srv/bbs");
  EXPECT_EQ(find_host_directory(), "/SRV/BBS\\");
  EXPECT_EQ(testing::read_file("VNTPATH.BAT"), "/elsewhere\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
}

TEST(FindHostDirectory, ExactSpellingGoesFirst) {
  ScopedEnvironment other_case("VANTREL", "/other");
  ScopedEnvironment exact("vantrel", "/srv/bbs");
  EXPECT_EQ(find_host_directory(), "/SRV/BBS\\");
}

TEST(FindHostDirectory, UnsetVantrelIsAnErrorAndWritesNoFile) {
  TempDirectory directory;
  ScopedEnvironment lower("vantrel", nullptr);
  ScopedEnvironment upper("VANTREL", nullptr);
  EXPECT_EQ(error_of([] { find_host_directory(); }), ThrownError(error_name::vantrel_not_set));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 0);
}

}  // namespace
}  // namespace korvanix
