#include "dos/dos_path.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>
#include <vector>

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

TEST(DosPath, MatchesEachComponentWithoutRegardToCase) {
  TempDirectory directory;
  write_file("Host/Files/UdLog0.txt", "x");
  EXPECT_EQ(resolve_dos_name("HOST\\FILES\\UDLOG0.TXT"), "Host/Files/UdLog0.txt");
  EXPECT_EQ(resolve_dos_name("host/files\\udlog0.TXT"), "Host/Files/UdLog0.txt");
}

TEST(DosPath, PrefersExactSpellingThenSmallestMatch) {
  if (!testing::names_differ_in_case()) GTEST_SKIP() << "names here ignore letter case";
  TempDirectory directory;
  write_file("b.txt", "");
  write_file("B.TXT", "");
  write_file("B.txt", "");
  EXPECT_EQ(resolve_dos_name("B.txt"), "B.txt");
  EXPECT_EQ(resolve_dos_name("b.TXT"), "B.TXT");
}

TEST(DosPath, KeepsUnmatchedComponentsAsGiven) {
  TempDirectory directory;
  write_file("Dir/x", "");
  EXPECT_EQ(resolve_dos_name("DIR\\New.File"), "Dir/New.File");
  EXPECT_EQ(resolve_dos_name("NONE\\Dir\\X"), "NONE/Dir/X");
}

TEST(DosPath, RootAndDrives) {
  TempDirectory directory;
  write_file("Mapped/Bbs/A.ANS", "");
  ScopedEnvironment drive("KORVANIX_DRIVE_C", directory.path().c_str());
  ScopedEnvironment unset("KORVANIX_DRIVE_Q", nullptr);
  EXPECT_EQ(resolve_dos_name("c:\\MAPPED\\BBS\\a.ans"), directory.path() / "Mapped/Bbs/A.ANS");
  EXPECT_EQ(resolve_dos_name("\\"), "/");
  EXPECT_EQ(try_resolve_dos_name("Q:\\X"), std::nullopt);
  EXPECT_EQ(try_resolve_dos_name(std::string_view("A\0B", 3)), std::nullopt);
  EXPECT_EQ(error_of([] { resolve_dos_name("Q:X"); }),
            ThrownError(error_name::path_not_found, "Q:X"));
}

platform::Directory held_directory(const std::filesystem::path& path) {
  auto opened = platform::open_directory(path);
  if (!std::holds_alternative<platform::Directory>(opened)) throw std::runtime_error("not opened");
  return std::move(std::get<platform::Directory>(opened));
}

// A name is within the anchored directory when its leading parts spell the directory's DOS name
// as find_host_directory gives it; the rest is matched in the held directory.
TEST(AnchoredDirectory, TakesTheNamesWhoseLeadingPartsSpellItsDosName) {
  TempDirectory directory;
  write_file("HostDir/Sub/Udlog1.txt", "");
  write_file("HostDir/X.TXT", "");
  ScopedEnvironment drive("KORVANIX_DRIVE_C", directory.path().c_str());
  ScopedEnvironment same_place("KORVANIX_DRIVE_D", directory.path().c_str());
  const platform::Directory held = held_directory("HostDir");
  const struct {
    std::string_view dos_directory;
    std::vector<std::pair<std::string_view, std::optional<std::filesystem::path>>> names;
  } cases[] = {
      {"HOSTDIR\\",
       {{"HOSTDIR\\x.txt", "X.TXT"},
        {"HOSTDIR/X.TXT", "X.TXT"},
        {"HOSTDIR\\\\/X.TXT", "X.TXT"},
        {"HOSTDIR\\SUB\\UDLOG1.TXT", std::filesystem::path("Sub") / "Udlog1.txt"},
        {"HOSTDIR\\NEW.TXT", "NEW.TXT"},
        {"HOSTDIR\\", ""},
        {"HOSTDIR", ""},
        {"hostdir\\X.TXT", std::nullopt},
        {"HOSTDIR2\\X.TXT", std::nullopt},
        {"\\HOSTDIR\\X.TXT", std::nullopt},
        {"C:HOSTDIR\\X.TXT", std::nullopt},
        {"X.TXT", std::nullopt}}},
      {"C:\\HOSTDIR\\",
       {{"c:\\HOSTDIR\\X.TXT", "X.TXT"},
        {"C:/HOSTDIR/X.TXT", "X.TXT"},
        {"C:HOSTDIR\\X.TXT", std::nullopt},
        {"D:\\HOSTDIR\\X.TXT", std::nullopt},
        {"HOSTDIR\\X.TXT", std::nullopt}}},
  };
  for (const auto& [dos_directory, names] : cases) {
    const AnchoredDirectory anchored(std::string(dos_directory), held);
    for (const auto& [name, within] : names) {
      SCOPED_TRACE(std::string(dos_directory) + " and " + std::string(name));
      const auto location = try_resolve_dos_name(name);
      ASSERT_TRUE(location.has_value());
      EXPECT_EQ(location->directory != nullptr, within.has_value());
      if (within) {
        EXPECT_EQ(location->directory, &held);
        EXPECT_EQ(location->name, *within);
      }
    }
  }
  EXPECT_EQ(try_resolve_dos_name("HOSTDIR\\X.TXT")->directory, nullptr) << "anchored after its end";
}

TEST(DirectoryIndex, MatchesAsTheDirectoryDidWhenReadAndAsItsUserChangedIt) {
  if (!testing::names_differ_in_case()) GTEST_SKIP() << "names here ignore letter case";
  TempDirectory directory;
  write_file("Dir/b.txt", "");
  write_file("Dir/B.TXT", "");
  write_file("Dir/B.txt", "");
  DirectoryIndex index("Dir");
  EXPECT_EQ(index.find("B.txt"), "B.txt");
  EXPECT_EQ(index.find("b.TXT"), "B.TXT");
  EXPECT_EQ(index.find(".."), "..");
  EXPECT_EQ(index.find("NEW.TXT"), std::nullopt);
  EXPECT_EQ(index.path_of("new.txt"), "Dir/new.txt");
  write_file("Dir/New.Txt", "");
  index.add("New.Txt");
  write_file("Dir/A.TXT", "");
  index.add("A.TXT");
  EXPECT_EQ(index.find("NEW.TXT"), "New.Txt");
  EXPECT_EQ(index.path_of("a.txt"), "Dir/A.TXT");
  EXPECT_EQ(index.find("b.txt"), "b.txt");
  index.add("B.TXT");  // already there
  EXPECT_EQ(index.find("b.TxT"), "B.TXT");
}

TEST(DirectoryIndex, DirectoryThatCouldNotBeReadIsSearchedEveryTime) {
  TempDirectory directory;
  DirectoryIndex index("LATER");
  EXPECT_EQ(index.find("X.TXT"), std::nullopt);
  write_file("Later/x.txt", "");
  EXPECT_EQ(DirectoryIndex("Later").find("X.TXT"), "x.txt");
  std::filesystem::rename("Later", "LATER");
  EXPECT_EQ(index.find("X.TXT"), "x.txt");
}

}  // namespace
}  // namespace korvanix
