#pragma once
// A filter on a stream of report lines: each distinct line goes on the first time it comes, and
// never again, so a warning that every chart of a run meets is written once.

#include <ostream>
#include <streambuf>
#include <string>
#include <unordered_set>

namespace korvanix {

// The stream buffer of DistinctLines: gathers what is written up to each line feed and passes
// the line, line feed included, to `out` unless it passed that same line before. Bytes after the
// last line feed go on as they are when the buffer goes, unless they too passed before.
class DistinctLineBuffer : public std::streambuf {
 public:
  explicit DistinctLineBuffer(std::ostream& out) : out_(out) {}
  ~DistinctLineBuffer() override;
  DistinctLineBuffer(const DistinctLineBuffer&) = delete;
  DistinctLineBuffer& operator=(const DistinctLineBuffer&) = delete;

 protected:
  int_type overflow(int_type byte) override;
  std::streamsize xsputn(const char* bytes, std::streamsize count) override;

 private:
  void pass_on();

  std::ostream& out_;
  std::string line_;
  std::unordered_set<std::string> passed_;
};

// An output stream whose lines go to `out` once each (DistinctLineBuffer).
class DistinctLines : public std::ostream {
 public:
  explicit DistinctLines(std::ostream& out) : std::ostream(nullptr), buffer_(out) {
    rdbuf(&buffer_);
  }

 private:
  DistinctLineBuffer buffer_;
};

}  // namespace korvanix
