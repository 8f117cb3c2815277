#include "ansi_text.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "text/text_lines.h"

namespace korvanix {
namespace {

constexpr char escape = '\x1B';
constexpr std::size_t runs_on = std::string_view::npos;

bool in_range(char byte, unsigned char low, unsigned char high) {
  const auto value = static_cast<unsigned char>(byte);
  return value >= low && value <= high;
}

// The bytes of a control sequence after its ESC "[", taken one at a time while it is open.
class SequenceScan {
 public:
  enum class State { parameters, intermediates, ended, broken };

  void take(char byte) {
    if (state_ == State::parameters && in_range(byte, 0x30, 0x3F)) return;
    if (in_range(byte, 0x20, 0x2F)) {
      state_ = State::intermediates;
      return;
    }
    state_ = in_range(byte, 0x40, 0x7E) ? State::ended : State::broken;
  }
  State state() const { return state_; }
  bool open() const { return state_ == State::parameters || state_ == State::intermediates; }

 private:
  State state_ = State::parameters;
};

// The length of the control sequence at the start of `text`: 0 when none starts there, runs_on
// when `text` ends before the sequence does.
std::size_t control_sequence_length(std::string_view text) {
  if (text[0] != escape) return 0;
  if (text.size() == 1) return runs_on;
  if (text[1] != '[') return 0;
  SequenceScan scan;
  for (std::size_t i = 2; i < text.size(); ++i) {
    scan.take(text[i]);
    if (scan.state() == SequenceScan::State::ended) return i + 1;
    if (!scan.open()) return 0;
  }
  return runs_on;
}

// The piece at the start of `rest` (not empty); nullopt when the bytes after `rest` could still
// change it (a CR that may start a CR LF, a sequence that runs on), unless `text_ends` says that
// none follow.
std::optional<AnsiPiece> piece_at(std::string_view rest, bool text_ends) {
  if (rest[0] == '\r' || rest[0] == '\n') {
    if (rest == "\r" && !text_ends) return std::nullopt;
    return AnsiPiece{AnsiPieceKind::line_end, rest.substr(0, rest.starts_with("\r\n") ? 2 : 1)};
  }
  const std::size_t length = control_sequence_length(rest);
  if (length == runs_on && !text_ends) return std::nullopt;
  if (length != runs_on && length > 0) {
    return AnsiPiece{AnsiPieceKind::control_sequence, rest.substr(0, length)};
  }
  return AnsiPiece{AnsiPieceKind::glyph, rest.substr(0, 1)};
}

}  // namespace

AnsiPieces::AnsiPieces(ByteSource source, std::size_t window_size)
    : source_(std::move(source)),
      capacity_(std::max<std::size_t>(window_size, 2)),
      buffer_(std::make_unique_for_overwrite<char[]>(capacity_)) {}

AnsiPieces::~AnsiPieces() = default;

std::optional<AnsiPiece> AnsiPieces::next() {
  if (sequence_left_ > 0) return next_sequence_part();
  for (;;) {
    const std::string_view rest = window();
    if (rest.empty() && source_ended_) {
      if (!line_shows_something_) return std::nullopt;
      line_shows_something_ = false;
      return AnsiPiece{AnsiPieceKind::line_end, {}};
    }
    if (!rest.empty()) {
      if (const std::optional<AnsiPiece> piece = piece_at(rest, source_ended_)) return take(*piece);
      if (rest.size() == capacity_) return take(start_of_long_sequence());
    }
    fill();
  }
}

// Keeps the bytes not yet given at the window's start and reads on behind them, up to the first
// 0x1A.
void AnsiPieces::fill() {
  std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
  end_ -= begin_;
  begin_ = 0;
  const std::size_t count = source_(buffer_.get() + end_, capacity_ - end_, read_offset_);
  read_offset_ += count;
  const std::size_t mark = std::string_view(buffer_.get() + end_, count).find(end_of_file_mark);
  end_ += std::min(count, mark);
  source_ended_ = count == 0 || mark != std::string_view::npos;
}

// The window is full of a control sequence that has not ended. Reading on in the source, without
// moving the window, tells whether it ends; if it does, it is given in parts, and otherwise its
// ESC is a glyph and the bytes after it are read as they come.
AnsiPiece AnsiPieces::start_of_long_sequence() {
  const std::string_view rest = window();
  SequenceScan scan;
  for (const char byte : rest.substr(2)) scan.take(byte);
  std::uint64_t length = rest.size();
  std::vector<char> ahead(capacity_);
  for (std::uint64_t offset = read_offset_; scan.open();) {
    const std::size_t count = source_(ahead.data(), ahead.size(), offset);
    if (count == 0) break;
    for (std::size_t i = 0; i < count && scan.open(); ++i, ++length) scan.take(ahead[i]);
    offset += count;
  }
  if (scan.state() != SequenceScan::State::ended) {
    return AnsiPiece{AnsiPieceKind::glyph, rest.substr(0, 1)};
  }
  sequence_left_ = length - rest.size();
  return AnsiPiece{AnsiPieceKind::control_sequence_part, rest};
}

AnsiPiece AnsiPieces::next_sequence_part() {
  if (begin_ == end_ && !source_ended_) fill();
  const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(sequence_left_, end_ - begin_));
  // A source that ends before the sequence does (a file cut while it is read) ends it there.
  sequence_left_ = size == 0 ? 0 : sequence_left_ - size;
  const auto kind = sequence_left_ > 0 ? AnsiPieceKind::control_sequence_part
                                       : AnsiPieceKind::control_sequence;
  return take({kind, window().substr(0, size)});
}

AnsiPiece AnsiPieces::take(AnsiPiece piece) {
  begin_ += piece.bytes.size();
  line_shows_something_ = piece.kind == AnsiPieceKind::glyph ||
                          (line_shows_something_ && piece.kind != AnsiPieceKind::line_end);
  return piece;
}

}  // namespace korvanix
