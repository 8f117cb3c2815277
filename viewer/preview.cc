#include "preview.h"

#include "text/cp437.h"

namespace korvanix {

void RawPreview::append(std::string& preview, const AnsiPiece& piece) {
  switch (piece.kind) {
    case AnsiPieceKind::line_end:
      preview += '\n';
      return;
    case AnsiPieceKind::control_sequence:
    case AnsiPieceKind::control_sequence_part:
      preview += piece.bytes;
      sequence_passed_ = true;
      return;
    case AnsiPieceKind::glyph:
      preview += utf8_encode(cp437_to_unicode(static_cast<unsigned char>(piece.bytes[0])));
      return;
  }
}

void RawPreview::finish(std::string& preview) const {
  if (sequence_passed_) preview += "\x1B[0m";
}

}  // namespace korvanix
