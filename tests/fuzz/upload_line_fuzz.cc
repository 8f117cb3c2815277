// An upload log of any bytes, read as the generator reads it, and every line of it cut into a
// work record. The bounded line reader gives the same lines as splitting the whole text; a line
// is an upload exactly when it keeps the layout, its record holds the line's own columns, the
// record built in place from the line's markers is the same record with the same sort key, and
// the record line splits back into the same fields.
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "numeric_value.h"
#include "select.h"
#include "support/sort_key_model.h"
#include "support/upload_model.h"
#include "text_file.h"
#include "work_record.h"

namespace {

std::string log_path;

std::vector<std::string> lines_through_reader(std::string_view content) {
  {
    korvanix::OutputFile file(log_path, "UDLOG0.TXT");
    file.write(content);
    file.close();
  }
  korvanix::TextLineReader reader(log_path, korvanix::LongLine::skip);
  std::vector<std::string> lines;
  std::string line;
  while (reader.read_line(line)) lines.push_back(line);
  return lines;
}

void check_line(const std::string& line) {
  const auto record = korvanix::parse_upload_line(line);
  const auto markers = korvanix::find_upload_markers(line);
  FUZZ_CHECK(markers.has_value() == record.has_value());
  if (!record) return;
  FUZZ_CHECK(markers->upload == line.find(" up ") && markers->conference == line.find("conf:"));

  const std::string record_line = korvanix::work_record_line(*record);
  FUZZ_CHECK(korvanix::written_record_line(line) == record_line);
  const double key = korvanix::upload_sort_key(line, *markers);
  FUZZ_CHECK(key == korvanix::record_sort_key(record_line));
  FUZZ_CHECK(key == expected_sort_key(record->stamp));
  FUZZ_CHECK(record_line.find_first_of("\r\n\x1A") == std::string::npos);

  // The first 0xFF after the stamp ends the uploader name, so a name that holds none splits back
  // whole; one that holds one gives up its rest to the file name, byte for byte.
  const korvanix::ChartEntry entry = korvanix::split_chart_entry(record_line);
  FUZZ_CHECK(entry == korvanix::expected_chart_entry(record_line));
  const std::string rest = record->uploader_name + '\xFF' + record->file_name;
  FUZZ_CHECK(entry.uploader_name + '\xFF' + entry.file_name == rest);
  FUZZ_CHECK(entry.uploader_name.find('\xFF') == std::string::npos);
  if (record->uploader_name.find('\xFF') == std::string::npos) {
    FUZZ_CHECK(entry.uploader_name == record->uploader_name);
    FUZZ_CHECK(entry.file_name == record->file_name);
  }
  const std::string& s = record->stamp;
  FUZZ_CHECK(entry.date_text == s.substr(4, 2) + "-" + s.substr(2, 2) + "-" + s.substr(0, 2));
  FUZZ_CHECK(entry.time_text == s.substr(6, 2) + ":" + s.substr(8, 2));
  FUZZ_CHECK(entry.conference_number_text.size() == 3);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* directory = std::getenv("TMPDIR");
  log_path = std::string(directory ? directory : "/tmp") + "/korvanix-fuzz-log-" +
             std::to_string(::getpid());
  std::atexit([] { ::unlink(log_path.c_str()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = korvanix::split_text_lines(content);
  FUZZ_CHECK(lines_through_reader(content) == lines);
  for (const std::string& line : lines) check_line(line);
  return 0;
}
