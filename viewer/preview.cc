#include "preview.h"

#include "ansi_text.h"
#include "cp437.h"
#include "text_file.h"

namespace korvanix {
namespace {

constexpr std::string_view colour_reset = "\x1B[0m";

}  // namespace

std::string preview_ansi(std::string_view cp437_bytes) {
  std::string preview;
  preview.reserve(cp437_bytes.size() * 3);
  AnsiPieces pieces(cp437_bytes);
  while (const std::optional<AnsiPiece> piece = pieces.next()) {
    switch (piece->kind) {
      case AnsiPieceKind::line_end:
        preview += '\n';
        break;
      case AnsiPieceKind::control_sequence:
        preview += piece->bytes;
        break;
      case AnsiPieceKind::glyph:
        preview += utf8_encode(cp437_to_unicode(static_cast<unsigned char>(piece->bytes[0])));
        break;
    }
  }
  return preview;
}

std::vector<std::string> read_viewed_files(const std::vector<std::string>& dos_names) {
  std::vector<std::string> contents;
  contents.reserve(dos_names.size());
  for (const std::string& name : dos_names) contents.push_back(read_file_bytes(name));
  return contents;
}

std::string preview_texts(const std::vector<std::string>& contents) {
  std::string preview;
  for (const std::string& content : contents) preview += preview_ansi(content);
  if (preview.find('\x1B') != std::string::npos) preview += colour_reset;
  return preview;
}

std::string preview_files(const std::vector<std::string>& dos_names) {
  return preview_texts(read_viewed_files(dos_names));
}

}  // namespace korvanix
