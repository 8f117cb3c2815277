// The built korvacfg on a terminal of its own where its files fail it, and killed while it saves:
// each fault is reported after the terminal is handed back, with exit code 255, and KORVANIX.CFG
// is only ever the old file or the new one.

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>
#include <thread>

#include "board.h"
#include "file_events.h"
#include "files/output_file.h"
#include "reader_process.h"
#include "support/special_files.h"

namespace korvanix::faults {
namespace {

using testing::write_file;

constexpr std::string_view command_prompt = "YOUR WiSH iS MY COMMAND";
constexpr std::string_view confirmation = "Are all Datas correct (Y/N)";
constexpr std::string_view any_key = "Hit any key to return to system";

// Answers the report's "Hit any key" and gives the manager's ending.
Ending acknowledged_report(TerminalSession& session) {
  EXPECT_TRUE(session.wait_for(any_key));
  session.type(" ");
  return session.wait();
}

// From the main screen to the list-mode selector's confirmation with `digit` chosen.
void choose_list_mode(TerminalSession& session, char digit) {
  ASSERT_TRUE(session.wait_for(command_prompt));
  session.type("S");
  ASSERT_TRUE(session.wait_for("Which List-File do you wish to generate ?"));
  session.type(std::string(1, digit));
  ASSERT_TRUE(session.wait_for(confirmation));
}

struct StartFault {
  const char* what;
  std::function<void(const Board& board)> make;
  FilePermissions permissions;
  std::string_view error_name;
  std::string_view answer;  // typed before the report, where the manager asks something first
  // What the manager made before the fault stopped it.
  std::vector<std::pair<std::string, std::optional<std::string>>> made = {};
};

void expect_the_report_and_nothing_changed(const StartFault& fault) {
  SCOPED_TRACE(fault.what);
  const Board b;
  fault.make(b);
  const Snapshot before = b.tree();
  TerminalSession session(b.manager(fault.permissions));
  if (!fault.answer.empty()) {
    EXPECT_TRUE(session.wait_for("(Y/N) ?"));
    session.type(fault.answer);
  }
  EXPECT_TRUE(session.wait_for(fault.error_name)) << "no report";
  const Ending ending = acknowledged_report(session);
  std::filesystem::permissions(b.board, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add);
  EXPECT_EQ(ending.exit_code, 255) << "signal " << ending.signal;
  EXPECT_EQ(differences(with_changes(before, fault.made), b.tree()), "");
}

TEST(ManagerStartFaults, EndWithTheReportAndChangeNothing) {
  const StartFault faults[] = {
      {"host directory missing",
       [](const Board& b) { std::filesystem::rename(b.host, b.host.parent_path() / "elsewhere"); },
       FilePermissions::as_root_sees_them, "File not found", ""},
      {"KORVANIX.CFG a directory: the offer to create it is taken",
       [](const Board& b) {
         std::filesystem::remove(b.board / "KORVANIX.CFG");
         write_file(b.board / "KORVANIX.CFG" / "INSIDE.TXT", "kept\r\n");
       },
       FilePermissions::as_root_sees_them, "Path/File access error", "Y", {board_lock_file_made}},
  };
  for (const StartFault& fault : faults) expect_the_report_and_nothing_changed(fault);
}

TEST(ManagerStartFaults, PermissionsThatForbidTheStartEndItBeforeAnythingIsWritten) {
  if (!can_enforce_permissions()) {
    GTEST_SKIP() << "running as root without CAP_SETPCAP: a child cannot give up the "
                    "capabilities that pass over file permissions";
  }
  const StartFault faults[] = {
      {"KORVANIX.CFG unreadable",
       [](const Board& b) {
         std::filesystem::permissions(b.board / "KORVANIX.CFG", std::filesystem::perms::none);
       },
       FilePermissions::enforced, "Permission denied", ""},
  };
  for (const StartFault& fault : faults) expect_the_report_and_nothing_changed(fault);
}

// The host's QORLIND.CF0 is only opened, never read: a FIFO there stopped that open, and a device
// passed as a file.
TEST(ManagerStartFaults, AHostFileThatIsNoRegularFileIsReportedWithoutWaiting) {
  for (const auto special : {testing::SpecialFile::fifo, testing::SpecialFile::endless_zeros}) {
    SCOPED_TRACE(static_cast<int>(special));
    const Board b;
    const std::string configuration = b.board_file("KORVANIX.CFG");
    testing::put_special_file(b.host / "QORLIND.CF0", special);
    TerminalSession session(b.manager());
    EXPECT_TRUE(session.wait_for("Path/File access error")) << "no report";
    const Ending ending = acknowledged_report(session);
    EXPECT_EQ(ending.exit_code, 255) << "signal " << ending.signal;
    EXPECT_EQ(b.board_file("KORVANIX.CFG"), configuration);
  }
}

class ManagerSave : public BoardTest {
 protected:
  // The file as the manager saves it here with list mode `digit`, from a save let finish.
  std::string save_with_list_mode(char digit) {
    TerminalSession session(manager());
    choose_list_mode(session, digit);
    session.type("Y");
    EXPECT_TRUE(session.wait_for(command_prompt));
    session.type("X");
    EXPECT_EQ(session.wait().exit_code, 0);
    return board_file("KORVANIX.CFG");
  }
};

TEST_F(ManagerSave, OverTheFileSizeLimitIsReportedAndKeepsTheOldFile) {
  const Snapshot before = tree();
  Launch launch = manager();
  launch.file_size_limit = 256;
  TerminalSession session(launch);
  choose_list_mode(session, '1');
  session.type("Y");
  EXPECT_TRUE(session.wait_for("Disk full")) << "no report";
  const Ending ending = acknowledged_report(session);
  EXPECT_EQ(ending.exit_code, 255) << "signal " << ending.signal;
  EXPECT_EQ(differences(with_changes(before, {board_lock_file_made}), tree()), "");
}

// A directory that cannot hold the lock file ends the save before the file is touched; one that
// holds it from an earlier save ends it at the temporary file.
TEST_F(ManagerSave, InAReadOnlyDirectoryIsReportedAndKeepsTheOldFile) {
  if (!can_enforce_permissions()) {
    GTEST_SKIP() << "running as root without CAP_SETPCAP: a child cannot give up the "
                    "capabilities that pass over file permissions";
  }
  for (const char* report :
       {"Permission denied\r\nKORVANIX.LCK", "Permission denied\r\nKORVANIX.CFG"}) {
    SCOPED_TRACE(report);
    std::filesystem::permissions(board, std::filesystem::perms(0555));
    const Snapshot before = tree();
    TerminalSession session(manager(FilePermissions::enforced));
    choose_list_mode(session, '1');
    session.type("Y");
    EXPECT_TRUE(session.wait_for(report)) << "no report";
    const Ending ending = acknowledged_report(session);
    std::filesystem::permissions(board, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
    EXPECT_EQ(ending.exit_code, 255) << "signal " << ending.signal;
    EXPECT_EQ(differences(before, tree()), "");
    write_file(board / "KORVANIX.LCK", "");
  }
}

TEST_F(ManagerSave, ALinkAtTheTemporaryNameIsReplacedAndItsTargetKeepsItsBytes) {
  const std::string saved = save_with_list_mode('1');
  const std::filesystem::path temporary = board / "KORVANIX.CFG.korvanix-new";
  const std::filesystem::path victim = root.path() / "victim";
  for (const bool target_exists : {true, false}) {
    SCOPED_TRACE(target_exists ? "a link to a file" : "a dangling link");
    if (target_exists) write_file(victim, "a file of someone else's\n");
    std::filesystem::create_symlink(victim, temporary);
    EXPECT_EQ(save_with_list_mode('1'), saved);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temporary)));
    if (target_exists) {
      EXPECT_EQ(testing::read_file(victim), "a file of someone else's\n");
      std::filesystem::remove(victim);
    } else {
      EXPECT_FALSE(std::filesystem::exists(victim));
    }
  }
}

TEST_F(ManagerSave, KeepsTheModeTheSysopGaveTheFile) {
  const std::filesystem::path config = board / "KORVANIX.CFG";
  std::filesystem::permissions(config, std::filesystem::perms(0600));
  const std::string saved = save_with_list_mode('1');
  EXPECT_NE(saved.find("MAKE_LOG =1"), std::string::npos);
  EXPECT_EQ(std::filesystem::status(config).permissions(), std::filesystem::perms(0600));
}

TEST_F(ManagerSave, KilledWhileSavingLeavesTheOldFileOrTheNewOne) {
  std::vector<std::string> files;
  for (const char digit : {'0', '1', '2', '3'}) files.push_back(save_with_list_mode(digit));
  if (HasFatalFailure()) return;
  ReaderProcess reader({{board / "KORVANIX.CFG", files}});
  FileEvents events({board});

  const unsigned seed = std::random_device()();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  constexpr int saves = 100;
  int killed_before_the_new_file = 0;
  for (int save = 0; save < saves; ++save) {
    const std::string old = board_file("KORVANIX.CFG");
    const int digit = save % 4;
    TerminalSession session(manager());
    choose_list_mode(session, static_cast<char>('0' + digit));
    if (HasFatalFailure()) return;
    events.drain();
    session.type("Y");
    // Stopped at one of the first changes the save makes in the directory, or a little after.
    if (save % 2 == 0) {
      events.wait_for(std::uniform_int_distribution<int>(1, 5)(random));
    } else {
      std::this_thread::sleep_for(
          std::chrono::microseconds(std::uniform_int_distribution<int>(0, 2000)(random)));
    }
    session.kill();
    session.wait();
    const std::string now = board_file("KORVANIX.CFG");
    EXPECT_TRUE(now == old || now == files[static_cast<std::size_t>(digit)]) << "save " << save;
    if (now == old && old != files[static_cast<std::size_t>(digit)]) ++killed_before_the_new_file;
  }
  const ReadTally tally = reader.stop();
  EXPECT_GT(killed_before_the_new_file, 0) << "no save was stopped before its rename";
  EXPECT_GT(tally.reads, 0);
  EXPECT_EQ(tally.missing, 0);
  EXPECT_EQ(tally.unexpected, 0) << "a partial KORVANIX.CFG was read:\n" << tally.first_unexpected;
  // After a save that is let end, nothing but the file, its lock file and the pre-file is left:
  // the temporary file of a stopped save is the one the next save writes and renames away.
  EXPECT_EQ(save_with_list_mode('2'), files[2]);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(board)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"HEAD.ANS", "KORVANIX.CFG", "KORVANIX.LCK"}));
}

// An interrupt, termination or hang-up signal that stops a save while its temporary file is
// there removes the file and ends korvacfg by the signal, KORVANIX.CFG the old file or the new
// one. Each signal is sent as soon as the temporary file is made, so that some saves are stopped
// before its rename; the saves go on until a few were.
TEST_F(ManagerSave, StoppedByAnEndingSignalLeavesNoTemporaryFile) {
  std::vector<std::string> files;
  for (const char digit : {'0', '1', '2', '3'}) files.push_back(save_with_list_mode(digit));
  if (HasFatalFailure()) return;
  const std::string temporary = "KORVANIX.CFG" + std::string(temporary_file_suffix);
  FileEvents events({board});
  constexpr int wanted = 3;
  constexpr int most_saves = 300;
  int stopped_with_the_file_there = 0;
  int save = 0;
  for (; save < most_saves && stopped_with_the_file_there < wanted; ++save) {
    SCOPED_TRACE("save " + std::to_string(save));
    constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};
    const int signal_number = ending_signals[save % std::size(ending_signals)];
    const std::string old = board_file("KORVANIX.CFG");
    const std::size_t digit = static_cast<std::size_t>(save % 4);
    TerminalSession session(manager());
    choose_list_mode(session, static_cast<char>('0' + digit));
    if (HasFatalFailure()) return;
    events.drain();
    session.type("Y");
    std::vector<std::string> seen = events.named_events_until("CREATE " + temporary);
    ::kill(session.pid(), signal_number);
    const Ending ending = session.wait();
    const std::vector<std::string> later = events.named_events();
    seen.insert(seen.end(), later.begin(), later.end());
    const auto came = [&seen](const std::string& event) {
      return std::find(seen.begin(), seen.end(), event) != seen.end();
    };
    EXPECT_EQ(ending.signal, signal_number) << "exit code " << ending.exit_code;
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(board / temporary)));
    const std::string now = board_file("KORVANIX.CFG");
    EXPECT_TRUE(now == old || now == files[digit]);
    if (came("CREATE " + temporary) && !came("MOVED_FROM " + temporary)) {
      ++stopped_with_the_file_there;
    }
  }
  EXPECT_EQ(stopped_with_the_file_there, wanted) << "in " << save << " saves";
}

// Under a locale that is not UTF-8 (LANG=C over ssh) the terminal still sends UTF-8, and a byte
// that no UTF-8 sequence starts (a Latin-1 terminal) may come too. Neither stops the keys after
// it: the description is stored in code page 437, "?" for what it lacks, and the screen shows it
// in UTF-8 as under a UTF-8 locale.
TEST_F(ManagerSave, UnderANonUtf8LocaleNonAsciiKeysAreStoredInCodePage437) {
  struct Typed {
    const char* what;
    std::string keys;
    std::string stored;
    std::string shown;  // on the main screen after the save, as the terminal gets it
  };
  const Typed cases[] = {
      {"UTF-8", "Caf\xC3\xA9 \xE2\x82\xAC\xC3\x84x", "Caf\x82 ?\x8Ex",
       "Name: Caf\xC3\xA9 ?\xC3\x84x"},
      {"a byte that starts no UTF-8 sequence", "Caf\xE9!", "Caf?!", "Name: Caf?!"},
  };
  for (const Typed& typed : cases) {
    SCOPED_TRACE(typed.what);
    Launch launch = manager();
    launch.environment.insert(launch.environment.end(), {"LC_ALL=C", "LANG=C"});
    TerminalSession session(launch);
    ASSERT_TRUE(session.wait_for(command_prompt));
    session.type("C");
    ASSERT_TRUE(session.wait_for("Which Conference do you wish to set up ? (1-200)"));
    session.type("5\r");
    ASSERT_TRUE(session.wait_for("old Desc. was :"));
    session.type(typed.keys + "\r");
    ASSERT_TRUE(session.wait_for(confirmation)) << "the keys after the non-ASCII ones were lost";
    session.type("Y");
    EXPECT_TRUE(session.wait_for(typed.shown));
    ASSERT_TRUE(session.wait_for(command_prompt));
    session.type("X");
    EXPECT_EQ(session.wait().exit_code, 0);
    const std::string saved = board_file("KORVANIX.CFG");
    EXPECT_NE(saved.find("CON_NAM  =" + typed.stored + "\r\n"), std::string::npos) << saved;
  }
}

// Saves that overlap a korvanix run or a save of another korvacfg take turns at the board
// directory: each save ends on the main screen, every run ends cleanly, and KORVANIX.CFG is only
// ever one whole saved file.
class ManagerSavesTogether : public ManagerSave {
 protected:
  static constexpr int rounds = 20;

  void SetUp() override {
    for (const char digit : {'0', '1', '2', '3'}) files.push_back(save_with_list_mode(digit));
  }

  void expect_no_file_torn(const ReadTally& tally) {
    EXPECT_GT(tally.reads, 0);
    EXPECT_EQ(tally.missing, 0);
    EXPECT_EQ(tally.unexpected, 0) << "a torn KORVANIX.CFG was read:\n" << tally.first_unexpected;
    EXPECT_TRUE(std::find(files.begin(), files.end(), board_file("KORVANIX.CFG")) != files.end());
    for (const auto& entry : std::filesystem::directory_iterator(board)) {
      EXPECT_FALSE(entry.path().filename().string().ends_with(".korvanix-new")) << entry.path();
    }
  }

  std::vector<std::string> files;
};

TEST_F(ManagerSavesTogether, WhileKorvanixRuns) {
  if (HasFatalFailure()) return;
  ReaderProcess reader({{board / "KORVANIX.CFG", files}});
  TerminalSession session(manager());
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    choose_list_mode(session, static_cast<char>('0' + round % 4));
    if (HasFatalFailure()) return;
    Process run(generator(), Process::Output::captured);
    session.type("Y");  // the next round's choice waits for the main screen the save ends on
    const Ending ending = run.wait();
    EXPECT_EQ(ending.exit_code, 0) << ending.err;
    EXPECT_EQ(ending.err, "");
  }
  ASSERT_TRUE(session.wait_for(command_prompt));
  session.type("X");
  EXPECT_EQ(session.wait().exit_code, 0);
  expect_no_file_torn(reader.stop());
}

TEST_F(ManagerSavesTogether, WhileAnotherKorvacfgSaves) {
  if (HasFatalFailure()) return;
  ReaderProcess reader({{board / "KORVANIX.CFG", files}});
  TerminalSession one(manager());
  TerminalSession other(manager());
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    choose_list_mode(one, static_cast<char>('0' + round % 4));
    choose_list_mode(other, static_cast<char>('0' + (round + 1) % 4));
    if (HasFatalFailure()) return;
    one.type("Y");
    other.type("Y");
  }
  for (TerminalSession* session : {&one, &other}) {
    ASSERT_TRUE(session->wait_for(command_prompt));
    session->type("X");
    EXPECT_EQ(session->wait().exit_code, 0);
  }
  expect_no_file_torn(reader.stop());
}

}  // namespace
}  // namespace korvanix::faults
