#pragma once
// Why a log line that holds " up " is not taken as an upload: the layout rules that the upload
// scan applies, told apart so that the check can name the one a line breaks. The scan itself
// decides which lines are taken; this only explains a line it left.

#include <optional>
#include <string_view>

namespace korvanix {

enum class LineFault {
  marker_before_column_21,     // " up " starts before column 21, where the uploader name starts
  no_conference_marker,        // no "conf:" in the line
  conference_marker_too_close, // "conf:" less than 5 columns after " up ", or before it
  conference_number_too_long,  // more than 3 characters after "conf:" before a blank
  line_too_long,               // over longest_text_line bytes, skipped whole by the reader
};

// The rule that `line` breaks; nullopt when it holds no " up " (it is no upload line) or keeps
// the layout. Where it breaks several, the first in the order above.
std::optional<LineFault> upload_line_fault(std::string_view line);

// What the fault means, in the report's words: "no \"conf:\"".
std::string_view fault_text(LineFault fault);

}  // namespace korvanix
