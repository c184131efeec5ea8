#pragma once

#include <ostream>
#include <string>

namespace pelscan::cli {

// pelscan-cli profile FILE OUT: writes the ICC profile FILE embeds to OUT,
// byte for byte. Reads the headers and the profile's bytes only. Refuses a
// file without an embedded profile that lies wholly in it. Returns the exit
// status.
int run_profile_command(const std::string& file, const std::string& out, std::ostream& err);

}  // namespace pelscan::cli
