#pragma once
// A code page 437 file passed on to a UTF-8 terminal for it to act on (korvaview --raw): each byte
// becomes its code page 437 glyph, control sequences pass through unchanged, and line ends become
// "\n". Right only on a terminal of exactly 80 columns; reading the files to show.

#include <string>
#include <string_view>
#include <vector>

namespace korvanix {

// The preview of `cp437_bytes`, read as AnsiPieces: the text ends at the first 0x1A, a control
// sequence is copied unchanged, an ESC that starts no complete sequence shows as its glyph (so
// no stray ESC reaches the terminal), every line end becomes "\n", and a last line that shows
// anything gets one.
std::string preview_ansi(std::string_view cp437_bytes);

// The contents of the files `dos_names` (DOS names, found without regard to case), each read
// whole. A file that cannot be read is a RunTimeError naming it.
std::vector<std::string> read_viewed_files(const std::vector<std::string>& dos_names);

// The previews of `contents`, one after another as the board would show them. When any control
// sequence was passed, a colour reset (ESC "[0m") ends the text, so the colours do not run on
// into the shell.
std::string preview_texts(const std::vector<std::string>& contents);

// The previews of the files `dos_names`, all read before anything is returned.
std::string preview_files(const std::vector<std::string>& dos_names);

}  // namespace korvanix
