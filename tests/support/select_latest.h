#pragma once
// The rings of the lists filled from a finished work file, for tests that write one by hand.

#include <string_view>
#include <vector>

#include "config/config_tables.h"
#include "hand_fed_rings.h"

namespace korvanix {

// Reads the work file host_directory + "KORVANIX.TMP" once and gives the rings of every list in
// `list_numbers`; chart_entries reads their long records from that file again.
HandFedRings select_latest(std::string_view host_directory, const std::vector<int>& list_numbers,
                           const ConferenceNameTable& table);

}  // namespace korvanix
