#include "console_keys.h"

namespace korvanix {

namespace {

// The console's virtual-key codes of the keys without a character.
namespace virtual_key {
constexpr std::uint16_t page_up = 0x21;
constexpr std::uint16_t page_down = 0x22;
constexpr std::uint16_t end = 0x23;
constexpr std::uint16_t home = 0x24;
constexpr std::uint16_t left = 0x25;
constexpr std::uint16_t up = 0x26;
constexpr std::uint16_t right = 0x27;
constexpr std::uint16_t down = 0x28;
constexpr std::uint16_t insert = 0x2D;
constexpr std::uint16_t del = 0x2E;
constexpr std::uint16_t f1 = 0x70;  // F2 to F12 follow: 0x71 ... 0x7B
constexpr std::uint16_t f10 = 0x79;
constexpr std::uint16_t f11 = 0x7A;
constexpr std::uint16_t f12 = 0x7B;
}  // namespace virtual_key

Key key_without_character(std::uint16_t code) {
  if (code >= virtual_key::f1 && code <= virtual_key::f10) {
    return scan_code_key(static_cast<unsigned char>(scan_code::f1 + (code - virtual_key::f1)));
  }
  switch (code) {
    case virtual_key::f11: return scan_code_key(scan_code::f11);
    case virtual_key::f12: return scan_code_key(scan_code::f12);
    case virtual_key::up: return scan_code_key(scan_code::up);
    case virtual_key::down: return scan_code_key(scan_code::down);
    case virtual_key::left: return scan_code_key(scan_code::left);
    case virtual_key::right: return scan_code_key(scan_code::right);
    case virtual_key::home: return scan_code_key(scan_code::home);
    case virtual_key::end: return scan_code_key(scan_code::end);
    case virtual_key::page_up: return scan_code_key(scan_code::page_up);
    case virtual_key::page_down: return scan_code_key(scan_code::page_down);
    case virtual_key::insert: return scan_code_key(scan_code::insert);
    case virtual_key::del: return scan_code_key(scan_code::del);
    default: return {};
  }
}

}  // namespace

Key console_key(std::uint16_t virtual_key, char16_t character) {
  if (character == 0) return key_without_character(virtual_key);
  // A character beyond the first plane comes as two surrogates, one key press: the first gives the
  // "?" that code page 437 lacking it gives, the second nothing.
  if (character >= 0xDC00 && character <= 0xDFFF) return {};
  return typed_character_key(character);
}

}  // namespace korvanix
