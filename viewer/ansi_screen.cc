#include "ansi_screen.h"

#include <algorithm>

namespace korvanix {
namespace {

constexpr int largest_number = 1000;  // above any row, column or count, so digits never overflow

std::optional<EraseRange> erase_range(int parameter) {
  switch (parameter) {
    case 0:
      return EraseRange::to_end;
    case 1:
      return EraseRange::from_start;
    case 2:
      return EraseRange::all;
    default:
      return std::nullopt;
  }
}

bool in_range(char byte, unsigned char low, unsigned char high) {
  const auto value = static_cast<unsigned char>(byte);
  return value >= low && value <= high;
}

}  // namespace

void ControlSequence::take(std::string_view bytes) {
  for (const char byte : bytes) {
    if (taken_ < 2) {  // the ESC "[" that every sequence starts with
      ++taken_;
    } else if (!intermediate_ && in_range(byte, 0x30, 0x3F)) {
      take_parameter(byte);
    } else if (in_range(byte, 0x20, 0x2F)) {
      intermediate_ = true;
    } else {
      final_byte_ = byte;
    }
  }
}

void ControlSequence::take_parameter(char byte) {
  colours_.take(byte);
  if (byte == ';') {
    number_position_ = std::min(number_position_ + 1, numbers_.size());
  } else if (byte < '0' || byte > '9') {
    numbers_only_ = false;
  } else if (number_position_ < numbers_.size()) {
    std::optional<int>& number = numbers_[number_position_];
    number = std::min(number.value_or(0) * 10 + (byte - '0'), largest_number);
  }
}

int ControlSequence::number_at(std::size_t position, int missing) const {
  const int number = numbers_[position].value_or(missing);
  return missing == 1 ? std::max(number, 1) : number;
}

void AnsiTerminal::show(AnsiPieces& pieces) {
  while (const std::optional<AnsiPiece> piece = pieces.next()) act_on(*piece);
}

void AnsiTerminal::act_on(const AnsiPiece& piece) {
  switch (piece.kind) {
    case AnsiPieceKind::control_sequence_part:
    case AnsiPieceKind::control_sequence:
      if (!sequence_) sequence_.emplace(style_);
      sequence_->take(piece.bytes);
      if (piece.kind == AnsiPieceKind::control_sequence) {
        act_on_sequence(*sequence_);
        sequence_.reset();
      }
      return;
    default:
      // A line end that the file does not hold (after its last line) has no bytes and does
      // nothing: the board sends the next file right after the last byte of this one.
      for (const char byte : piece.bytes) act_on_byte(byte);
  }
}

void AnsiTerminal::act_on_byte(char byte) {
  switch (byte) {
    case '\r':
      screen_.carriage_return();
      return;
    case '\n':
      screen_.line_feed(cell_style(style_));
      return;
    case '\b':
      screen_.backspace();
      return;
    case '\t':
      screen_.tab();
      return;
    default:
      screen_.write(byte, cell_style(style_));
  }
}

void AnsiTerminal::act_on_sequence(const ControlSequence& sequence) {
  if (!sequence.known_form()) return;
  const int count = sequence.number_at(0, 1);
  const CellStyle fill = cell_style(style_);
  switch (sequence.final_byte()) {
    case 'H':
    case 'f':
      screen_.move_to(count, sequence.number_at(1, 1));
      return;
    case 'A':
      screen_.move_up(count);
      return;
    case 'B':
      screen_.move_down(count);
      return;
    case 'C':
      screen_.move_right(count);
      return;
    case 'D':
      screen_.move_left(count);
      return;
    case 's':
      screen_.save_cursor();
      return;
    case 'u':
      screen_.restore_cursor();
      return;
    case 'J':
      if (const auto range = erase_range(sequence.number_at(0, 0))) {
        screen_.erase_in_display(*range, fill);
      }
      return;
    case 'K':
      if (const auto range = erase_range(sequence.number_at(0, 0))) {
        screen_.erase_in_line(*range, fill);
      }
      return;
    case 'm':
      style_ = sequence.colours();
      return;
    default:
      return;
  }
}

}  // namespace korvanix
