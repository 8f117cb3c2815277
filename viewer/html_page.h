#pragma once
// The web page of chart files: one self-contained HTML5 page (UTF-8, no script, no outside file)
// that shows the files as the terminal preview does, for the board's web site.

#include <string>
#include <string_view>
#include <vector>

namespace korvanix {

// The page of `contents` (code page 437 ANSI texts, one after another as the board shows them),
// titled `title` (code page 437 too). The texts are read as AnsiPieces, as the terminal preview
// reads them: every byte up to the first 0x1A is its code page 437 glyph in a <pre> on a black
// background, with "&", "<" and ">" escaped. Colour sequences set the colours of the glyphs
// after them, each cell's colours (TextStyle, CellColours) given by the CSS classes fN
// (foreground) and bN (background), N 0-15, and the colours run on from one file into the next
// as on a terminal. Cursor forward (ESC "[nC") moves right by blanks up to column 80; every other
// control sequence, which moves the cursor or clears the screen, shows nothing.
std::string render_html(std::string_view title, const std::vector<std::string>& contents);

}  // namespace korvanix
