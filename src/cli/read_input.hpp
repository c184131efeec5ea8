#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bitmap/files/partial_file.hpp"
#include "cli/terminal.hpp"

namespace pelscan::cli {

// The bytes of a file to look into, or nothing after printing the window's
// "cannot read" message with the path on err.
std::optional<std::vector<std::uint8_t>> read_input(const std::string& path,
                                                    const Terminal& terminal);

// The same for a file read only where a report asks (PartialFile), or null.
std::unique_ptr<PartialFile> open_partial_input(const std::string& path, const Terminal& terminal);

}  // namespace pelscan::cli
