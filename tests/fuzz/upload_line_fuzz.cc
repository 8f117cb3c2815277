// An upload log of any bytes, read as collection reads it: through a buffer whose size the first
// byte of the input picks (1 to 255 bytes, or the program's own for 0xFF), so that lines and line
// ends cross its refills, each line's markers found in the pass that finds its end. The reader
// gives the same lines as splitting the whole text; a line is an upload exactly when the model's
// plain searches find it keeps the layout, with its markers where they find them, whichever
// instruction set marks its bytes; its record holds the line's own columns, with the same sort
// key, and splits back into the same fields. Written through the rings, the work file holds
// exactly the model's records, and the rings give every list the entries that the model's
// selection gives over those records.
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "files/file_reading.h"
#include "files/line_reader.h"
#include "files/output_file.h"
#include "fuzz_check.h"
#include "select.h"
#include "support/sort_key_model.h"
#include "support/upload_model.h"
#include "text/numeric_value.h"
#include "text/text_lines.h"
#include "upload_marks.h"
#include "upload_scan.h"
#include "work_file_rings.h"
#include "work_record.h"

namespace {

std::string log_path;
std::string work_path;

void check_line(std::string_view line, const std::optional<korvanix::UploadMarkers>& markers) {
  const auto record = korvanix::parse_upload_line(line);
  FUZZ_CHECK(markers.has_value() == record.has_value());
  if (!record) return;
  FUZZ_CHECK(markers->upload == line.find(" up ") && markers->conference == line.find("conf:"));
  FUZZ_CHECK(markers->number_size == record->conference_field.find_last_not_of(' ') + 1);

  const std::string record_line = korvanix::work_record_line(*record);
  std::string written(korvanix::work_record_size(*markers) + korvanix::work_record_scratch, '\0');
  korvanix::write_work_record_line(line, *markers, written.data());
  written.resize(korvanix::work_record_size(*markers));
  FUZZ_CHECK(written == record_line);
  const double key = korvanix::upload_sort_key(line, *markers);
  FUZZ_CHECK(key == korvanix::record_sort_key(record_line));
  FUZZ_CHECK(key == expected_sort_key(record->stamp));
  FUZZ_CHECK(record_line.find_first_of("\r\n\x1A") == std::string::npos);

  // The conference that the rings take from the line is the one the general number reader gives
  // the record's field.
  const auto conference = korvanix::upload_conference_index(line, *markers);
  const double value = korvanix::numeric_value(record->conference_field);
  const auto index = korvanix::table_index(value, 0, korvanix::highest_conference_number);
  FUZZ_CHECK(conference.has_value() == index.has_value());
  if (conference) FUZZ_CHECK(conference->index == *index && conference->exact == (value == *index));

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

// Conferences 0 and those whose number is not 1 more than a multiple of 3 have names, so some
// uploads reach no list.
korvanix::ConferenceNameTable conference_names() {
  korvanix::ConferenceNameTable table;
  for (int number = 0; number <= korvanix::highest_conference_number; ++number) {
    if (number % 3 != 1) table[static_cast<std::size_t>(number)] = "Named";
  }
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* directory = std::getenv("TMPDIR");
  const std::string prefix = std::string(directory ? directory : "/tmp") + "/korvanix-fuzz-";
  log_path = prefix + "log-" + std::to_string(::getpid());
  work_path = prefix + "work-" + std::to_string(::getpid());
  std::atexit([] {
    ::unlink(log_path.c_str());
    ::unlink(work_path.c_str());
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t buffer_size =
      data[0] == 0xFF ? korvanix::TextLineReader::default_buffer_size : std::size_t{1} + data[0];
  const std::string_view content(reinterpret_cast<const char*>(data) + 1, size - 1);
  {
    korvanix::OutputFile file(log_path, "UDLOG0.TXT");
    file.write(content);
    file.close();
  }
  const std::vector<std::string> lines = korvanix::split_text_lines(content);
  const korvanix::ConferenceNameTable table = conference_names();
  const std::vector<int> list_numbers = {0, 2, 3, 5, 12, 200};
  // A work file buffer of a few records makes the rings keep their records often.
  korvanix::WorkFileRings work_file(list_numbers, table, work_path, work_path, 64 + buffer_size);
  std::vector<std::string> records;
  auto opened = korvanix::open_regular_file(log_path);
  korvanix::TextLineReader reader(log_path,
                                  std::move(std::get<korvanix::platform::ReadableFile>(opened).file),
                                  korvanix::LongLine::skip, buffer_size,
                                  korvanix::ReadingAhead::yes);
  korvanix::UploadLineScan scan;
  std::size_t read = 0;
  std::vector<std::optional<korvanix::UploadMarkers>> markers;
  // In the reader's own loop and read ahead, as collection reads a log.
  reader.for_each_line(scan, [&](std::string_view line) {
    FUZZ_CHECK(read < lines.size() && line == lines[read]);
    ++read;
    check_line(line, scan.markers());
    markers.push_back(scan.markers());
    if (!scan.markers()) return;
    work_file.write(line, *scan.markers());
    records.push_back(korvanix::work_record_line(*korvanix::parse_upload_line(line)));
  });
  FUZZ_CHECK(read == lines.size());
  // Every implementation of the marks that the processor runs gives the same markers, the lines
  // read one at a time.
  for (const korvanix::UploadMarker& marker : korvanix::runnable_upload_markers()) {
    korvanix::TextLineReader again(log_path, korvanix::LongLine::skip, buffer_size);
    korvanix::UploadLineScan marked(marker.mark);
    std::size_t at = 0;
    std::string_view line;
    while (again.read_line(line, marked)) {
      FUZZ_CHECK(at < markers.size() && line == lines[at] && marked.markers() == markers[at]);
      ++at;
    }
    FUZZ_CHECK(at == markers.size());
  }

  const korvanix::LatestUploads latest = work_file.close();
  std::string expected_work_file;
  for (const std::string& record : records) expected_work_file += record + "\r\n";
  FUZZ_CHECK(korvanix::read_file_bytes(work_path) == expected_work_file);
  const auto work_file_range = [](std::uint64_t offset, std::size_t bytes) {
    return korvanix::read_file_range(work_path, offset, bytes);
  };
  for (const int list_number : list_numbers) {
    FUZZ_CHECK(latest.chart_entries(list_number, work_file_range) ==
               korvanix::expected_entries(list_number, records, table));
  }
  return 0;
}
