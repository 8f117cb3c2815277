#pragma once
// How one start of the manager ends: every save asks for a fresh start, X and the missing-file
// dialog's "no" end the program.

namespace korvanix {

enum class Outcome { restart, end };

}  // namespace korvanix
