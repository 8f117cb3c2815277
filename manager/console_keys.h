#pragma once
// Key presses of the Windows console as the manager's Keys: the console's virtual-key code and
// the character it gives, turned into what the Linux terminal gives for the same key.

#include <cstdint>

#include "keys.h"

namespace korvanix {

// The Key for one key press: its character (UTF-16; 0 for a key without one) when it has one,
// otherwise the PC scan code of F1 to F12, the cursor keys, Home, End, Page Up, Page Down, Insert
// and Delete. A key with neither (Shift or Ctrl alone, the Windows key) gives a Key with an empty
// code, which the caller skips. A character that code page 437 lacks comes as "?".
Key console_key(std::uint16_t virtual_key, char16_t character);

}  // namespace korvanix
