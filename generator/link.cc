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

std::vector<std::string> link_sources(const PositionList& pre_file_list, int pre_file_count) {
  std::vector<std::string> sources;
  for (int position = 0; position < pre_file_count; ++position) {
    const std::string& name = pre_file_list.at(static_cast<std::size_t>(position));
    if (position == 0 || !name.empty()) sources.push_back(name);
  }
  sources.emplace_back(temporary_chart_file_name);
  return sources;
}

void link_chart(int list_number, const PositionList& pre_file_list, int pre_file_count,
                std::ostream& diagnostics) {
  if (!is_file(temporary_chart_file_name)) return;
  replace_file_atomically(chart_file_name(list_number), [&](OutputFile& chart_file) {
    for (const std::string& source : link_sources(pre_file_list, pre_file_count)) {
      if (const auto error = append_readable_text_file(source, chart_file)) {
        diagnostics << error->name() << " - " << source << '\n';
      }
    }
  });
  delete_file(temporary_chart_file_name);
}

namespace {

// The linking step for a rendered chart whose chart file is at `chart_path`.
void write_and_link_chart_at(int list_number, std::string_view chart,
                             const std::filesystem::path& temporary_chart,
                             const std::filesystem::path& chart_path,
                             const PositionList& pre_file_list, int pre_file_count,
                             std::ostream& diagnostics) {
  const bool chart_alone =
      pre_file_count == 0 && chart.find(end_of_file_mark) == std::string_view::npos;
  const platform::RegisteredTemporaryFile registered(temporary_chart);
  OutputFile file(temporary_chart, temporary_chart_file_name);
  file.write(chart);
  file.close();
  if (chart_alone) {
    platform::rename_over(temporary_chart, chart_path, chart_file_name(list_number));
  } else {
    link_chart(list_number, pre_file_list, pre_file_count, diagnostics);
  }
}

}  // namespace

void write_and_link_chart(int list_number, std::string_view chart,
                          const std::filesystem::path& temporary_chart,
                          const PositionList& pre_file_list, int pre_file_count,
                          std::ostream& diagnostics) {
  write_and_link_chart_at(list_number, chart, temporary_chart,
                          resolve_dos_name(chart_file_name(list_number)), pre_file_list,
                          pre_file_count, diagnostics);
}

ChartFiles::ChartFiles()
    : temporary_chart_(resolve_dos_name(temporary_chart_file_name)),
      current_directory_(std::filesystem::path()) {}

void ChartFiles::make(int list_number, std::string_view chart, const PositionList& pre_file_list,
                      int pre_file_count, std::ostream& diagnostics) {
  const std::string name = chart_file_name(list_number);
  const std::filesystem::path chart_path = current_directory_.path_of(name);
  write_and_link_chart_at(list_number, chart, temporary_chart_, chart_path, pre_file_list,
                          pre_file_count, diagnostics);
  current_directory_.add(chart_path.filename().string());
}

}  // namespace korvanix
