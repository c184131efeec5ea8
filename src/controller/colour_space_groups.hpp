#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "bitmap/format/bmp_layout.hpp"
#include "controller/structure_model.hpp"

namespace pelscan {

// The structure window's 色空間 group (the colour space by name, calibrated
// endpoints and gammas, the linked file, the embedded profile's description
// and header) after, for an embedded profile, its ICC プロファイル group: the
// header's fields and the tag table's entries. Findings are left to the caller.
std::vector<StructureGroup> colour_space_groups(std::span<const std::uint8_t> bytes,
                                                const BmpLayout& layout);

}  // namespace pelscan
