#pragma once
// A code page 437 ANSI text cut into what a caller's terminal acts on: glyph bytes, line ends and
// control sequences. The terminal preview and the web page both read a file through it, so they
// show the same text.

#include <optional>
#include <string_view>

namespace korvanix {

enum class AnsiPieceKind { glyph, line_end, control_sequence };

// One piece of the text; `bytes` points into the text: one byte for a glyph, the whole sequence
// (ESC "[" ... final byte) for a control sequence, the CR, LF or CR LF for a line end.
struct AnsiPiece {
  AnsiPieceKind kind;
  std::string_view bytes;
  bool operator==(const AnsiPiece&) const = default;
};

// The pieces of `cp437_bytes` in turn, up to its first 0x1A, so a SAUCE record after the
// end-of-file mark is left out. A control sequence is ESC "[", parameter bytes 0x30-0x3F,
// intermediate bytes 0x20-0x2F and a final byte 0x40-0x7E; an ESC that starts no complete
// sequence is a glyph. CR LF, a lone CR and a lone LF each end a line. A last line that shows a
// glyph gets a line end with no bytes, so what follows starts in column 1. The text must outlive
// the reader.
class AnsiPieces {
 public:
  explicit AnsiPieces(std::string_view cp437_bytes);

  // The next piece; nullopt after the last.
  std::optional<AnsiPiece> next();

 private:
  std::string_view text_;
  std::size_t position_ = 0;
  bool line_shows_something_ = false;
};

// The parameter bytes of a control sequence piece: "1;31" for ESC "[1;31m".
std::string_view sequence_parameters(std::string_view sequence);

// The final byte of a control sequence piece: 'm' for ESC "[1;31m".
char sequence_final_byte(std::string_view sequence);

}  // namespace korvanix
