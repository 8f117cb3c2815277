#pragma once
// The run-time error that an action ends in, as a value a test compares: its name and its detail.

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "base/run_time_error.h"

namespace korvanix::testing {

struct ThrownError {
  ThrownError(std::string_view name, std::string_view detail = {}) : name(name), detail(detail) {}
  bool operator==(const ThrownError&) const = default;

  std::string name;
  std::string detail;
};

// The name that error_of gives when the action ends without a run-time error.
inline constexpr std::string_view no_run_time_error = "(no RunTimeError thrown)";

// Runs `action` and gives the name and the detail of the RunTimeError it throws, or the name
// no_run_time_error and no detail when it ends without one. Any other exception goes on to the
// test, which fails naming it.
inline ThrownError error_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const RunTimeError& error) {
    return {error.name(), error.detail()};
  }
  return {no_run_time_error};
}

inline std::ostream& operator<<(std::ostream& out, const ThrownError& error) {
  return out << '"' << error.name << "\" - \"" << error.detail << '"';
}

}  // namespace korvanix::testing
