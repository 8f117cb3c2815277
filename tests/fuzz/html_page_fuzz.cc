// The web page of any file: the input's first line is the title, the rest the file. The page is
// UTF-8 without control characters but line ends; in its <pre> every "<" opens or closes a span
// of known colour classes, spans are never nested and end before each line end, every "&" is an
// entity; and with the tags out and the entities back, the text is the terminal preview's with its
// control sequences out (for a file without cursor-forward sequences, which become blanks).
#include <string>
#include <string_view>

#include "ansi_text.h"
#include "fuzz_check.h"
#include "html_page.h"
#include "preview.h"

namespace {

constexpr std::string_view pre_start = "<pre>\n";
constexpr std::string_view pre_end = "</pre>\n</body>\n</html>\n";

// The length of the UTF-8 sequence at the start of `text`, 0 when it is not one.
std::size_t utf8_length(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2
                             : lead >= 0xE0 && lead < 0xF0           ? 3
                             : lead >= 0xF0 && lead < 0xF5           ? 4
                                                                     : 0;
  if (length == 0 || length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

void check_utf8_without_controls(std::string_view page) {
  std::size_t i = 0;
  while (i < page.size()) {
    const std::size_t length = utf8_length(page.substr(i));
    FUZZ_CHECK(length > 0);
    const auto byte = static_cast<unsigned char>(page[i]);
    FUZZ_CHECK(byte >= 0x20 || byte == '\n');
    FUZZ_CHECK(byte != 0x7F);
    i += length;
  }
}

bool is_colour_class(std::string_view name) {
  if (name.size() < 2 || (name[0] != 'f' && name[0] != 'b')) return false;
  const std::string_view number = name.substr(1);
  if (number == "7" && name[0] == 'f') return false;
  if (number == "0" && name[0] == 'b') return false;
  if (number.size() == 2) return number[0] == '1' && number[1] >= '0' && number[1] <= '5';
  return number.size() == 1 && number[0] >= '0' && number[0] <= '9';
}

// Checks a span's opening tag at the start of `text` and returns its length.
std::size_t span_tag_length(std::string_view text) {
  constexpr std::string_view open = "<span class=\"";
  FUZZ_CHECK(text.starts_with(open));
  const std::size_t end = text.find("\">");
  FUZZ_CHECK(end != std::string_view::npos);
  std::string_view classes = text.substr(open.size(), end - open.size());
  FUZZ_CHECK(!classes.empty());
  while (!classes.empty()) {
    const std::size_t blank = classes.find(' ');
    FUZZ_CHECK(is_colour_class(classes.substr(0, blank)));
    classes = blank == std::string_view::npos ? "" : classes.substr(blank + 1);
  }
  return end + 2;
}

// The text of the <pre>, checked tag by tag and entity by entity.
std::string pre_text(std::string_view pre) {
  std::string text;
  bool in_span = false;
  std::size_t i = 0;
  while (i < pre.size()) {
    const std::string_view rest = pre.substr(i);
    if (rest.starts_with("</span>")) {
      FUZZ_CHECK(in_span);
      in_span = false;
      i += 7;
    } else if (rest[0] == '<') {
      FUZZ_CHECK(!in_span);
      in_span = true;
      i += span_tag_length(rest);
    } else if (rest[0] == '&') {
      const std::string_view entities[] = {"&amp;", "&lt;", "&gt;"};
      const char characters[] = {'&', '<', '>'};
      bool known = false;
      for (std::size_t e = 0; e < 3 && !known; ++e) {
        if (rest.starts_with(entities[e])) {
          text += characters[e];
          i += entities[e].size();
          known = true;
        }
      }
      FUZZ_CHECK(known);
    } else {
      FUZZ_CHECK(rest[0] != '>');
      FUZZ_CHECK(!(rest[0] == '\n' && in_span));
      text += rest[0];
      ++i;
    }
  }
  FUZZ_CHECK(!in_span);
  return text;
}

// The preview without its control sequences, and whether the file moves the cursor forward.
std::string preview_text(const std::string& file, bool& moves_forward) {
  std::string text;
  korvanix::AnsiPieces pieces(file);
  while (const auto piece = pieces.next()) {
    if (piece->kind == korvanix::AnsiPieceKind::control_sequence) {
      moves_forward = moves_forward || korvanix::sequence_final_byte(piece->bytes) == 'C';
    }
  }
  const std::string preview = korvanix::preview_texts({file});
  korvanix::AnsiPieces shown(preview);
  while (const auto piece = shown.next()) {
    if (piece->kind != korvanix::AnsiPieceKind::control_sequence) text += piece->bytes;
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t line_end = input.find('\n');
  const std::string_view title = input.substr(0, line_end);
  const std::string file(line_end == std::string_view::npos ? "" : input.substr(line_end + 1));

  const std::string page = korvanix::render_html(title, {file});
  check_utf8_without_controls(page);
  const std::size_t start = page.find(pre_start);
  FUZZ_CHECK(start != std::string::npos);
  FUZZ_CHECK(page.ends_with(pre_end));
  FUZZ_CHECK(page.find("</title>") < start);
  FUZZ_CHECK(page.find('<', page.find("<title>") + 7) == page.find("</title>"));
  const std::string_view pre =
      std::string_view(page).substr(start + pre_start.size(),
                                    page.size() - pre_end.size() - start - pre_start.size());
  const std::string text = pre_text(pre);

  bool moves_forward = false;
  const std::string expected = preview_text(file, moves_forward);
  if (!moves_forward) FUZZ_CHECK(text == expected);
  return 0;
}
