#include "config/config_tables.h"

#include "base/run_time_error.h"
#include "text/numeric_value.h"

namespace korvanix {

namespace {

[[noreturn]] void out_of_range() { throw RunTimeError(error_name::subscript_out_of_range); }

}  // namespace

void append_position(PositionList& list, int& count, int capacity, std::string value) {
  if (count >= capacity) out_of_range();
  list[static_cast<std::size_t>(count)] = std::move(value);
  ++count;
}

void store_conference_name(ConferenceNameTable& table, double number, std::string description) {
  const auto index = table_index(number, 0, highest_conference_number);
  if (!index) out_of_range();
  table[static_cast<std::size_t>(*index)] = std::move(description);
}

}  // namespace korvanix
