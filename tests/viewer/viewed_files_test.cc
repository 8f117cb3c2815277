#include "viewed_files.h"

#include <gtest/gtest.h>

#include "base/run_time_error.h"
#include "support/error_of.h"
#include "support/temp_directory.h"

namespace korvanix {
namespace {

using testing::error_of;
using testing::read_file;
using testing::TempDirectory;
using testing::ThrownError;
using testing::write_file;

const std::filesystem::path fixtures = KORVANIX_VIEWER_FIXTURES;

// What korvaview writes for the files `dos_names` in the form `output`, read as it reads them.
std::string shown(const std::vector<std::string>& dos_names, ViewerOutput output) {
  ViewerCommandLine command_line;
  command_line.output = output;
  command_line.files = dos_names;
  const std::vector<ViewedFile> files = check_viewed_files(dos_names);
  std::string text;
  ViewerShow show(command_line, [&text](std::string_view piece) { text += piece; });
  for (const ViewedFile& file : files) show_viewed_file(file, show);
  show.finish();
  return text;
}

TEST(ViewedFiles, ShowsFilesInTurnAndResetsTheColoursAtTheEnd) {
  TempDirectory directory;
  write_file("HEADER.ANS", "\x1B[1;31mHELLO\x1B[0m\r\n\x1ASAUCE00");
  write_file("KORVANIX.000", "\xC9\xCD\xBB");
  EXPECT_EQ(shown({"header.ans", "KORVANIX.000"}, ViewerOutput::raw),
            "\x1B[1;31mHELLO\x1B[0m\n╔═╗\n\x1B[0m");
  EXPECT_EQ(shown({"KORVANIX.000"}, ViewerOutput::raw), "╔═╗\n");
  EXPECT_EQ(shown({"header.ans", "KORVANIX.000"}, ViewerOutput::text), "HELLO\n╔═╗\n");
}

TEST(ViewedFiles, NameTheFileThatCannotBeReadBeforeAnythingIsShown) {
  TempDirectory directory;
  write_file("KORVANIX.000", "chart\r\n");
  EXPECT_EQ(error_of([] { check_viewed_files({"KORVANIX.000", "KORVANIX.007"}); }),
            ThrownError("File not found", "KORVANIX.007"));
  std::filesystem::create_directory("BOARD");
  EXPECT_EQ(error_of([] { check_viewed_files({"BOARD"}); }),
            ThrownError(error_name::path_file_access_error, "BOARD"));
  ViewerShow show(ViewerCommandLine{}, [](std::string_view) {});
  EXPECT_EQ(error_of([&show] { show_viewed_file({"BOARD", 0}, show); }),
            ThrownError(error_name::path_file_access_error, "BOARD"));
  EXPECT_EQ(check_viewed_files({"korvanix.000"}), (std::vector<ViewedFile>{{"korvanix.000", 7}}));
}

// Bytes that come after the file was checked are not read: the output may be going to it.
TEST(ViewedFiles, ShowNoByteThatCameAfterTheFileWasChecked) {
  TempDirectory directory;
  write_file("ALL.TXT", "old\r\n");
  const std::vector<ViewedFile> files = check_viewed_files({"ALL.TXT"});
  write_file("ALL.TXT", "old\r\nwritten since\r\n");
  ViewerCommandLine command_line;
  command_line.output = ViewerOutput::text;
  std::string text;
  ViewerShow show(command_line, [&text](std::string_view piece) { text += piece; });
  show_viewed_file(files[0], show);
  show.finish();
  EXPECT_EQ(text, "old\n");
}

// The demo board's main chart as korvanix made it (pre-file with a clear-screen sequence, logo,
// an over-long name and file name widening their rows, the end mark) and its preview, checked
// by eye on a terminal; and as plain text, checked by eye, its first line gone off the caller's
// screen and still in the text.
TEST(ViewedFiles, ShowTheDemoChartAsCheckedByEye) {
  const std::string chart = (fixtures / "KORVANIX.000").string();
  EXPECT_EQ(shown({chart}, ViewerOutput::raw), read_file(fixtures / "KORVANIX.000.utf8"));
  EXPECT_EQ(shown({chart}, ViewerOutput::text), read_file(fixtures / "KORVANIX.000.txt"));
}

}  // namespace
}  // namespace korvanix
