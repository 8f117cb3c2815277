#pragma once
// Code page 437 as a screen shows it: every byte has a glyph, the control range included (0x01 is
// the smiling face, 0x10 the right-pointing pointer), so a byte string can be shown on a UTF-8
// terminal and a typed character can be turned back into a byte.

#include <optional>
#include <string>
#include <string_view>

namespace korvanix {

// The glyph of `byte`. Byte 0x00 shows as a blank (U+0020), as it does on the PC screen.
char32_t cp437_to_unicode(unsigned char byte);

// The byte whose glyph is `code_point`; nullopt when code page 437 has no such glyph. The control
// codes U+0000-U+001F and U+007F stand for themselves, so a key that arrives as a control
// character keeps its code. U+0020 gives 0x20, never 0x00.
std::optional<unsigned char> unicode_to_cp437(char32_t code_point);

// Whether a terminal, or the programs' own text reader, acts on `byte` instead of showing its
// glyph: BEL to CR (0x07-0x0D), the end-of-file mark 0x1A, ESC and DEL.
constexpr bool terminal_acts_on(unsigned char byte) {
  return (byte >= 0x07 && byte <= 0x0D) || byte == 0x1A || byte == 0x1B || byte == 0x7F;
}

// The byte that `character`, typed on a keyboard or given as text, becomes in the files: the byte
// whose glyph the screen shows for it, the glyphs of the control range included (☺ is 0x01, ►
// 0x10). "?" for a character the code page lacks, for a control character (below U+0020, and
// U+007F) and for the glyph of a byte that a terminal acts on (→ would be 0x1A, ◙ LF, ← ESC).
char text_byte_of(char32_t character);

// The UTF-8 bytes of `code_point`; a surrogate or a value above U+10FFFF, which UTF-8 cannot
// carry, gives the replacement character U+FFFD.
std::string utf8_encode(char32_t code_point);

// UTF-8 text as code page 437 bytes, one byte per character (text_byte_of), so a text set on a
// Linux host can stand in a chart; "?" also stands for each byte of a sequence that is not valid
// UTF-8 (an overlong form, a surrogate, a cut sequence).
std::string utf8_to_cp437(std::string_view utf8);
inline constexpr char32_t replacement_character = 0xFFFD;

// One UTF-8 sequence as its bytes come, with the checks that both decoders make: the lead byte
// tells how many continuation bytes follow, and the range each of them must lie in keeps out
// overlong forms, surrogates and values above U+10FFFF.
class Utf8Sequence {
 public:
  // Starts a sequence at `lead`, dropping any open one; false for a byte that no sequence starts
  // with (a continuation byte, 0xC0, 0xC1, 0xF5-0xFF), which leaves none open. An ASCII byte is a
  // whole sequence of its own.
  bool start(unsigned char lead);
  // Takes the next byte of the open sequence; false, with the sequence left as it was, for a byte
  // that cannot go on it.
  bool go_on(unsigned char byte);
  // Whether continuation bytes are still to come.
  bool is_open() const { return needed_ > 0; }
  void drop() { needed_ = 0; }
  // The character of a whole sequence.
  char32_t code_point() const { return code_point_; }

 private:
  char32_t code_point_ = 0;
  int needed_ = 0;
  unsigned char lowest_ = 0x80, highest_ = 0xBF;  // the range of the next continuation byte
};

// UTF-8 decoded a byte at a time, as a terminal's keys arrive. A byte that cannot go on the
// sequence begun before ends it as broken, and starts afresh; so does a byte that no sequence
// starts with, so one stray byte never holds up the characters after it.
class Utf8Decoder {
 public:
  // The characters that `byte` completes, in order: none while a sequence is still open,
  // U+FFFD for each broken one.
  std::u32string take(unsigned char byte);
  // Drops an open sequence, as when a key that is not a character arrives.
  void reset() { sequence_.drop(); }

 private:
  Utf8Sequence sequence_;
};

}  // namespace korvanix
