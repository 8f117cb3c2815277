#pragma once
// The web page of a caller's screen: one self-contained HTML5 page (UTF-8, no script, no outside
// file) that shows the rows of a CallerScreen, for the board's web site.

#include <string>
#include <string_view>

#include "caller_screen.h"
#include "text_style.h"

namespace korvanix {

// The page of `rows`, titled `title` (code page 437, as the rows are): every row's glyphs up to
// its shown_length in a <pre> on a black background, a line end after each, with "&", "<" and
// ">" escaped. Each run of cells of equal shown colours in a row is one <span> whose classes are
// fN (foreground, N 0-15, light grey left out), bN (background, black left out) and "blink"; a
// blank joins the run before it when their backgrounds agree, and a run in light grey on black
// that does not blink needs no span. Blink is a CSS animation, off for a reader who asks for
// reduced motion (prefers-reduced-motion).
std::string render_html(std::string_view title, const ScreenRows& rows, BlinkShown blink_shown);

}  // namespace korvanix
