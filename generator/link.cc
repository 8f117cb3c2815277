#include "link.h"

#include <filesystem>
#include <ostream>

#include "dos_path.h"
#include "platform.h"
#include "text_file.h"

namespace korvanix {

namespace {

bool is_file(std::string_view dos_name) {
  const auto path = try_resolve_dos_name(dos_name);
  return path && platform::is_regular_file(*path);
}

}  // namespace

std::string chart_file_name(int list_number) {
  const std::string suffix = "000" + std::to_string(list_number);
  return "KORVANIX." + suffix.substr(suffix.size() - 3);
}

std::vector<std::string> link_sources(std::span<const std::string> pre_files) {
  std::vector<std::string> sources;
  for (std::size_t position = 0; position < pre_files.size(); ++position) {
    if (position == 0 || !pre_files[position].empty()) sources.push_back(pre_files[position]);
  }
  sources.emplace_back(temporary_chart_file_name);
  return sources;
}

void link_chart(int list_number, std::span<const std::string> pre_files,
                std::ostream& diagnostics) {
  if (!is_file(temporary_chart_file_name)) return;
  replace_file_atomically(chart_file_name(list_number), [&](OutputFile& chart_file) {
    for (const std::string& source : link_sources(pre_files)) {
      if (const auto error = append_readable_text_file(source, chart_file)) {
        diagnostics << error->name() << " - " << source << '\n';
      }
    }
  });
  delete_file(temporary_chart_file_name);
}

ChartFiles::ChartFiles()
    : temporary_chart_(resolve_dos_name(temporary_chart_file_name)),
      current_directory_(platform::Location()) {}

void ChartFiles::make(int list_number, std::string_view chart,
                      std::span<const std::string> pre_files, std::ostream& diagnostics) {
  const std::string name = chart_file_name(list_number);
  const platform::Location chart_path = current_directory_.path_of(name);
  const bool chart_alone =
      pre_files.empty() && chart.find(end_of_file_mark) == std::string_view::npos;
  const platform::RegisteredTemporaryFile registered(temporary_chart_);
  OutputFile file(temporary_chart_, temporary_chart_file_name);
  file.write(chart);
  file.close();
  if (chart_alone) {
    platform::rename_over(temporary_chart_, chart_path, name);
  } else {
    link_chart(list_number, pre_files, diagnostics);
  }
  current_directory_.add(chart_path.name.filename().string());
}

}  // namespace korvanix
