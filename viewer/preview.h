#pragma once
// A code page 437 file passed on to a UTF-8 terminal for it to act on (korvaview --raw): each byte
// becomes its code page 437 glyph, control sequences pass through unchanged, and line ends become
// "\n". Right only on a terminal of exactly 80 columns.

#include <string>

#include "ansi_text.h"

namespace korvanix {

// The preview of the pieces of the files shown, one after another as the board would show them.
class RawPreview {
 public:
  // Appends the preview of `piece` to `preview`: a glyph as its code page 437 glyph in UTF-8, a
  // control sequence or its part unchanged, a line end as "\n". As AnsiPieces reads the text, an
  // ESC that starts no complete sequence is a glyph, so no stray ESC reaches the terminal, and a
  // last line that shows anything gets a line end.
  void append(std::string& preview, const AnsiPiece& piece);
  // Ends the preview: when any control sequence was passed, a colour reset (ESC "[0m") ends it,
  // so the colours do not run on into the shell.
  void finish(std::string& preview) const;

 private:
  bool sequence_passed_ = false;
};

}  // namespace korvanix
