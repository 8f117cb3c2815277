#include "upload_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/line_reader.h"
#include "support/temp_directory.h"
#include "support/upload_model.h"
#include "text/text_lines.h"

namespace korvanix {
namespace {

using testing::TempDirectory;

// The lines and markers of a log as the collection reads it, through a buffer of `buffer_size`.
struct ScannedLine {
  std::string line;
  std::optional<UploadMarkers> markers;
  bool operator==(const ScannedLine&) const = default;
};

std::vector<ScannedLine> scanned_lines(std::string_view dos_name, std::size_t buffer_size,
                                       MarkUploadBytes mark) {
  TextLineReader reader(dos_name, LongLine::skip, buffer_size);
  UploadLineScan scan(mark);
  std::vector<ScannedLine> lines;
  std::string_view line;
  while (reader.read_line(line, scan)) lines.push_back({std::string(line), scan.markers()});
  return lines;
}

// What the plain searches of the model give for each line.
std::vector<ScannedLine> expected_lines(std::string_view content) {
  std::vector<ScannedLine> lines;
  for (const std::string& line : split_text_lines(content)) {
    std::optional<UploadMarkers> markers;
    if (const auto record = parse_upload_line(line)) {
      const std::size_t number_size = record->conference_field.find_last_not_of(' ') + 1;
      markers = UploadMarkers{line.find(" up "), line.find("conf:"), number_size};
    }
    lines.push_back({line, markers});
  }
  return lines;
}

// The scan through each implementation of the marks that the processor runs, by its place among
// them.
class UploadLineScanMarkedBy : public ::testing::TestWithParam<std::size_t> {
 protected:
  static MarkUploadBytes mark() { return runnable_upload_markers()[GetParam()].mark; }
};

// The scan keeps what it found past a line's end for the next line of the same buffer, and looks
// again at bytes read since; wherever the buffer cuts the log, each line gets its own markers.
TEST_P(UploadLineScanMarkedBy, FindsEachLinesMarkersWhereverTheBufferCutsTheLog) {
  TempDirectory directory;
  const char with_nul[] = "U 95-12-31 23:59 #1 N\0l up \t.ZIP conf:3 ";
  const std::string lines[] = {
      "U 95-12-31 23:59 #1 Ann up A.ZIP conf:12 1000b 28800bps",
      "U 95-12-31 23:59 #1 Ann dn A.ZIP conf:12 ",
      "U 95-12-31 23:59 #1 A very long uploader name up FILE.ZIP conf:200",
      "U 95-12-31 23:59 #1 Ann up A.ZIP conf:1234 ",
      "conf:1 U 95-12-31 23:59 Ann up A.ZIP",
      "U 95-12-31 23:59 up A.ZIP conf:1 ",
      "U 95-12-31 23:59 #1 Ann up conf:1 ",
      "U 95-12-31 23:59 #1 " + std::string(90, 'p') + " up " + std::string(70, 'f') + " conf:7",
      "U 95-12-31 23:59 #1 Ann up up A.ZIP conf:1 conf:2",
      "U 95-12-31 23:59 #1 Ann up A.ZIP conf:",
      std::string(with_nul, sizeof with_nul - 1),
      "",
      "p",
      "U 95-12-31 23:59 #1 Ann u",
  };
  const std::string_view ends[] = {"\r\n", "\n", "\r"};
  std::string content;
  for (std::size_t at = 0; at < std::size(lines); ++at) {
    content += lines[at] + std::string(ends[at % 3]);
  }
  const std::string contents[] = {
      content,
      content + "U 95-12-31 23:59 #1 Ann up A.ZIP conf:5",  // the last line without a line end
      content + "U 95-12-31 23:59 #1 Ann u" + "p",          // its marker cut by the file's end
      content + "U 95-12-31 23:59 #1 Ann up A.ZIP con" + "f",
      content + "U 95-12-31 23:59 #1 Ann up A.ZIP conf:6\x1A" + lines[0],  // the file ends at 0x1A
  };
  for (const std::string& text : contents) {
    testing::write_file("UDLOG0.TXT", text);
    const std::vector<ScannedLine> expected = expected_lines(text);
    for (std::size_t buffer_size = 1; buffer_size <= 200; ++buffer_size) {
      ASSERT_EQ(scanned_lines("UDLOG0.TXT", buffer_size, mark()), expected) << buffer_size;
    }
    EXPECT_EQ(scanned_lines("UDLOG0.TXT", TextLineReader::default_buffer_size, mark()),
              expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    EachInstructionSet, UploadLineScanMarkedBy,
    ::testing::Range(std::size_t{0}, runnable_upload_markers().size()),
    [](const ::testing::TestParamInfo<std::size_t>& info) {
      return std::string(runnable_upload_markers()[info.param].instruction_set);
    });

}  // namespace
}  // namespace korvanix
