#pragma once
// What a caller's ANSI terminal shows for a code page 437 file, as UTF-8 for a Linux terminal:
// each byte becomes its code page 437 glyph, control sequences pass through for the terminal to
// act on, and line ends become "\n".

#include <string>
#include <string_view>
#include <vector>

namespace korvanix {

// The preview of `cp437_bytes`. The text ends at the first 0x1A, so a SAUCE record after the
// end-of-file mark is not shown. A control sequence (ESC "[", parameter bytes 0x30-0x3F,
// intermediate bytes 0x20-0x2F, a final byte 0x40-0x7E) is copied unchanged; an ESC that starts
// no complete sequence shows as its glyph, so no stray ESC reaches the terminal. CR LF, a lone
// CR and a lone LF each end a line, as both programs read text. A last line that shows anything
// gets a line end, so what follows starts in column 1.
std::string preview_ansi(std::string_view cp437_bytes);

// The previews of the files `dos_names`, one after another as the board would show them, read
// whole before anything is returned. When any control sequence was passed, a colour reset
// (ESC "[0m") ends the text, so the colours do not run on into the shell. A file that cannot be
// read is a RunTimeError naming it.
std::string preview_files(const std::vector<std::string>& dos_names);

}  // namespace korvanix
