#include "config/config_line.h"

#include <gtest/gtest.h>

namespace korvanix {
namespace {

TEST(ConfigLine, KeysMatchTheirWordsInAnyCaseAndNothingNearThem) {
  const struct {
    std::string_view line;
    ConfigKey key;
  } cases[] = {
      {"MAKE_LOG =3", ConfigKey::list_mode},
      {"make_log =3", ConfigKey::list_mode},
      {"MAKE_LOGX=3", ConfigKey::none},
      {"BEG_CON  =x", ConfigKey::conference_section_begin},
      {"beg_con  =", ConfigKey::conference_section_begin},
      {"BEG_CON X=", ConfigKey::none},
      {"BEG_CONS =", ConfigKey::none},
      {"END_CON  =", ConfigKey::conference_section_end},
      {" END_CON =", ConfigKey::none},
      {"BEG_PRE  =", ConfigKey::pre_file_section_begin},
      {"END_PRE  =", ConfigKey::pre_file_section_end},
      {"BEG_LOG  =", ConfigKey::upload_log_section_begin},
      {"END_LOG  =", ConfigKey::upload_log_section_end},
      {"END_LOGXX=", ConfigKey::none},
      {"CON_NUM  =7", ConfigKey::conference_number},
      {"con_numXY=7", ConfigKey::conference_number},
      {"CON_NU   =7", ConfigKey::none},
      {"CON_NAM  =Games", ConfigKey::conference_name},
      {"CON_NAMXX=Games", ConfigKey::conference_name},
      {"PRE_FiLE =A.ANS", ConfigKey::pre_file},
      {"PRE_FILEX=A.ANS", ConfigKey::pre_file},
      {"PRE_FIL  =A.ANS", ConfigKey::none},
      {"log_file =B.TXT", ConfigKey::upload_log},
      {"LOG_FILE!=B.TXT", ConfigKey::upload_log},
      {"LOG_FILE = B.TXT", ConfigKey::upload_log},
      {"LOG_FILE  =B.TXT", ConfigKey::none},
      {"LOG_FILE", ConfigKey::none},
      {"MAKE_LOG=3", ConfigKey::none},
      {";AKE_LOG =3", ConfigKey::none},
      {"", ConfigKey::none},
  };
  for (const auto& c : cases) EXPECT_EQ(tokenize_config_line(c.line).key, c.key) << c.line;
}

TEST(ConfigLine, ValueIsEverythingAfterColumnTenUpToTheCut) {
  EXPECT_EQ(tokenize_config_line("PRE_FiLE = a.ans  ").value, " a.ans  ");
  EXPECT_EQ(tokenize_config_line("BEG_CON  =").value, "");
  const std::string long_line = "LOG_FILE =" + std::string(longest_config_line, 'x');
  EXPECT_EQ(tokenize_config_line(long_line).value.size(), longest_config_line - 10);
}

TEST(ConfigSections, EntriesTakeEffectOnlyInsideTheirOwnOpenSection) {
  const struct {
    ConfigKey key;
    ConfigKey takes_effect;
  } steps[] = {
      {ConfigKey::list_mode, ConfigKey::list_mode},
      {ConfigKey::conference_name, ConfigKey::none},
      {ConfigKey::pre_file, ConfigKey::none},
      {ConfigKey::conference_section_begin, ConfigKey::none},
      {ConfigKey::conference_number, ConfigKey::conference_number},
      {ConfigKey::upload_log, ConfigKey::none},
      {ConfigKey::upload_log_section_begin, ConfigKey::none},
      {ConfigKey::upload_log, ConfigKey::upload_log},
      {ConfigKey::conference_section_end, ConfigKey::none},
      {ConfigKey::conference_name, ConfigKey::none},
      {ConfigKey::upload_log, ConfigKey::upload_log},
      {ConfigKey::pre_file_section_end, ConfigKey::none},
      {ConfigKey::list_mode, ConfigKey::list_mode},
      {ConfigKey::upload_log_section_end, ConfigKey::none},
      {ConfigKey::upload_log, ConfigKey::none},
  };
  ConfigSections sections;
  int step = 0;
  for (const auto& s : steps) EXPECT_EQ(sections.take(s.key), s.takes_effect) << "step " << step++;
}

}  // namespace
}  // namespace korvanix
