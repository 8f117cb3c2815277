#pragma once
// The cells that an output of a caller's screen shows, read back from it, checked against the
// rows it was made from: every cell's glyph and shown colours (a blank's background only), and
// past a row's end nothing but blanks on black.

#include <vector>

#include "caller_screen.h"
#include "fuzz_check.h"
#include "grid_text.h"
#include "text/cp437.h"
#include "text_style.h"

struct ShownCell {
  char32_t glyph;
  korvanix::ShownColours colours;
};

using ShownCells = std::vector<std::vector<ShownCell>>;

inline void check_shown_cells(const korvanix::ScreenRows& rows, const ShownCells& shown,
                              korvanix::BlinkShown blink_shown) {
  FUZZ_CHECK(shown.size() == rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    FUZZ_CHECK(shown[r].size() <= rows[r].size());
    for (std::size_t column = 0; column < rows[r].size(); ++column) {
      const korvanix::Cell& cell = rows[r][column];
      const korvanix::ShownColours colours = korvanix::shown_colours(cell.style, blink_shown);
      if (column >= shown[r].size()) {
        FUZZ_CHECK(korvanix::is_blank_glyph(cell.byte) && colours.background == korvanix::black);
        continue;
      }
      FUZZ_CHECK(shown[r][column].glyph ==
                 korvanix::cp437_to_unicode(static_cast<unsigned char>(cell.byte)));
      FUZZ_CHECK(shown[r][column].colours.background == colours.background);
      if (!korvanix::is_blank_glyph(cell.byte)) FUZZ_CHECK(shown[r][column].colours == colours);
    }
  }
}
