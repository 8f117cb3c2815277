#pragma once
// `korvanix --check`: what a run in the current directory would do, found by reading what the run
// reads, by its rules and through its code, and writing nothing.

#include <iosfwd>

namespace korvanix {

// Reads what a run would read and writes on `report`, part by part (check_report.h), what the run
// would do: its directories and their lock files, the configuration, each upload log, each
// pre-file, each chart file and whether it would change, the conferences whose uploads no chart
// shows, and the warnings the run would write. Takes no lock, waits for none, makes no file and
// clears no screen. Gives the exit status: 0 when a run would succeed without a warning or a
// skipped line, 1 when it would succeed with either. The error a run would end with is thrown as
// the run throws it, once the parts found before it are written; a report that cannot be written
// is "Device I/O error".
int run_check(std::ostream& report);

}  // namespace korvanix
