#include "ansi_screen.h"

#include <algorithm>
#include <optional>

#include "ansi_text.h"

namespace korvanix {
namespace {

constexpr int largest_number = 1000;  // above any row, column or count, so digits never overflow

// The numbers of a sequence's parameters, a missing one as nullopt; empty when the parameters
// hold anything but digits and ";".
std::vector<std::optional<int>> sequence_numbers(std::string_view parameters) {
  std::vector<std::optional<int>> numbers(1);
  for (const char byte : parameters) {
    if (byte == ';') {
      numbers.emplace_back();
    } else if (byte >= '0' && byte <= '9') {
      numbers.back() = std::min(numbers.back().value_or(0) * 10 + (byte - '0'), largest_number);
    } else {
      return {};
    }
  }
  return numbers;
}

// The number at `position`, or `missing` when it is not there; 0 counts as 1 where `missing` is 1.
int number_at(const std::vector<std::optional<int>>& numbers, std::size_t position, int missing) {
  const int number = position < numbers.size() ? numbers[position].value_or(missing) : missing;
  return missing == 1 ? std::max(number, 1) : number;
}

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

}  // namespace

void AnsiTerminal::show(std::string_view cp437_bytes) {
  AnsiPieces pieces(cp437_bytes);
  while (const std::optional<AnsiPiece> piece = pieces.next()) {
    if (piece->kind == AnsiPieceKind::control_sequence) {
      act_on_sequence(piece->bytes);
    } else {
      // A line end that the file does not hold (after its last line) has no bytes and does
      // nothing: the board sends the next file right after the last byte of this one.
      for (const char byte : piece->bytes) act_on_byte(byte);
    }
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

void AnsiTerminal::act_on_sequence(std::string_view sequence) {
  const std::string_view parameters = sequence_parameters(sequence);
  // An intermediate byte makes it a sequence that a DOS terminal does not know.
  if (sequence.size() != parameters.size() + 3) return;
  const std::vector<std::optional<int>> numbers = sequence_numbers(parameters);
  if (numbers.empty()) return;
  const int count = number_at(numbers, 0, 1);
  const CellStyle fill = cell_style(style_);
  switch (sequence_final_byte(sequence)) {
    case 'H':
    case 'f':
      screen_.move_to(count, number_at(numbers, 1, 1));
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
      if (const auto range = erase_range(number_at(numbers, 0, 0))) {
        screen_.erase_in_display(*range, fill);
      }
      return;
    case 'K':
      if (const auto range = erase_range(number_at(numbers, 0, 0))) {
        screen_.erase_in_line(*range, fill);
      }
      return;
    case 'm':
      style_ = apply_colour_sequence(style_, parameters);
      return;
    default:
      return;
  }
}

CallerScreen show_on_caller_screen(const std::vector<std::string>& contents) {
  AnsiTerminal terminal;
  for (const std::string& content : contents) terminal.show(content);
  return terminal.screen();
}

}  // namespace korvanix
