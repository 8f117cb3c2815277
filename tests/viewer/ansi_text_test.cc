#include "ansi_text.h"

#include <gtest/gtest.h>

#include "shown_in_memory.h"

namespace korvanix {
namespace {

using enum AnsiPieceKind;
using testing::memory_source;

struct Piece {
  AnsiPieceKind kind;
  std::string bytes;
  bool operator==(const Piece&) const = default;
};

void PrintTo(const Piece& piece, std::ostream* out) {
  *out << static_cast<int>(piece.kind) << ':' << ::testing::PrintToString(piece.bytes);
}

std::vector<Piece> pieces_of(ByteSource source, std::size_t window_size) {
  std::vector<Piece> pieces;
  AnsiPieces reader(std::move(source), window_size);
  while (const std::optional<AnsiPiece> piece = reader.next()) {
    pieces.push_back({piece->kind, std::string(piece->bytes)});
  }
  return pieces;
}

// The pieces with each sequence that came in parts joined into one.
std::vector<Piece> joined(const std::vector<Piece>& pieces) {
  std::vector<Piece> whole;
  bool in_parts = false;
  for (const Piece& piece : pieces) {
    if (in_parts) {
      whole.back().bytes += piece.bytes;
    } else {
      whole.push_back(piece);
    }
    in_parts = piece.kind == control_sequence_part;
    if (in_parts || piece.kind == control_sequence) whole.back().kind = control_sequence;
  }
  return whole;
}

const std::string long_parameters(70000, '1');

TEST(AnsiPieces, CutsTheTextIntoGlyphsLineEndsAndSequences) {
  const struct {
    std::string text;
    std::vector<Piece> pieces;
  } cases[] = {
      {"", {}},
      {"a\r\nb\rc\nd", {{glyph, "a"}, {line_end, "\r\n"}, {glyph, "b"}, {line_end, "\r"},
                        {glyph, "c"}, {line_end, "\n"}, {glyph, "d"}, {line_end, ""}}},
      {"\r\r\n\n\r", {{line_end, "\r"}, {line_end, "\r\n"}, {line_end, "\n"}, {line_end, "\r"}}},
      {"\x1B[1;31mA\x1B[?7h\x1B[2 q", {{control_sequence, "\x1B[1;31m"}, {glyph, "A"},
                                       {control_sequence, "\x1B[?7h"},
                                       {control_sequence, "\x1B[2 q"}, {line_end, ""}}},
      // After a glyph, a line that holds only sequences still ends.
      {"x\x1B[0m", {{glyph, "x"}, {control_sequence, "\x1B[0m"}, {line_end, ""}}},
      {"\x1B[0m", {{control_sequence, "\x1B[0m"}}},
      {"\x1B[3\x01m\x1B", {{glyph, "\x1B"}, {glyph, "["}, {glyph, "3"}, {glyph, "\x01"},
                           {glyph, "m"}, {glyph, "\x1B"}, {line_end, ""}}},
      {"\x1B[1 2m", {{glyph, "\x1B"}, {glyph, "["}, {glyph, "1"}, {glyph, " "}, {glyph, "2"},
                     {glyph, "m"}, {line_end, ""}}},
      {"ab\x1A\x1B[31mcd", {{glyph, "a"}, {glyph, "b"}, {line_end, ""}}},
      {"\x1A" "ab", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pieces_of(memory_source(c.text), ansi_window_size), c.pieces)
        << ::testing::PrintToString(c.text);
  }
}

// A sequence that does not fit in the window comes in parts; an ESC "[" whose bytes run on
// longer than the window but end in no final byte is a glyph, and the bytes after it are read as
// they come.
TEST(AnsiPieces, GivesASequenceLongerThanTheWindowInParts) {
  EXPECT_EQ(pieces_of(memory_source("ab\x1B[1;2;3;4;5;6mX"), 8),
            (std::vector<Piece>{{glyph, "a"}, {glyph, "b"}, {control_sequence_part, "\x1B[1;2;3;"},
                                {control_sequence, "4;5;6m"}, {glyph, "X"}, {line_end, ""}}));
  EXPECT_EQ(pieces_of(memory_source("\x1B[12345\r\n"), 4),
            (std::vector<Piece>{{glyph, "\x1B"}, {glyph, "["}, {glyph, "1"}, {glyph, "2"},
                                {glyph, "3"}, {glyph, "4"}, {glyph, "5"}, {line_end, "\r\n"}}));
  const std::string sequence = "\x1B[" + long_parameters + "m";
  const std::vector<Piece> pieces = pieces_of(memory_source(sequence + "X"), ansi_window_size);
  ASSERT_EQ(pieces.size(), 4U);
  EXPECT_EQ(pieces[0], (Piece{control_sequence_part, sequence.substr(0, ansi_window_size)}));
  EXPECT_EQ(pieces[1], (Piece{control_sequence, sequence.substr(ansi_window_size)}));
  EXPECT_EQ(pieces[2], (Piece{glyph, "X"}));
}

// The pieces do not depend on the window's size, nor on how much each read of the source gives.
TEST(AnsiPieces, GivesTheSamePiecesThroughAWindowOfAnySize) {
  const std::string texts[] = {
      "\x1B[2J\x1B[1;1H\x1B[44;1;33mTOP\x1B[0m\r\n\x1B[3;20Hx\x1B[s\r\r\n\n\x1B[u<\x1B",
      "\r\n\r\n\r\r\r\n\x1B[\x1B[1\x1B[1;\x1B[1;2\x1B[1;2 \x1B[1;2 m\x1B[?25l\x1B\x1B[",
      "tail\x1B[31",
      "cut\x1B[3\x1A\x1B[31mhidden",
      "\x1B[" + std::string(40, '7') + ";" + std::string(40, '3') + "m!\x1B[" + std::string(40, '9') +
          "\r\n",
      "\x1B[" + long_parameters + "H.\x1B[" + long_parameters + "\x1A",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(::testing::PrintToString(text.substr(0, 60)));
    const std::vector<Piece> whole = pieces_of(memory_source(text), text.size() + 1);
    for (const std::size_t window : {2, 3, 4, 5, 7, 16, 41, 43, 64, 1000, 65536}) {
      EXPECT_EQ(joined(pieces_of(memory_source(text), window)), whole) << "window " << window;
    }
    const ByteSource one_byte_a_read = [&text](char* into, std::size_t, std::uint64_t offset) {
      return memory_source(text)(into, 1, offset);
    };
    EXPECT_EQ(joined(pieces_of(one_byte_a_read, 5)), whole) << "one byte a read";
  }
}

TEST(AnsiPieces, ReadsNothingAfterTheEndOfFileMark) {
  const std::string text = "ab\x1A" + std::string(1000, 'x');
  std::uint64_t read_up_to = 0;
  const ByteSource source = [&](char* into, std::size_t size, std::uint64_t offset) {
    const std::size_t count = memory_source(text)(into, size, offset);
    read_up_to = std::max(read_up_to, offset + count);
    return count;
  };
  EXPECT_EQ(pieces_of(source, 4), (std::vector<Piece>{{glyph, "a"}, {glyph, "b"}, {line_end, ""}}));
  EXPECT_EQ(read_up_to, 4U);
}

}  // namespace
}  // namespace korvanix
