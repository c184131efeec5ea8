#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "controller/structure_model.hpp"
#include "reports/file_analysis.hpp"

namespace pelscan {

// Gathers what the structure window shows of a file: its fields grouped by
// structure (with the findings that sit in each), its byte map, its colour
// table with the pixel count of every entry (or the most used colours), and
// its decoded picture.
StructureModel build_structure_model(std::span<const std::uint8_t> bytes, std::string file_name);

// The same from an analysis already made of these bytes: nothing is decoded
// again, and the model shares the analysis's picture.
StructureModel build_structure_model(std::span<const std::uint8_t> bytes,
                                     const FileAnalysis& analysis, std::string file_name);

}  // namespace pelscan
