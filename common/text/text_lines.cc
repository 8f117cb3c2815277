#include "text/text_lines.h"

namespace korvanix {

std::vector<std::string> split_text_lines(std::string_view content) {
  content = content.substr(0, content.find(end_of_file_mark));
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < content.size(); ++i) {
    if (content[i] != '\r' && content[i] != '\n') continue;
    lines.emplace_back(content.substr(start, i - start));
    if (content[i] == '\r' && i + 1 < content.size() && content[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < content.size()) lines.emplace_back(content.substr(start));
  return lines;
}

}  // namespace korvanix
