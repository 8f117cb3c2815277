#include "text/distinct_lines.h"

namespace korvanix {

DistinctLineBuffer::~DistinctLineBuffer() {
  if (!line_.empty()) pass_on();
}

DistinctLineBuffer::int_type DistinctLineBuffer::overflow(int_type byte) {
  if (traits_type::eq_int_type(byte, traits_type::eof())) return traits_type::not_eof(byte);
  line_ += traits_type::to_char_type(byte);
  if (line_.back() == '\n') pass_on();
  return byte;
}

std::streamsize DistinctLineBuffer::xsputn(const char* bytes, std::streamsize count) {
  for (std::streamsize at = 0; at < count; ++at) overflow(traits_type::to_int_type(bytes[at]));
  return count;
}

void DistinctLineBuffer::pass_on() {
  if (passed_.insert(line_).second) out_ << line_ << std::flush;
  line_.clear();
}

}  // namespace korvanix
