#pragma once
// Key codes of curses as the manager's Keys: the codes above the bytes that getch gives for the
// keys without a character, turned into what the Windows console gives for the same key.

#include "keys.h"

namespace korvanix {

// The Key for a curses key code: the PC scan code of F1 to F12, the cursor keys, Home, End, Page
// Up, Page Down, Insert and Delete; the keypad's Backspace and Enter as those keys. Any other code
// (a byte, a resized window, a key the manager has no use for) gives a Key with an empty code,
// which the caller skips.
Key curses_key(int code);

}  // namespace korvanix
