#include "dos/dos_search.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_directory.h"

namespace korvanix {
namespace {

using testing::ScopedEnvironment;
using testing::TempDirectory;
using testing::write_file;

TEST(DosNameMatches, WildcardsWorkPartByPart) {
  const struct {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"HEADER.ANS", "header.ans", true},   {"HEADER.ANS", "HEADER.AN", false},
      {"*.*", "README", true},              {"*.*", "a.b", true},
      {"*", "README", true},                {"*", "a.txt", false},
      {"*.TXT", "udlog0.txt", true},        {"*.TXT", "udlog0.txt.bak", false},
      {"UDLOG?.TXT", "UDLOG7.TXT", true},   {"UDLOG?.TXT", "UDLOG.TXT", true},
      {"UDLOG?.TXT", "UDLOG12.TXT", false}, {"U?LOG0.TXT", "ULOG0.TXT", false},
      {"KORV*.C?G", "KORVANIX.CFG", true},  {"KORV*.C?G", "KORVANIX.CG", false},
      {"*0.TXT", "UDLOG0.TXT", true},       {"*0.TXT", "UDLOG1.TXT", false},
      {"*.tar.gz", "board.tar.gz", true},   {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYbZ", false},           {"FOO.", "FOO", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dos_name_matches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
  }
}

TEST(FileExists, FindsOrdinaryFilesByNameAndWildcard) {
  TempDirectory directory;
  write_file("Bbs/Header.Ans", "x");
  write_file("Bbs/Logs/UDLOG3.TXT", "x");
  ScopedEnvironment drive("KORVANIX_DRIVE_C", directory.path().c_str());
  const struct {
    const char* name;
    bool exists;
  } cases[] = {
      {"BBS\\HEADER.ANS", true},       {"bbs/header.ans", true},
      {"BBS\\HEADER.TXT", false},      {"BBS\\*.ANS", true},
      {"BBS\\LOGS\\UDLOG?.TXT", true}, {"BBS\\LOGS\\UDLOG?.ANS", false},
      {"C:\\BBS\\HEADER.ANS", true},   {"C:BBS", false},
      {"D:\\BBS\\HEADER.ANS", false},  {"NOWHERE\\HEADER.ANS", false},
      {"B*\\HEADER.ANS", false},       {"BBS\\LOGS", false},
      {"BBS\\", true},                 {"BBS\\LOGS\\", true},
  };
  for (const auto& c : cases) EXPECT_EQ(file_exists(c.name), c.exists) << c.name;
  EXPECT_FALSE(file_exists(std::string_view("BBS\\HEADER.ANS\0X", 16)));
  EXPECT_FALSE(file_exists(std::string_view("BBS\0\\HEADER.ANS", 15)));
  // From the root of the current drive, as a DOS name without a drive.
  EXPECT_TRUE(file_exists("\\" + (directory.path() / "Bbs" / "Header.Ans").relative_path().string()));
}

TEST(FileExists, EmptyNameStandsForTheCurrentDirectory) {
  TempDirectory directory;
  std::filesystem::create_directory("Empty");
  EXPECT_FALSE(file_exists(""));
  EXPECT_FALSE(file_exists("EMPTY\\"));
  write_file("KORVANIX.CFG", "");
  EXPECT_TRUE(file_exists(""));
}

TEST(FileExists, DirectoriesAndHiddenFilesDoNotCount) {
  TempDirectory directory;
  std::filesystem::create_directory("Folder.Ans");
  write_file(".hidden.ans", "x");
  EXPECT_FALSE(file_exists("FOLDER.ANS"));
  EXPECT_FALSE(file_exists(".HIDDEN.ANS"));
  EXPECT_FALSE(file_exists("*.ANS"));
  EXPECT_FALSE(file_exists(""));
}

}  // namespace
}  // namespace korvanix
