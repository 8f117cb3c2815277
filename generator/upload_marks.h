#pragma once
// The bytes of an upload log that its scan looks at, marked 64 at a time: the line ends and the
// end-of-file mark, and where the pairs "up" and "f:" start, those of the markers " up " and
// "conf:" that a log's other text holds least (a typical line has one of each; the scan checks
// the rest of the marker at each). One implementation per instruction set, chosen at start-up:
// SSE2 on every x86-64 processor and AVX2 where it has that, NEON on 64-bit ARM, and everywhere
// a plain loop, which the others are tested against.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace korvanix {

inline constexpr std::size_t marked_chunk_size = 64;

// The marks of 64 bytes of a log, bit i for byte i.
struct UploadMarks {
  std::uint64_t stops = 0;  // CR, LF and 0x1A
  std::uint64_t ups = 0;    // a "u" followed by a "p"
  std::uint64_t confs = 0;  // an "f" followed by a ":"
  bool operator==(const UploadMarks&) const = default;
};

// Marks the `size` bytes from `bytes` and those after them up to a multiple of 64, 64 bytes to an
// element of `marks`, which has room for them all; reads up to 64 bytes past bytes + size.
using MarkUploadBytes = void (*)(const char* bytes, std::size_t size, UploadMarks* marks);

struct UploadMarker {
  std::string_view instruction_set;
  MarkUploadBytes mark;
};

// Every implementation this processor can run, the plain loop first and the fastest last.
std::span<const UploadMarker> runnable_upload_markers();

// The fastest of them, chosen once.
MarkUploadBytes fastest_upload_marker();

// The implementations, each defined where the build has it (upload_marks_*.cc).
namespace upload_marks {
void mark_portable(const char* bytes, std::size_t size, UploadMarks* marks);
void mark_sse2(const char* bytes, std::size_t size, UploadMarks* marks);
void mark_avx2(const char* bytes, std::size_t size, UploadMarks* marks);
void mark_neon(const char* bytes, std::size_t size, UploadMarks* marks);
}  // namespace upload_marks

}  // namespace korvanix
