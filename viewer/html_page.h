#pragma once
// The web page of a caller's screen: one self-contained HTML5 page (UTF-8, no script, no outside
// file) that shows the rows of a CallerScreen, for the board's web site. The page is
// html_page_start, a row of its <pre> for each row shown, then html_page_end, so the rows can be
// written as they come.

#include <string>
#include <string_view>

#include "caller_screen.h"
#include "text_style.h"

namespace korvanix {

// The head of the page titled `title` (code page 437, as the rows are), with its style sheet,
// up to the start of the <pre> that shows the rows on a black background. Blink is a CSS
// animation, off for a reader who asks for reduced motion (prefers-reduced-motion).
std::string html_page_start(std::string_view title);

// Appends `row` to `page` as a row of the <pre>: its glyphs up to its shown_length, then a line
// end, with "&", "<" and ">" escaped. Each run of cells of equal shown colours is one <span>
// whose classes are fN (foreground, N 0-15, light grey left out), bN (background, black left
// out) and "blink"; a blank joins the run before it when their backgrounds agree, and a run in
// light grey on black that does not blink needs no span.
void append_html_row(std::string& page, const ScreenRow& row, BlinkShown blink_shown);

// The end of the <pre> and of the page.
inline constexpr std::string_view html_page_end = "</pre>\n</body>\n</html>\n";

}  // namespace korvanix
