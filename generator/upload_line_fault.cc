#include "upload_line_fault.h"

#include <algorithm>

#include "upload_scan.h"

namespace korvanix {

std::optional<LineFault> upload_line_fault(std::string_view line) {
  const std::size_t upload = line.find(upload_marker);
  if (upload == std::string_view::npos) return std::nullopt;
  if (upload + 1 < uploader_name_column) return LineFault::marker_before_column_21;
  const std::size_t conference = line.find(conference_marker);
  if (conference == std::string_view::npos) return LineFault::no_conference_marker;
  if (conference < upload + upload_marker.size() + 1) {
    return LineFault::conference_marker_too_close;
  }
  const std::string_view number = line.substr(conference + conference_marker.size());
  if (number.substr(0, conference_field_width + 1).find(' ') == std::string_view::npos &&
      number.size() > conference_field_width) {
    return LineFault::conference_number_too_long;
  }
  return std::nullopt;
}

std::string_view fault_text(LineFault fault) {
  switch (fault) {
    case LineFault::marker_before_column_21:
      return "\" up \" before column 21";
    case LineFault::no_conference_marker:
      return "no \"conf:\"";
    case LineFault::conference_marker_too_close:
      return "\"conf:\" before \" up \" or less than 5 columns after it";
    case LineFault::conference_number_too_long:
      return "a conference number of more than 3 characters";
    case LineFault::line_too_long:
      return "longer than 65,536 bytes";
  }
  return {};
}

}  // namespace korvanix
