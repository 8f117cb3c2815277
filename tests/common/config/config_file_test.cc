#include "config/generator_config.h"
#include "config/manager_config.h"

#include <gtest/gtest.h>

#include "base/run_time_error.h"
#include "support/error_of.h"

namespace korvanix {
namespace {

using testing::error_of;
using testing::ThrownError;

std::string crlf(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (auto line : lines) (text += line) += "\r\n";
  return text;
}

constexpr std::string_view sample_file =
    ";This is the Config File for Quintor V.`s Korvanix\r\n"
    "\r\n"
    "MAKE_LOG =3\r\n"
    "\r\n"
    "BEG_CON  =Beginning of the CONFS-Setup\r\n"
    "CON_NUM  =1\r\n"
    "CON_NAM  =Main Board\r\n"
    "CON_NUM  =12\r\n"
    "CON_NAM  =Games\r\n"
    "END_CON  =Ending of the CONFS-Setup\r\n"
    "\r\n"
    "BEG_PRE  =Beginning of the PREFiLE-Setup\r\n"
    "PRE_FiLE =C:\\BBS\\HEADER.ANS\r\n"
    "END_PRE  =Ending of the PREFiLE-Setup\r\n"
    "\r\n"
    "BEG_LOG  =Beginning of the LOGFiLE-Setup\r\n"
    "LOG_FiLE =C:\\BBS\\UDLOG0.TXT\r\n"
    "END_LOG  =Ending of the LOGFiLE-Setup\r\n"
    "\r\n"
    "Do NOT alter this File by HAND !!!!\r\n";

TEST(GeneratorConfig, ReadsTheWrittenLayout) {
  const GeneratorConfig tables = read_generator_config(sample_file);
  EXPECT_EQ(tables.list_mode, 3);
  EXPECT_EQ(tables.conference_name_table[0], "No Conference");
  EXPECT_EQ(tables.conference_name_table[1], "Main Board");
  EXPECT_EQ(tables.conference_name_table[12], "Games");
  EXPECT_EQ(tables.conference_list, (std::vector<double>{1, 12}));
  EXPECT_EQ(tables.conference_count, 2);
  EXPECT_EQ(tables.pre_file_count, 1);
  EXPECT_EQ(tables.pre_file_list[0], "C:\\BBS\\HEADER.ANS");
  EXPECT_EQ(tables.upload_log_count, 1);
  EXPECT_EQ(tables.upload_log_list[0], "C:\\BBS\\UDLOG0.TXT");
}

TEST(ConfigReaders, CutALineOfMoreThan65536BytesToItsFirst65536) {
  for (const std::size_t length : {std::size_t{65535}, std::size_t{65536}, std::size_t{65537},
                                   std::size_t{200000}}) {
    SCOPED_TRACE(length);
    std::string long_line = "PRE_FiLE =" + std::string(length - 10, 'x');
    long_line[std::min(length, std::size_t{65536}) - 1] = 'Y';
    if (length > 65536) long_line[65536] = 'Z';
    const std::string text = crlf({"MAKE_LOG =1", "BEG_PRE  =", long_line, "PRE_FiLE =B.ANS"});
    const std::string kept = long_line.substr(10, std::min(length, std::size_t{65536}) - 10);
    const GeneratorConfig generator = read_generator_config(text);
    ASSERT_EQ(generator.pre_file_count, 2);
    EXPECT_EQ(generator.pre_file_list[0], kept);
    EXPECT_EQ(generator.pre_file_list[1], "B.ANS");
    EXPECT_EQ(read_manager_config(text, "C:\\").pre_file_list, generator.pre_file_list);
  }
}

TEST(ConfigReaders, ListModeComesFromColumnElevenAlone) {
  const struct {
    const char* line;
    int list_mode;
  } cases[] = {{"MAKE_LOG =12", 1}, {"MAKE_LOG = 3", 0}, {"mAkE_lOg =2", 2},
               {"MAKE_LOG=3", 0},   {";AKE_LOG =3", 0},  {"MAKE_LOG =", 0},
               {"MAKE_LOGX=3", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(read_generator_config(crlf({c.line})).list_mode, c.list_mode) << c.line;
    EXPECT_EQ(read_manager_config(crlf({c.line}), "C:\\").list_mode, c.list_mode) << c.line;
  }
}

TEST(ConfigReaders, ConferenceEntriesFollowThePendingNumber) {
  const std::string text = crlf({"CON_NAM  =Before", "CON_NUM  =1", "CON_NAM  =Outside",
                                 "BEG_CON  =x", "CON_NAM  =Orphan", "CON_NUM  =4",
                                 "CON_NUM  =5", "CON_NAM  =Five", "CON_NUM  =7",
                                 "CON_NAM  =First", "CON_NUMXX=7", "CON_NAMXX=Twenty chars long!!",
                                 "CON_NUM  =9", "END_CON  =y", "CON_NUM  =8", "CON_NAM  =After"});
  const GeneratorConfig generator = read_generator_config(text);
  EXPECT_EQ(generator.conference_count, 3);
  EXPECT_EQ(generator.conference_list, (std::vector<double>{5, 7, 7}));
  EXPECT_EQ(generator.conference_name_table[5], "Five");
  EXPECT_EQ(generator.conference_name_table[7], "Twenty chars");
  for (int unused : {1, 4, 8, 9}) EXPECT_EQ(generator.conference_name_table[unused], "");

  const ManagerConfig manager = read_manager_config(text, "C:\\");
  EXPECT_EQ(manager.conference_count, 3);
  EXPECT_EQ(manager.conference_name_table[5], "Five         ");
  EXPECT_EQ(manager.conference_name_table[0], "");
}

TEST(ConfigReaders, ConferenceNumberColumnsDifferBetweenReaders) {
  const std::string text = crlf({"BEG_CON  =", "CON_NUM  =1234", "CON_NAM  =X", "CON_NUM  = 2.5",
                                 "CON_NAM  =Y"});
  const GeneratorConfig generator = read_generator_config(text);
  EXPECT_EQ(generator.conference_name_table[123], "X");
  EXPECT_EQ(generator.conference_list, (std::vector<double>{123, 2}));
  EXPECT_EQ(read_manager_config(crlf({"BEG_CON  =", "CON_NUM  = 2.5", "CON_NAM  =Y"}), "C:\\")
                .conference_name_table[2],
            "Y            ");
  EXPECT_EQ(error_of([&text] { read_manager_config(text, "C:\\"); }),
            ThrownError(error_name::subscript_out_of_range))
      << "1234 is no conference number";
}

TEST(ConfigReaders, PreFilesKeepCaseAndEmptyEntries) {
  const std::string text = crlf({"PRE_FiLE =OUTSIDE", "BEG_PRE  =", "pre_file =c:\\bbs\\a.ans  ",
                                 "PRE_FiLE =", "PRE_FILEX= keep lead", "END_PRE  =",
                                 "PRE_FiLE =AFTER"});
  const GeneratorConfig tables = read_generator_config(text);
  EXPECT_EQ(tables.pre_file_count, 3);
  EXPECT_EQ(tables.pre_file_list[0], "c:\\bbs\\a.ans");
  EXPECT_EQ(tables.pre_file_list[1], "");
  EXPECT_EQ(tables.pre_file_list[2], " keep lead");
}

TEST(ConfigReaders, TableBoundsAreSubscriptOutOfRange) {
  std::string eleven_pre_files = "BEG_PRE  =\r\n";
  for (int i = 0; i < 11; ++i) eleven_pre_files += "PRE_FiLE =X\r\n";
  std::string ten_logs = "BEG_LOG  =\r\n";
  for (int i = 0; i < 10; ++i) ten_logs += "LOG_FiLE =X\r\n";
  std::string many_conferences = "BEG_CON  =\r\n";
  for (int i = 0; i < 201; ++i) many_conferences += "CON_NUM  =1\r\nCON_NAM  =A\r\n";
  const std::string texts[] = {eleven_pre_files, ten_logs, many_conferences,
                               crlf({"BEG_CON  =", "CON_NUM  =201", "CON_NAM  =A"}),
                               crlf({"BEG_CON  =", "CON_NUM  =-1", "CON_NAM  =A"})};
  for (const std::string& text : texts) {
    EXPECT_EQ(error_of([&text] { read_generator_config(text); }),
              ThrownError(error_name::subscript_out_of_range))
        << text.substr(0, 40);
  }
  EXPECT_EQ(error_of([&] { read_manager_config(eleven_pre_files, "C:\\"); }),
            ThrownError(error_name::subscript_out_of_range));
  EXPECT_EQ(error_of([&] { read_manager_config(ten_logs, "C:\\"); }),
            ThrownError(error_name::subscript_out_of_range));
  EXPECT_NO_THROW(read_manager_config(many_conferences, "C:\\"));
}

TEST(ManagerConfig, UploadLogsAreReadBackAndDefaultOnlyWithoutAny) {
  const ManagerConfig with_logs = read_manager_config(
      crlf({"BEG_LOG  =", "log_file =c:\\node1\\udlog1.txt ", "LOG_FiLE =", "END_LOG  ="}),
      "C:\\BBS\\");
  EXPECT_EQ(with_logs.upload_log_count, 2);
  EXPECT_EQ(with_logs.upload_log_list[0], "c:\\node1\\udlog1.txt");
  EXPECT_EQ(with_logs.upload_log_list[1], "");

  const ManagerConfig without = read_manager_config(crlf({"MAKE_LOG =1"}), "C:\\BBS\\");
  EXPECT_EQ(without.upload_log_count, 1);
  EXPECT_EQ(without.upload_log_list[0], "C:\\BBS\\UDLOG0.TXT");

  const GeneratorConfig generator = read_generator_config(
      crlf({"BEG_LOG  =", "LOG_FiLE =", "LOG_FiLE =B.TXT", "END_LOG  ="}));
  EXPECT_EQ(generator.upload_log_count, 1);
  EXPECT_EQ(generator.upload_log_list[0], "B.TXT");
}

TEST(RenderConfigFile, EmptyTablesGiveTheFourteenLineFile) {
  EXPECT_EQ(render_config_file({}),
            crlf({";This is the Config File for Quintor V.`s Korvanix", "", "MAKE_LOG =0", "",
                  "BEG_CON  =Beginning of the CONFS-Setup", "END_CON  =Ending of the CONFS-Setup",
                  "", "BEG_PRE  =Beginning of the PREFiLE-Setup",
                  "END_PRE  =Ending of the PREFiLE-Setup", "",
                  "BEG_LOG  =Beginning of the LOGFiLE-Setup",
                  "END_LOG  =Ending of the LOGFiLE-Setup", "", "Do NOT alter this File by HAND !!!!"}));
}

TEST(RenderConfigFile, WritesSampleAndClosesUpPositions) {
  ManagerConfig tables;
  tables.list_mode = 3;
  tables.conference_name_table[1] = "Main Board";
  tables.conference_name_table[12] = "Games";
  tables.conference_name_table[30] = "   ";
  tables.pre_file_list[2] = "c:\\bbs\\header.ans";
  tables.pre_file_list[9] = "POSITION.TEN";
  tables.upload_log_list[0] = "C:\\BBS\\UDLOG0.TXT";
  EXPECT_EQ(render_config_file(tables), sample_file);

  ManagerConfig loaded = read_manager_config(sample_file, "C:\\");
  const std::string rewritten = render_config_file(loaded);
  EXPECT_NE(rewritten.find("CON_NAM  =Games        \r\n"), std::string::npos);
  EXPECT_EQ(read_generator_config(rewritten).conference_name_table[12], "Games");
  tables.conference_name_table[7] = "A description of 20";
  EXPECT_NE(render_config_file(tables).find("CON_NAM  =A description\r\n"), std::string::npos);
}

}  // namespace
}  // namespace korvanix
