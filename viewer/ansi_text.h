#pragma once
// A code page 437 ANSI text cut into what a caller's terminal acts on: glyph bytes, line ends and
// control sequences. The terminal preview and the web page both read a file through it, so they
// show the same text. The text is read through a window of bounded size, so a file of any length
// costs no more memory than the window.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace korvanix {

// A control sequence longer than the reader's window comes as control_sequence_part pieces (its
// first bytes) and a last control_sequence piece; a shorter one as one control_sequence piece.
enum class AnsiPieceKind { glyph, line_end, control_sequence, control_sequence_part };

// One piece of the text; `bytes` points into the reader's window and stays valid until the next
// piece is read: one byte for a glyph, the sequence (ESC "[" ... final byte) or its part for a
// control sequence, the CR, LF or CR LF for a line end.
struct AnsiPiece {
  AnsiPieceKind kind;
  std::string_view bytes;
  bool operator==(const AnsiPiece&) const = default;
};

// Where a reader takes the text from: reads up to `size` bytes of it from `offset` on into
// `into` and gives how many it read, 0 at the end of the text. A failure is the source's to
// report, as a RunTimeError naming its file.
using ByteSource = std::function<std::size_t(char* into, std::size_t size, std::uint64_t offset)>;

inline constexpr std::size_t ansi_window_size = 64 * 1024;

// The pieces of a source's text in turn, up to its first 0x1A (no byte after it is read), so a
// SAUCE record after the end-of-file mark is left out. A control sequence is ESC "[", parameter
// bytes 0x30-0x3F, intermediate bytes 0x20-0x2F and a final byte 0x40-0x7E; an ESC that starts no
// complete sequence is a glyph. CR LF, a lone CR and a lone LF each end a line. A last line that
// shows a glyph gets a line end with no bytes, so what follows starts in column 1. The pieces do
// not depend on the window's size; a sequence that does not fit in the window is told from an
// ESC that starts none by reading on in the source, and then read again in parts.
class AnsiPieces {
 public:
  // Reads `source` from its start through a window of `window_size` bytes, 2 at least.
  explicit AnsiPieces(ByteSource source, std::size_t window_size = ansi_window_size);
  ~AnsiPieces();
  AnsiPieces(const AnsiPieces&) = delete;
  AnsiPieces& operator=(const AnsiPieces&) = delete;

  // The next piece; nullopt after the last.
  std::optional<AnsiPiece> next();

 private:
  std::string_view window() const { return {buffer_.get() + begin_, end_ - begin_}; }
  void fill();
  AnsiPiece start_of_long_sequence();
  AnsiPiece next_sequence_part();
  AnsiPiece take(AnsiPiece piece);

  ByteSource source_;
  std::size_t capacity_;
  std::unique_ptr<char[]> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::uint64_t read_offset_ = 0;  // where in the source the next read starts
  bool source_ended_ = false;
  std::uint64_t sequence_left_ = 0;  // bytes still to give of a sequence given in parts
  bool line_shows_something_ = false;
};

}  // namespace korvanix
