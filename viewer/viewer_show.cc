#include "viewer_show.h"

#include <utility>

#include "grid_text.h"
#include "html_page.h"

namespace korvanix {
namespace {

// The page's title: the names as given, one blank between them.
std::string page_title(const std::vector<std::string>& names) {
  std::string title;
  for (const std::string& name : names) title += (title.empty() ? "" : " ") + name;
  return title;
}

}  // namespace

ViewerShow::ViewerShow(const ViewerCommandLine& command_line, TextSink write)
    : output_(command_line.output),
      rows_(command_line.rows),
      blink_shown_(command_line.blink_shown),
      write_(std::move(write)),
      terminal_(scroll_back()) {
  if (output_ == ViewerOutput::html) pending_ = html_page_start(page_title(command_line.files));
}

RowSink ViewerShow::scroll_back() {
  if (output_ == ViewerOutput::raw || rows_ == ViewerRows::screen) return {};
  return [this](const ScreenRow& row) { append_row(row); };
}

void ViewerShow::show(AnsiPieces& pieces) {
  if (output_ != ViewerOutput::raw) {
    terminal_.show(pieces);
    return;
  }
  while (const std::optional<AnsiPiece> piece = pieces.next()) {
    raw_preview_.append(pending_, *piece);
    write_when_full();
  }
}

void ViewerShow::finish() {
  if (output_ == ViewerOutput::raw) {
    raw_preview_.finish(pending_);
  } else {
    const CallerScreen& screen = terminal_.screen();
    const ScreenRows rows = screen.rows();
    const int shown = rows_ == ViewerRows::screen ? caller_screen_rows : screen.drawn_rows();
    for (int row = 0; row < shown; ++row) append_row(rows[static_cast<std::size_t>(row)]);
    if (output_ == ViewerOutput::html) pending_ += html_page_end;
  }
  if (!pending_.empty()) write_(pending_);
  pending_.clear();
}

void ViewerShow::append_row(const ScreenRow& row) {
  switch (output_) {
    case ViewerOutput::text:
      append_plain_row(pending_, row);
      break;
    case ViewerOutput::html:
      append_html_row(pending_, row, blink_shown_);
      break;
    default:
      append_terminal_row(pending_, row, blink_shown_);
  }
  write_when_full();
}

void ViewerShow::write_when_full() {
  if (pending_.size() < output_buffer_size) return;
  write_(pending_);
  pending_.clear();
}

}  // namespace korvanix
