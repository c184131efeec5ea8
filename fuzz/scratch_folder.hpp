#pragma once

#include <string>

namespace pelscan::fuzzing {

// A private folder for the files one fuzzing process writes, made on first use
// under $PELSCAN_FUZZ_TMP, /dev/shm (memory: writes and fsync stay cheap) or the
// system's temporary folder, and removed with everything in it when the process exits.
const std::string& scratch_folder();

// Removes everything inside `folder`, keeping the folder itself.
void empty_folder(const std::string& folder);

}  // namespace pelscan::fuzzing
