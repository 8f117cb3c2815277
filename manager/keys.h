#pragma once
// Keys as the manager sees them, and where they come from: the terminal, or a test's script.

#include <string>

#include "text/cp437.h"

namespace korvanix {

// PC scan codes of the keys without a character of their own.
namespace scan_code {
inline constexpr unsigned char f1 = 0x3B;  // F2 to F10 follow: 0x3C ... 0x44
inline constexpr unsigned char f11 = 0x85;
inline constexpr unsigned char f12 = 0x86;
inline constexpr unsigned char home = 0x47;
inline constexpr unsigned char up = 0x48;
inline constexpr unsigned char page_up = 0x49;
inline constexpr unsigned char left = 0x4B;
inline constexpr unsigned char right = 0x4D;
inline constexpr unsigned char end = 0x4F;
inline constexpr unsigned char down = 0x50;
inline constexpr unsigned char page_down = 0x51;
inline constexpr unsigned char insert = 0x52;
inline constexpr unsigned char del = 0x53;
}  // namespace scan_code

// What the line input does with a key: a character is typed, Enter ends the line, Backspace
// takes the last character back, anything else is ignored there.
enum class KeyKind { character, enter, backspace, other };

// One key press. `code` is what `last_key` takes: one code page 437 byte, or for a key without a
// character a zero byte and the scan code.
struct Key {
  KeyKind kind = KeyKind::other;
  std::string code;

  bool operator==(const Key&) const = default;
};

inline Key character_key(char byte) { return {KeyKind::character, std::string(1, byte)}; }
inline Key enter_key() { return {KeyKind::enter, "\r"}; }
inline Key backspace_key() { return {KeyKind::backspace, "\b"}; }
inline Key control_key(char byte) { return {KeyKind::other, std::string(1, byte)}; }
inline Key scan_code_key(unsigned char scan) {
  return {KeyKind::other, std::string{'\0', static_cast<char>(scan)}};
}

// The Key of a character that a keyboard gives: CR and LF are Enter, BS and DEL Backspace,
// another control character a key without a character of its own, and any other character the
// byte it becomes in the files (text_byte_of), "?" where it may not stand there.
inline Key typed_character_key(char32_t character) {
  if (character == U'\r' || character == U'\n') return enter_key();
  if (character == 0x08 || character == 0x7F) return backspace_key();
  if (character < 0x20) return control_key(static_cast<char>(character));
  return character_key(text_byte_of(character));
}

// The keyboard, and the terminal it belongs to. next_key shows the screen as it stands and waits
// for one key; show only shows it.
class KeySource {
 public:
  virtual ~KeySource() = default;
  virtual Key next_key() = 0;
  virtual void show() = 0;
};

}  // namespace korvanix
