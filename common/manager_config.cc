/*
 * Turns config entries into a ManagerConfig and renders a ManagerConfig back as config text. Both
 * read overloads end in one ManagerConfigReader, which takes the entries in the order they arrive
 * and keeps state between them; finish then settles the default upload log and hands the result
 * over. Rendering builds the whole text in memory, section by section in a fixed order, and leaves
 * out blank conferences and names.
 */
#include "manager_config.h"

#include <optional>

#include "ascii.h"
#include "numeric_value.h"
#include "text_file.h"

namespace korvanix {

namespace {

class ManagerConfigReader {
 public:
  void take(const ConfigLine& entry) {
    switch (entry.key) {
      case ConfigKey::list_mode:
        config_.list_mode = list_mode_value(entry.value);
        break;
      case ConfigKey::conference_number:
        // Held until a name entry follows; a second number before that replaces the first.
        pending_number_ = numeric_value(trim_trailing_blanks(entry.value));
        break;
      case ConfigKey::conference_name:
        // A name with no number waiting is dropped, so a second name after one number changes
        // nothing.
        if (pending_number_) store_conference(entry.value);
        break;
      case ConfigKey::pre_file:
        append_position(config_.pre_file_list, config_.pre_file_count, pre_file_capacity,
                        std::string(name_value(entry.value)));
        break;
      case ConfigKey::upload_log:
        // Set whatever the value is, so even an entry with an empty name keeps finish from adding
        // the default log.
        any_upload_log_line_ = true;
        append_position(config_.upload_log_list, config_.upload_log_count, upload_log_capacity,
                        std::string(name_value(entry.value)));
        break;
      default: break;
    }
  }

  // Call once, after the last entry, since it moves the config out of the reader. The default log
  // name is joined straight onto `host_directory`, which therefore brings its own trailing
  // separator.
  ManagerConfig finish(std::string_view host_directory) {
    if (!any_upload_log_line_) {
      config_.upload_log_list[0] = std::string(host_directory) + "UDLOG0.TXT";
      config_.upload_log_count = 1;
    }
    return std::move(config_);
  }

 private:
  // The description is shown and edited at its full width.
  void store_conference(std::string_view name_text) {
    std::string description(description_value(name_text));
    // Pads a short description with spaces and cuts a long one.
    description.resize(conference_description_width, ' ');
    store_conference_name(config_.conference_name_table, *pending_number_, std::move(description));
    pending_number_.reset();
    ++config_.conference_count;
  }

  ManagerConfig config_;
  std::optional<double> pending_number_;
  bool any_upload_log_line_ = false;
};

bool is_blank(std::string_view text) { return trim_blanks(text).empty(); }

void append_line(std::string& out, std::string_view line) {
  out += line;
  out += line_end;
}

void append_name_section(std::string& out, const PositionList& list, std::string_view key) {
  // A blank position gives no line, so names at positions 0 and 2 come out as two adjacent lines
  // and the gap is not recorded.
  for (int position = 0; position < written_list_positions; ++position) {
    const std::string& name = list[static_cast<std::size_t>(position)];
    if (!is_blank(name)) append_line(out, std::string(key) + to_upper_ascii(name));
  }
}

}  // namespace

ManagerConfig read_manager_config(std::string_view text, std::string_view host_directory) {
  return read_manager_config(config_lines_of(text), host_directory);
}

ManagerConfig read_manager_config(const ConfigLineSource& next_line, std::string_view host_directory) {
  ManagerConfigReader reader;
  for_each_config_entry(next_line, [&reader](const ConfigLine& entry) { reader.take(entry); });
  return reader.finish(host_directory);
}

std::string render_config_file(const ManagerConfig& config) {
  std::string out;
  append_line(out, ";This is the Config File for Quintor V.`s Korvanix");
  append_line(out, "");
  append_line(out, "MAKE_LOG =" + number_digits(config.list_mode));
  append_line(out, "");
  append_line(out, "BEG_CON  =Beginning of the CONFS-Setup");
  // Starts at 1, so table entry 0 is never written.
  for (int number = 1; number <= highest_conference_number; ++number) {
    const std::string& description = config.conference_name_table[static_cast<std::size_t>(number)];
    // Descriptions are stored padded, so an entry of spaces alone counts as unset.
    if (is_blank(description)) continue;
    // The number goes before its name, the order in which the reader pairs them.
    append_line(out, "CON_NUM  =" + number_digits(number));
    append_line(out, "CON_NAM  =" + description.substr(0, conference_description_width));
  }
  append_line(out, "END_CON  =Ending of the CONFS-Setup");
  append_line(out, "");
  append_line(out, "BEG_PRE  =Beginning of the PREFiLE-Setup");
  append_name_section(out, config.pre_file_list, "PRE_FiLE =");
  append_line(out, "END_PRE  =Ending of the PREFiLE-Setup");
  append_line(out, "");
  append_line(out, "BEG_LOG  =Beginning of the LOGFiLE-Setup");
  append_name_section(out, config.upload_log_list, "LOG_FiLE =");
  append_line(out, "END_LOG  =Ending of the LOGFiLE-Setup");
  append_line(out, "");
  append_line(out, "Do NOT alter this File by HAND !!!!");
  return out;
}

}  // namespace korvanix
