#pragma once
// Environment lookup by name without regard to ASCII letter case, as DOS names its variables.

#include <optional>
#include <string>
#include <string_view>

namespace korvanix {

// The value of the variable `name`: the entry spelt exactly so first, otherwise the first entry
// whose name matches without regard to case; nullopt when there is none.
std::optional<std::string> environment_value(std::string_view name);

}  // namespace korvanix
