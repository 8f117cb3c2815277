#include "ansi_text.h"

#include "text_file.h"

namespace korvanix {
namespace {

constexpr char escape = '\x1B';

bool in_range(char byte, unsigned char low, unsigned char high) {
  const auto value = static_cast<unsigned char>(byte);
  return value >= low && value <= high;
}

// The length of the control sequence at the start of `text`, 0 when none is complete there.
std::size_t control_sequence_length(std::string_view text) {
  if (text.size() < 3 || text[0] != escape || text[1] != '[') return 0;
  std::size_t i = 2;
  while (i < text.size() && in_range(text[i], 0x30, 0x3F)) ++i;
  while (i < text.size() && in_range(text[i], 0x20, 0x2F)) ++i;
  if (i < text.size() && in_range(text[i], 0x40, 0x7E)) return i + 1;
  return 0;
}

}  // namespace

AnsiPieces::AnsiPieces(std::string_view cp437_bytes)
    : text_(cp437_bytes.substr(0, cp437_bytes.find(end_of_file_mark))) {}

std::optional<AnsiPiece> AnsiPieces::next() {
  if (position_ >= text_.size()) {
    if (!line_shows_something_) return std::nullopt;
    line_shows_something_ = false;
    return AnsiPiece{AnsiPieceKind::line_end, {}};
  }
  const std::string_view rest = text_.substr(position_);
  AnsiPiece piece{AnsiPieceKind::glyph, rest.substr(0, 1)};
  if (rest[0] == '\r' || rest[0] == '\n') {
    const bool cr_lf = rest.starts_with("\r\n");
    piece = {AnsiPieceKind::line_end, rest.substr(0, cr_lf ? 2 : 1)};
  } else if (const std::size_t length = control_sequence_length(rest); length > 0) {
    piece = {AnsiPieceKind::control_sequence, rest.substr(0, length)};
  }
  line_shows_something_ = piece.kind == AnsiPieceKind::glyph ||
                          (line_shows_something_ && piece.kind == AnsiPieceKind::control_sequence);
  position_ += piece.bytes.size();
  return piece;
}

std::string_view sequence_parameters(std::string_view sequence) {
  std::size_t end = 2;
  while (end < sequence.size() && in_range(sequence[end], 0x30, 0x3F)) ++end;
  return sequence.substr(2, end - 2);
}

char sequence_final_byte(std::string_view sequence) { return sequence.back(); }

}  // namespace korvanix
