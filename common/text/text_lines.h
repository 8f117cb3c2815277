#pragma once
// What a line of a text file is, for the readers and the writers of both programs: a line ends at
// CR LF, LF or CR when read and with CR LF when written, the last line may lack one, and a byte
// 0x1A ends the file. Pure: the readers of files are files/line_reader.h and
// files/file_reading.h.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace korvanix {

// The line end that every line written gets.
inline constexpr std::string_view line_end = "\r\n";

// The byte that ends a text file when read; none is written.
inline constexpr char end_of_file_mark = '\x1A';

// The longest line a reader gives; what it does with a longer one is files/line_reader.h's
// LongLine.
inline constexpr std::size_t longest_text_line = 65536;

// The lines of `content`, read as a text file is read.
std::vector<std::string> split_text_lines(std::string_view content);

}  // namespace korvanix
