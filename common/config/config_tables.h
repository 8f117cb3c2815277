#pragma once
// The tables KORVANIX.CFG holds, their bounds, and the stores both readers fill them with; a
// store past a bound is the run-time error "Subscript out of range".

#include <array>
#include <string>
#include <string_view>

namespace korvanix {

inline constexpr std::string_view config_file_name = "KORVANIX.CFG";
inline constexpr int highest_conference_number = 200;
inline constexpr int pre_file_capacity = 10;
inline constexpr int upload_log_capacity = 9;
inline constexpr int conference_description_width = 13;

// The texts of a numbered list; position p is at index p - 1.
using PositionList = std::array<std::string, pre_file_capacity>;
// Indexed by conference number 0-200; an empty entry means there is no such conference.
using ConferenceNameTable = std::array<std::string, highest_conference_number + 1>;

// What both programs keep of the file; each program's own type adds to it.
struct CommonConfig {
  int list_mode = 0;
  ConferenceNameTable conference_name_table{};
  int conference_count = 0;
  PositionList pre_file_list{};
  int pre_file_count = 0;
  PositionList upload_log_list{};
  int upload_log_count = 0;

  bool operator==(const CommonConfig&) const = default;
};

// Puts `value` at the next position after `count` and counts it.
void append_position(PositionList& list, int& count, int capacity, std::string value);

// Stores `description` under the conference number `number` rounds to (a half to the even one).
void store_conference_name(ConferenceNameTable& table, double number, std::string description);

}  // namespace korvanix
