/*
 * Checks the naming of the layout rule that a log line breaks, in two ways. Hand-written lines pin
 * down each fault and the nearest line that escapes it. Random lines then compare the fault finder
 * with the scan that collection uses, so that the two can't drift apart on what counts as an
 * upload.
 */
#include "upload_line_fault.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "files/line_reader.h"
#include "upload_scan.h"

namespace korvanix {
namespace {

TEST(UploadLineFault, NamesTheFirstLayoutRuleAnUploadLineBreaks) {
  using enum LineFault;
  const struct {
    std::string line;
    // Empty also for a line without " up ", such as the "dn" and "#2up" rows. With one space after
    // "#2" the marker starts in column 20 and is a fault; with two it starts in column 21 and
    // passes.
    std::optional<LineFault> fault;
  } cases[] = {
      {"U 96-03-19 06:11 #2 Juno Pike up SCORCH12.ZIP conf:3 1285437b", std::nullopt},
      {"U 96-03-19 06:11 #2 Juno Pike dn SCORCH12.ZIP conf:3", std::nullopt},
      {"U 96-03-19 06:11 #2 Juno Pike UP SCORCH12.ZIP", std::nullopt},
      {"U 96-03-19 06:11 #2 Juno Pike up A conf:123", std::nullopt},
      {"U 96-03-19 06:11 #2 Juno Pike up A conf:", std::nullopt},
      {"U 96-03-19 06:11 #2 Juno Pike up A conf: 1234", std::nullopt},
      {"U 96-03-19 06:11 #2up A conf:3", std::nullopt},
      {"U 96-03-19 06:11 #2  up A conf:3", std::nullopt},
      {"U 96-03-19 06:11 #2 up A conf:3", marker_before_column_21},
      {"U 96-03-19 up A conf:3 06:11 #2 Juno Pike up B conf:4", marker_before_column_21},
      {"U 96-03-19 06:11 #2 Juno Pike up SCORCH12.ZIP 1285437b", no_conference_marker},
      {"U 96-03-19 06:11 #2 Juno Pike up SCORCH12.ZIP CONF:3", no_conference_marker},
      {"U 96-03-19 06:11 #2 Juno conf:3 up SCORCH12.ZIP", conference_marker_too_close},
      {"U 96-03-19 06:11 #2 Juno Pike up conf:3", conference_marker_too_close},
      {"U 96-03-19 06:11 #2 Juno Pike up  conf:3", std::nullopt},
      {"U 96-03-19 06:11 #2 Juno Pike up A conf:1234", conference_number_too_long},
      {"U 96-03-19 06:11 #2 Juno Pike up A conf:12345 b", conference_number_too_long},
      {"U 96-03-19 06:11 #2 Juno Pike up A conf:123 4", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(upload_line_fault(c.line), c.fault) << c.line;
}

// The markers that the collection's scan finds in `line`, a line without its end.
std::optional<UploadMarkers> scanned(const std::string& line) {
  // The scan may read past the end it is given, so the margin must be there; the zero bytes can't
  // complete a marker.
  std::string bytes = line + std::string(line_scan_margin, '\0');
  UploadLineScan scan;
  scan(bytes.data(), bytes.data() + line.size());
  return scan.markers();
}

// The scan decides which lines are uploads; a line it leaves that holds " up " always has a fault
// to name, and one it takes never has.
TEST(UploadLineFault, NamesAFaultForExactlyTheLinesHoldingUpThatTheScanLeaves) {
  // Split markers such as "conf" and ":" can join up across pieces, and the longer pieces can push
  // " up " to column 21 or beyond.
  const std::string pieces[] = {" up ", "conf:", " ", "1", "12", "1234", "x", "Juno Pike",
                                "96-03-19 06:11", "up", "conf", ":", "  "};
  // The fixed seed makes each run test the same lines.
  std::mt19937 random(18);
  for (int round = 0; round < 20000; ++round) {
    std::string line;
    const int count = static_cast<int>(random() % 12);
    for (int piece = 0; piece < count; ++piece) line += pieces[random() % std::size(pieces)];
    const bool upload = line.find(" up ") != std::string::npos;
    // The `upload` term is needed because a line like "12" has no fault either, yet the scan finds
    // no markers in it.
    EXPECT_EQ(upload && !upload_line_fault(line), scanned(line).has_value()) << '"' << line << '"';
  }
}

}  // namespace
}  // namespace korvanix
