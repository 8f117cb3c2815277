#include "collect.h"

#include <string>

#include "dos_path.h"
#include "text_file.h"
#include "work_record.h"

namespace korvanix {

namespace {

OutputFile new_work_file(const std::string& host_directory) {
  const std::string old_name = host_directory + "korvanix.tmp";
  if (dos_entry_exists(old_name)) delete_file(old_name);
  const std::string name = host_directory + std::string(work_file_name);
  return OutputFile(resolve_dos_name(name), name, OutputFile::Mode::append);
}

}  // namespace

void collect_uploads(std::string_view host_directory) {
  const std::string host(host_directory);
  OutputFile work_file = new_work_file(host);
  TextLineReader log(host + std::string(host_upload_log_name));
  std::string_view line;
  std::string record;
  while (log.read_line(line)) {
    const auto fields = find_upload_fields(line);
    if (!fields) continue;
    record.clear();
    append_work_record_line(*fields, record);
    record += line_end;
    work_file.write(record);
  }
  work_file.close();
}

}  // namespace korvanix
