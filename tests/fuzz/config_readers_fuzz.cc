// Both configuration readers on any text: a clean run or a RunTimeError, and what the manager
// writes reads back to the tables it came from.
#include <string>
#include <string_view>

#include "base/run_time_error.h"
#include "config/generator_config.h"
#include "config/manager_config.h"
#include "fuzz_check.h"

using korvanix::GeneratorConfig;
using korvanix::ManagerConfig;

namespace {

// What the writer keeps of a table: the list mode's single digit, descriptions cut to 13 and
// padded by the next load, names in upper case with their positions closed up.
// A file left without any upload-log line gets the default entry back at the next load; a
// description may hold the same text, so only a line that starts with it counts.
void check_manager_round_trip(ManagerConfig loaded) {
  const std::string written = korvanix::render_config_file(loaded);
  const ManagerConfig reloaded = korvanix::read_manager_config(written, "H:\\");
  if (written.find("\nLOG_FiLE =") == std::string::npos) {
    loaded.upload_log_list = {"H:\\UDLOG0.TXT"};
  }
  FUZZ_CHECK(korvanix::render_config_file(reloaded) == korvanix::render_config_file(loaded));
  FUZZ_CHECK(reloaded.list_mode == loaded.list_mode);
  for (int number = 1; number <= korvanix::highest_conference_number; ++number) {
    const std::string& before = loaded.conference_name_table[static_cast<std::size_t>(number)];
    const std::string& after = reloaded.conference_name_table[static_cast<std::size_t>(number)];
    if (before.find_first_not_of(' ') == std::string::npos) {
      FUZZ_CHECK(after.empty());
    } else {
      FUZZ_CHECK(after.size() == 13);
    }
  }
  const GeneratorConfig generator = korvanix::read_generator_config(written);
  FUZZ_CHECK(generator.conference_count == reloaded.conference_count);
  FUZZ_CHECK(generator.pre_file_count == reloaded.pre_file_count);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const GeneratorConfig tables = korvanix::read_generator_config(text);
    FUZZ_CHECK(tables.conference_list.size() <= 200);
    FUZZ_CHECK(tables.pre_file_count <= 10 && tables.upload_log_count <= 9);
    FUZZ_CHECK(tables.conference_name_table[0].empty() == tables.conference_list.empty());
  } catch (const korvanix::RunTimeError& error) {
    FUZZ_CHECK(error.name() == korvanix::error_name::subscript_out_of_range);
  }
  try {
    check_manager_round_trip(korvanix::read_manager_config(text, "H:\\"));
  } catch (const korvanix::RunTimeError& error) {
    FUZZ_CHECK(error.name() == korvanix::error_name::subscript_out_of_range);
  }
  return 0;
}
