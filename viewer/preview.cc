#include "preview.h"

#include "cp437.h"
#include "text_file.h"

namespace korvanix {
namespace {

constexpr char escape = '\x1B';
constexpr std::string_view colour_reset = "\x1B[0m";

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

std::string preview_ansi(std::string_view cp437_bytes) {
  const std::string_view text = cp437_bytes.substr(0, cp437_bytes.find(end_of_file_mark));
  std::string preview;
  preview.reserve(text.size() * 3);
  bool line_shows_something = false;
  std::size_t i = 0;
  while (i < text.size()) {
    const char byte = text[i];
    if (byte == '\r' || byte == '\n') {
      preview += '\n';
      line_shows_something = false;
      i += byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
      continue;
    }
    if (const std::size_t length = control_sequence_length(text.substr(i)); length > 0) {
      preview.append(text.substr(i, length));
      i += length;
      continue;
    }
    preview += utf8_encode(cp437_to_unicode(static_cast<unsigned char>(byte)));
    line_shows_something = true;
    ++i;
  }
  if (line_shows_something) preview += '\n';
  return preview;
}

std::string preview_files(const std::vector<std::string>& dos_names) {
  std::vector<std::string> contents;
  contents.reserve(dos_names.size());
  for (const std::string& name : dos_names) contents.push_back(read_file_bytes(name));
  std::string preview;
  for (const std::string& content : contents) preview += preview_ansi(content);
  if (preview.find(escape) != std::string::npos) preview += colour_reset;
  return preview;
}

}  // namespace korvanix
