#include "curses_keys.h"

#include <curses.h>

namespace korvanix {

Key curses_key(int code) {
  if (code >= KEY_F(1) && code <= KEY_F(10)) {
    return scan_code_key(static_cast<unsigned char>(scan_code::f1 + (code - KEY_F(1))));
  }
  switch (code) {
    case KEY_F(11): return scan_code_key(scan_code::f11);
    case KEY_F(12): return scan_code_key(scan_code::f12);
    case KEY_UP: return scan_code_key(scan_code::up);
    case KEY_DOWN: return scan_code_key(scan_code::down);
    case KEY_LEFT: return scan_code_key(scan_code::left);
    case KEY_RIGHT: return scan_code_key(scan_code::right);
    case KEY_HOME: return scan_code_key(scan_code::home);
    case KEY_END: return scan_code_key(scan_code::end);
    case KEY_PPAGE: return scan_code_key(scan_code::page_up);
    case KEY_NPAGE: return scan_code_key(scan_code::page_down);
    case KEY_IC: return scan_code_key(scan_code::insert);
    case KEY_DC: return scan_code_key(scan_code::del);
    case KEY_BACKSPACE: return backspace_key();
    case KEY_ENTER: return enter_key();
    default: return {};
  }
}

}  // namespace korvanix
