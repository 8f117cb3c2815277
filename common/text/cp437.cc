/*
 * Converts between code page 437 bytes, Unicode characters and UTF-8. One glyph table, built at
 * compile time, serves both directions: a byte indexes it, and a character is searched for in it.
 * Utf8Sequence checks and gathers UTF-8 for both the whole-string conversion and the
 * byte-at-a-time decoder. A sequence has to be started before it is continued, and its character
 * is whole only once it is no longer open.
 */
#include "text/cp437.h"

#include <array>

namespace korvanix {
namespace {

// The published glyphs of the code page, with 0x00 shown blank. 0x20-0x7E are ASCII.
constexpr std::array<char32_t, 256> glyphs = [] {
  std::array<char32_t, 256> table{};
  constexpr char32_t control_range[32] = {
      0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
      0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
      0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
      0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
  };
  constexpr char32_t upper_half[128] = {
      0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 0x80
      0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
      0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 0x90
      0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
      0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 0xA0
      0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
      0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 0xB0
      0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
      0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 0xC0
      0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
      0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 0xD0
      0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
      0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 0xE0
      0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
      0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 0xF0
      0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
  };
  // These steps together fill all 256 entries: 0x00-0x1F, 0x20-0x7E, 0x7F alone, then 0x80-0xFF.
  for (int i = 0; i < 32; ++i) table[i] = control_range[i];
  for (int i = 0x20; i < 0x7F; ++i) table[i] = static_cast<char32_t>(i);
  table[0x7F] = 0x2302;
  for (int i = 0; i < 128; ++i) table[0x80 + i] = upper_half[i];
  return table;
}();

struct Decoded {
  char32_t code_point;
  std::size_t size;
};

// The character of the valid UTF-8 sequence at the start of `text`; nullopt when the bytes there
// start none: a stray continuation byte, a lead byte of no sequence, a cut sequence, or one that
// spells an overlong form, a surrogate or a value above U+10FFFF.
std::optional<Decoded> decode_utf8(std::string_view text) {
  Utf8Sequence sequence;
  // The text must not be empty, because its first byte is read unconditionally; the loop in
  // utf8_to_cp437 ensures that.
  if (!sequence.start(static_cast<unsigned char>(text.front()))) return std::nullopt;
  std::size_t size = 1;
  for (; sequence.is_open(); ++size) {
    // The length test comes first, so a sequence cut off by the end of the text never reads past
    // it.
    if (size == text.size() || !sequence.go_on(static_cast<unsigned char>(text[size]))) {
      return std::nullopt;
    }
  }
  return Decoded{sequence.code_point(), size};
}

}  // namespace

char32_t cp437_to_unicode(unsigned char byte) { return glyphs[byte]; }

std::optional<unsigned char> unicode_to_cp437(char32_t code_point) {
  // Returning these early keeps them away from the table, where entries below 0x20 hold glyphs
  // instead of control codes. The search then finds U+263A at 0x01 and U+2302 at 0x7F.
  if (code_point < 0x80) return static_cast<unsigned char>(code_point);
  for (int byte = 1; byte < 256; ++byte) {
    if (glyphs[byte] == code_point) return static_cast<unsigned char>(byte);
  }
  return std::nullopt;
}

char text_byte_of(char32_t character) {
  // unicode_to_cp437 would pass U+0001 through as byte 0x01, the same as the smiling face, so
  // control characters are turned away here. U+007F gets past this test but is stopped by
  // terminal_acts_on.
  if (character < 0x20) return '?';
  const auto byte = unicode_to_cp437(character);
  return byte && !terminal_acts_on(*byte) ? static_cast<char>(*byte) : '?';
}

std::string utf8_to_cp437(std::string_view utf8) {
  std::string bytes;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto decoded = decode_utf8(utf8.substr(at));
    if (!decoded) {
      bytes += '?';
      // Only one byte is skipped, so a good character behind a broken sequence survives: 0xE2 0x41
      // gives "?A".
      ++at;
      continue;
    }
    at += decoded->size;
    bytes += text_byte_of(decoded->code_point);
  }
  return bytes;
}

std::string utf8_encode(char32_t code_point) {
  if ((code_point >= 0xD800 && code_point <= 0xDFFF) || code_point > 0x10FFFF) code_point = 0xFFFD;
  const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
  if (code_point < 0x80) return {byte(code_point)};
  if (code_point < 0x800) return {byte(0xC0 | (code_point >> 6)), byte(0x80 | (code_point & 0x3F))};
  if (code_point < 0x10000) {
    // The lead byte takes the top four bits and each continuation byte six more: U+20AC becomes
    // 0xE2 0x82 0xAC.
    return {byte(0xE0 | (code_point >> 12)), byte(0x80 | ((code_point >> 6) & 0x3F)),
            byte(0x80 | (code_point & 0x3F))};
  }
  return {byte(0xF0 | (code_point >> 18)), byte(0x80 | ((code_point >> 12) & 0x3F)),
          byte(0x80 | ((code_point >> 6) & 0x3F)), byte(0x80 | (code_point & 0x3F))};
}

bool Utf8Sequence::start(unsigned char lead) {
  needed_ = 0;
  // The first continuation byte's range keeps out overlong forms, surrogates and values above
  // U+10FFFF; the later ones may be any continuation byte.
  lowest_ = 0x80;
  highest_ = 0xBF;
  if (lead < 0x80) {
    code_point_ = lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    needed_ = 1;
    code_point_ = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed_ = 2;
    code_point_ = lead & 0x0Fu;
    // 0xE0 0xA0 0x80 is U+0800, the first character that needs three bytes.
    if (lead == 0xE0) lowest_ = 0xA0;
    // 0xED 0x9F 0xBF is U+D7FF, the last character before the surrogates.
    if (lead == 0xED) highest_ = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed_ = 3;
    code_point_ = lead & 0x07u;
    // 0xF0 0x90 0x80 0x80 is U+10000, the first that needs four bytes; the limit below ends the
    // range at U+10FFFF.
    if (lead == 0xF0) lowest_ = 0x90;
    if (lead == 0xF4) highest_ = 0x8F;
  } else {
    return false;
  }
  return true;
}

bool Utf8Sequence::go_on(unsigned char byte) {
  if (byte < lowest_ || byte > highest_) return false;
  code_point_ = code_point_ << 6 | (byte & 0x3Fu);
  // The narrowed range holds for the first continuation byte only, so it is widened again after
  // each accepted byte.
  lowest_ = 0x80;
  highest_ = 0xBF;
  --needed_;
  return true;
}

std::u32string Utf8Decoder::take(unsigned char byte) {
  std::u32string completed;
  if (sequence_.is_open()) {
    if (sequence_.go_on(byte)) {
      if (!sequence_.is_open()) completed += sequence_.code_point();
      return completed;
    }
    // The broken sequence is reported, then the same byte is tried as a new start, so one call can
    // return two characters: 'A' after a lone 0xE2 gives U+FFFD and 'A'.
    completed += replacement_character;
  }
  if (!sequence_.start(byte)) {
    completed += replacement_character;
  } else if (!sequence_.is_open()) {
    completed += sequence_.code_point();
  }
  return completed;
}

}  // namespace korvanix
