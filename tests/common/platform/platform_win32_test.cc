// What the Windows side of the platform layer adds: names through code page 437, drive letters,
// error names as on Linux, file identity, replacing a file that a reader holds open, and a
// read-only chart.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <thread>
#include <variant>

#include "base/run_time_error.h"
#include "dos/dos_path.h"
#include "files/file_reading.h"
#include "files/file_update.h"
#include "files/output_file.h"
#include "platform/platform.h"
#include "support/error_of.h"
#include "support/temp_directory.h"

namespace korvanix {
namespace {

using testing::error_of;
using testing::read_file;
using testing::ScopedEnvironment;
using testing::TempDirectory;
using testing::write_file;

TEST(Win32Names, GoBetweenCodePage437AndUtf16) {
  TempDirectory directory;
  // In code page 437 the byte 0x84 is ä, U+00E4, so the file must appear on disk under the UTF-16
  // name read below.
  replace_file_atomically("M\x84NNER.ANS", "x\r\n");
  EXPECT_EQ(read_file(directory.path() / L"M\u00e4NNER.ANS"), "x\r\n");
  std::vector<std::string> names;
  platform::list_directory(".", [&](std::string_view name) { names.emplace_back(name); });
  EXPECT_EQ(names, std::vector<std::string>{"M\x84NNER.ANS"});
  // The euro sign is not in code page 437, so this name cannot be turned back in full.
  write_file(directory.path() / L"\u20acURO.TXT", "");
  names.clear();
  platform::list_directory(".", [&](std::string_view name) { names.emplace_back(name); });
  // The file is still listed, with a question mark for the euro sign, and not left out.
  EXPECT_EQ(names.size(), 2u);
  EXPECT_NE(std::find(names.begin(), names.end(), "?URO.TXT"), names.end());
}

TEST(Win32Drives, ARealDriveLetterIsThatDriveUnlessKorvanixDriveMapsIt) {
  TempDirectory directory;
  write_file("Bbs/A.ANS", "real drive");
  write_file("Mapped/Bbs/A.ANS", "mapped");
  // The folder was made as Bbs and is asked for as BBS.
  const std::string absolute = (directory.path() / "BBS" / "A.ANS").string();
  // Takes the letter of the drive that holds the temporary directory, such as C, so the test works
  // on whichever drive that is.
  const std::string drive(1, absolute[0]);
  ScopedEnvironment unset("KORVANIX_DRIVE_" + drive, nullptr);
  EXPECT_EQ(read_file_bytes(absolute), "real drive");
  EXPECT_EQ(try_resolve_dos_name(drive + ":\\X"), std::filesystem::path(drive + ":\\X"));
  // Without a backslash the name is relative to the current directory of that drive, and it must
  // stay so.
  EXPECT_EQ(try_resolve_dos_name(drive + ":X"), std::filesystem::path(drive + ":X"));
  // A drive that the system does not have does not exist, as an unmapped drive on Linux.
  char absent = 'Z';
  while (absent > 'A' && (GetLogicalDrives() & (1u << (absent - 'A'))) != 0) --absent;
  // The loop above goes down from Z to the first letter whose bit is clear in GetLogicalDrives,
  // where bit 0 is A and bit 25 is Z. With only C and D present it stops at once at Z.
  const std::string absent_drive(1, absent);
  ScopedEnvironment unset_absent("KORVANIX_DRIVE_" + absent_drive, nullptr);
  EXPECT_EQ(try_resolve_dos_name(absent_drive + ":\\X"), std::nullopt);
  // Set last, after the checks of the real drive. The drive still exists, so reading the mapped
  // text shows that the variable goes before the letter.
  ScopedEnvironment mapped("KORVANIX_DRIVE_" + drive, directory.path() / "Mapped");
  EXPECT_EQ(read_file_bytes(drive + ":\\BBS\\A.ANS"), "mapped");
}

TEST(Win32Errors, ADirectoryOrAnOverlongNameIsPathFileAccessErrorAsOnLinux) {
  TempDirectory directory;
  std::filesystem::create_directory("SUB");
  EXPECT_EQ(error_of([] { read_file_bytes("SUB"); }).name, error_name::path_file_access_error);
  EXPECT_EQ(error_of([] { replace_file_atomically("SUB", "x"); }).name,
            error_name::path_file_access_error);
  EXPECT_EQ(error_of([] { platform::create_anew("SUB", "SUB"); }).name,
            error_name::path_file_access_error);
  EXPECT_EQ(error_of([] { platform::remove_entry("SUB", "SUB"); }).name,
            error_name::path_file_access_error);
  // A missing directory gives different errors by use: path_not_found when a file is to be made in
  // it, file_not_found when one is to be read.
  EXPECT_EQ(error_of([] { platform::create_anew("NODIR/X.TXT", "NODIR\\X.TXT"); }).name,
            error_name::path_not_found);
  EXPECT_EQ(error_of([] { read_file_bytes("NODIR\\X.TXT"); }).name, error_name::file_not_found);
  // A name part longer than any file system holds, as Linux's ENAMETOOLONG.
  EXPECT_EQ(error_of([] { read_file_bytes(std::string(300, 'L')); }).name,
            error_name::path_file_access_error);
}

platform::FileIdentity identity_of(const std::filesystem::path& path) {
  auto opened = platform::open_to_read(path);
  // The handle closes on return, so callers compare identities of files that are no longer open;
  // the files must still exist for that to mean anything.
  return std::get<platform::ReadableFile>(opened).identity;
}

TEST(Win32Identity, TwoNamesOfOneFileAreOneAndTwoFilesAreTwo) {
  TempDirectory directory;
  write_file("ONE.TXT", "1");
  write_file("TWO.TXT", "2");
  // Windows finds the file under either case, so both names lead to one identity.
  EXPECT_EQ(identity_of("ONE.TXT"), identity_of(directory.path() / "one.txt"));
  EXPECT_NE(identity_of("ONE.TXT"), identity_of("TWO.TXT"));
  // An index left at zero would make files on one volume look alike.
  EXPECT_NE(identity_of("ONE.TXT").index, 0u);
}

// A caller's door that shows the chart opens it without letting it be deleted or renamed over.
HANDLE hold_open(const std::filesystem::path& path) {
  // Sharing only reading lets others read the file too, while a delete or a rename over it is
  // refused as long as the handle is open.
  return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(Win32RenameOver, WaitsBrieflyForAReaderToLetGoOfTheTarget) {
  TempDirectory directory;
  write_file("KORVANIX.000", "old");
  write_file("NEW", "new");
  const HANDLE reader = hold_open("KORVANIX.000");
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  // The reader lets go after 100 ms, so rename_over has to try again for longer than that.
  std::thread letting_go([reader] {
    Sleep(100);
    CloseHandle(reader);
  });
  platform::rename_over("NEW", "KORVANIX.000", "KORVANIX.000");
  // Joined before the checks, so the handle is closed by the time the files are read.
  letting_go.join();
  EXPECT_EQ(read_file("KORVANIX.000"), "new");
  EXPECT_FALSE(std::filesystem::exists("NEW"));
}

TEST(Win32RenameOver, AReaderThatHoldsOnIsPermissionDeniedAndKeepsBothFiles) {
  TempDirectory directory;
  write_file("KORVANIX.000", "old");
  write_file("NEW", "new");
  const HANDLE reader = hold_open("KORVANIX.000");
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  // The reader holds on through the whole call, so this takes as long as rename_over keeps trying
  // before it reports the error.
  EXPECT_EQ(error_of([] { platform::rename_over("NEW", "KORVANIX.000", "KORVANIX.000"); }).name,
            error_name::permission_denied);
  CloseHandle(reader);
  EXPECT_EQ(read_file("KORVANIX.000"), "old");
  // The new content stays under its own name, so the caller can still use it or remove it.
  EXPECT_EQ(read_file("NEW"), "new");
}

TEST(Win32CreateAnew, FreesTheNameOfAFileThatAReaderStillHasOpenAndRefusesAReadOnlyOne) {
  TempDirectory directory;
  write_file("KORVANIX.TMP", "old records");
  // This reader shares deletion. Even so, a deleted file can keep its name taken until the last
  // handle closes, so create_anew has to free the name while the reader is still there.
  const HANDLE sharing = CreateFileW(L"KORVANIX.TMP", GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(sharing, INVALID_HANDLE_VALUE);
  {
    platform::FileHandle made = platform::create_anew("KORVANIX.TMP", "KORVANIX.TMP");
    platform::write_all(made, "new", "KORVANIX.TMP");
  }
  CloseHandle(sharing);
  EXPECT_EQ(read_file("KORVANIX.TMP"), "new");
  // Once the reader has closed, only the new file is left, with no remnant of the old one under
  // another name.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);

  // Here deletion is not shared, so the name cannot be freed, and the file must keep its bytes.
  const HANDLE holding = hold_open("KORVANIX.TMP");
  ASSERT_NE(holding, INVALID_HANDLE_VALUE);
  EXPECT_EQ(error_of([] { platform::create_anew("KORVANIX.TMP", "KORVANIX.TMP"); }).name,
            error_name::permission_denied);
  CloseHandle(holding);
  EXPECT_EQ(read_file("KORVANIX.TMP"), "new");

  // A read-only file is refused, as DOS refuses it, and stays under its name.
  ASSERT_TRUE(SetFileAttributesW(L"KORVANIX.TMP", FILE_ATTRIBUTE_READONLY));
  // Both ways of getting rid of the file are tried: making it anew and removing it outright.
  EXPECT_EQ(error_of([] { platform::create_anew("KORVANIX.TMP", "KORVANIX.TMP"); }).name,
            error_name::permission_denied);
  EXPECT_EQ(error_of([] { platform::remove_entry("KORVANIX.TMP", "KORVANIX.TMP"); }).name,
            error_name::permission_denied);
  // The attribute is cleared again because Windows would otherwise refuse to delete the file when
  // the directory is cleaned up.
  SetFileAttributesW(L"KORVANIX.TMP", FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(read_file("KORVANIX.TMP"), "new");
  // A refused attempt must not leave a half-made or renamed file beside the old one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
}

// Windows has no calls relative to a directory handle: a held directory is kept from being renamed
// or removed, and its files are reached through its final path.
TEST(Win32Directory, AHeldOneCannotBeRenamedAndItsFilesAreReachedThroughItsFinalPath) {
  TempDirectory directory;
  std::filesystem::create_directory("HOST");
  auto opened = platform::open_directory("HOST");
  ASSERT_TRUE(std::holds_alternative<platform::Directory>(opened));
  // A reference into the variant: opened has to stay as it is while held is used, and the
  // directory is held for as long as it lives.
  const platform::Directory& held = std::get<platform::Directory>(opened);
  EXPECT_TRUE(std::filesystem::equivalent(held.path, "HOST")) << held.path;
  EXPECT_TRUE(held.path.is_absolute()) << held.path;
  // Both calls must fail while the handle is open.
  EXPECT_FALSE(MoveFileExW(L"HOST", L"MOVED", 0)) << "a held directory was renamed";
  EXPECT_FALSE(RemoveDirectoryW(L"HOST")) << "a held directory was removed";
  // The location pairs the held directory with a bare name, and the file must appear under HOST.
  platform::FileHandle file = platform::create_anew(platform::Location(held, "A.TXT"), "A.TXT");
  platform::write_all(file, "a", "A.TXT");
  platform::close_written(file, "A.TXT");
  EXPECT_EQ(read_file("HOST/A.TXT"), "a");
}

// A chart whose bytes are unchanged is left alone, whatever else would stand in the way of its
// replacement: a door that shows it, or its read-only attribute, which Windows keeps a rename
// from replacing.
TEST(Win32UpdateFile, LeavesAnUnchangedChartAloneThatIsReadOnlyOrHeldOpen) {
  TempDirectory directory;
  write_file("KORVANIX.000", "chart\r\n");
  // Offers the same bytes that are on disk, so the outcome depends only on whether the comparison
  // comes before any attempt to replace.
  const auto unchanged = [] {
    return update_file("KORVANIX.000", "KORVANIX.000",
                       [](const AppendBytes& append) { append("chart\r\n"); });
  };
  // The reader shares reading, so the chart can still be compared while it is held.
  const HANDLE reader = hold_open("KORVANIX.000");
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  EXPECT_EQ(unchanged(), FileUpdate::left_alone);
  CloseHandle(reader);
  ASSERT_TRUE(SetFileAttributesW(L"KORVANIX.000", FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(unchanged(), FileUpdate::left_alone);
  // The attribute must still be there: it may not be cleared just to try a replacement.
  EXPECT_EQ(GetFileAttributesW(L"KORVANIX.000") & FILE_ATTRIBUTE_READONLY,
            DWORD{FILE_ATTRIBUTE_READONLY});
  SetFileAttributesW(L"KORVANIX.000", FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(read_file("KORVANIX.000"), "chart\r\n");
  // No temporary file is left behind by either call.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
}

TEST(Win32LockFile, IsHeldWithoutSharingAndStaysOnceLetGo) {
  TempDirectory directory;
  {
    platform::LockFile lock("KORVANIX.LCK", "KORVANIX.LCK");
    ASSERT_TRUE(lock.try_lock());
    // Reading is refused as well, because the lock consists in having the file open with no
    // sharing at all.
    const HANDLE reader = hold_open("KORVANIX.LCK");
    EXPECT_EQ(reader, INVALID_HANDLE_VALUE) << "the held file was shared";
    // Closes the handle if the check above failed, so that it does not also spoil the checks that
    // follow.
    if (reader != INVALID_HANDLE_VALUE) CloseHandle(reader);
    // Constructing a LockFile on a held file raises no error; being taken shows only in the result
    // of try_lock.
    platform::LockFile second("KORVANIX.LCK", "KORVANIX.LCK");
    EXPECT_FALSE(second.try_lock());
  }
  EXPECT_TRUE(std::filesystem::exists(directory.path() / "KORVANIX.LCK"));
  // The file left by the first holder serves the next one.
  platform::LockFile again("KORVANIX.LCK", "KORVANIX.LCK");
  EXPECT_TRUE(again.try_lock());
}

// Does nothing because the test below covers only the registering of an action and not its
// running.
void restore_nothing() noexcept {}

// The console control handler itself is not raised here: a console event goes to every program
// of the console, the test runner's included.
TEST(Win32RestoreOnTermination, TakesOneRestoreActionAtATime) {
  std::optional<platform::RestoreOnTermination> first(std::in_place, restore_nothing);
  // A second action is refused while the first one lives, and the refusal must not disturb the
  // first.
  EXPECT_THROW(platform::RestoreOnTermination second(restore_nothing), std::logic_error);
  first.reset();
  // Ending the first one frees the place, so a later part of the program can register its own.
  EXPECT_NO_THROW(platform::RestoreOnTermination again(restore_nothing));
}

}  // namespace
}  // namespace korvanix
