#include "html_page.h"

#include <algorithm>
#include <array>

#include "ansi_text.h"
#include "cp437.h"
#include "text_style.h"

namespace korvanix {
namespace {

constexpr int screen_columns = 80;

// The sixteen colours of the PC screen (VGA), in the order of TextStyle's numbers.
constexpr std::array<std::string_view, 16> palette = {
    "#000000", "#aa0000", "#00aa00", "#aa5500", "#0000aa", "#aa00aa", "#00aaaa", "#aaaaaa",
    "#555555", "#ff5555", "#55ff55", "#ffff55", "#5555ff", "#ff55ff", "#55ffff", "#ffffff"};

constexpr std::string_view page_start =
    "<!DOCTYPE html>\n"
    "<html lang=\"en\">\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
    "<title>";

constexpr std::string_view font_stack =
    "\"DejaVu Sans Mono\", \"Liberation Mono\", Menlo, Consolas, \"Courier New\", monospace";

constexpr std::string_view page_end = "</pre>\n</body>\n</html>\n";

// The glyph of a code page 437 byte as UTF-8, with the characters that HTML gives a meaning
// escaped.
void append_glyph(std::string& page, char byte) {
  switch (byte) {
    case '&':
      page += "&amp;";
      return;
    case '<':
      page += "&lt;";
      return;
    case '>':
      page += "&gt;";
      return;
    default:
      page += utf8_encode(cp437_to_unicode(static_cast<unsigned char>(byte)));
  }
}

// The count of a cursor sequence's first parameter: missing or 0 counts 1, as on a terminal.
int cursor_count(std::string_view parameters) {
  int count = 0;
  for (const char byte : parameters.substr(0, parameters.find(';'))) {
    if (byte < '0' || byte > '9') return 1;
    count = std::min(count * 10 + (byte - '0'), screen_columns);
  }
  return std::max(count, 1);
}

// At a line height of 1.17 the box lines of one row meet those of the next in the common
// monospace fonts, as on the PC screen.
std::string style_sheet() {
  std::string sheet = "<style>\nhtml, body { margin: 0; background: #000000; }\n";
  sheet += "pre { margin: 0; padding: 1em; color: " + std::string(palette[light_grey]) +
           "; background: #000000; font-family: " + std::string(font_stack) +
           "; line-height: 1.17; }\n";
  for (std::size_t i = 0; i < palette.size(); ++i) {
    sheet += ".f" + std::to_string(i) + " { color: " + std::string(palette[i]) + "; }\n";
  }
  for (std::size_t i = 0; i < palette.size(); ++i) {
    sheet += ".b" + std::to_string(i) + " { background: " + std::string(palette[i]) + "; }\n";
  }
  return sheet + "</style>\n";
}

// Writes the text of the <pre>: glyph runs of equal colours in one span, every span closed at a
// line end, nothing for the colours of a fresh screen.
class PreWriter {
 public:
  explicit PreWriter(std::string& page) : page_(page) {}

  void add(const AnsiPiece& piece) {
    switch (piece.kind) {
      case AnsiPieceKind::line_end:
        close_span();
        page_ += '\n';
        column_ = 0;
        return;
      case AnsiPieceKind::glyph:
        add_glyph(piece.bytes[0]);
        return;
      case AnsiPieceKind::control_sequence:
        add_sequence(piece.bytes);
        return;
    }
  }

  void finish() { close_span(); }

 private:
  void add_glyph(char byte) {
    const CellColours colours = cell_colours(style_);
    if (span_open_ && colours != span_colours_) close_span();
    if (!span_open_ && colours != CellColours{}) open_span(colours);
    append_glyph(page_, byte);
    ++column_;
  }

  void add_sequence(std::string_view sequence) {
    const char final_byte = sequence_final_byte(sequence);
    if (final_byte == 'm') {
      style_ = apply_colour_sequence(style_, sequence_parameters(sequence));
    } else if (final_byte == 'C') {
      move_right(sequence_parameters(sequence));
    }
  }

  // The cursor moves over the cells without painting them, so the blanks keep the screen's
  // own colours.
  void move_right(std::string_view parameters) {
    const int columns = std::min(cursor_count(parameters), std::max(0, screen_columns - column_));
    close_span();
    page_.append(static_cast<std::size_t>(columns), ' ');
    column_ += columns;
  }

  void open_span(const CellColours& colours) {
    page_ += "<span class=\"";
    if (colours.foreground != light_grey) page_ += "f" + std::to_string(colours.foreground);
    if (colours.foreground != light_grey && colours.background != black) page_ += ' ';
    if (colours.background != black) page_ += "b" + std::to_string(colours.background);
    page_ += "\">";
    span_open_ = true;
    span_colours_ = colours;
  }

  void close_span() {
    if (span_open_) page_ += "</span>";
    span_open_ = false;
  }

  std::string& page_;
  TextStyle style_;
  bool span_open_ = false;
  CellColours span_colours_;
  int column_ = 0;
};

}  // namespace

std::string render_html(std::string_view title, const std::vector<std::string>& contents) {
  std::string page(page_start);
  for (const char byte : title) append_glyph(page, byte);
  page += "</title>\n";
  page += style_sheet();
  // The line end right after <pre> is dropped by every HTML reader, so a first empty line of the
  // chart is kept.
  page += "</head>\n<body>\n<pre>\n";
  PreWriter writer(page);
  for (const std::string& content : contents) {
    AnsiPieces pieces(content);
    while (const std::optional<AnsiPiece> piece = pieces.next()) writer.add(*piece);
  }
  writer.finish();
  page += page_end;
  return page;
}

}  // namespace korvanix
