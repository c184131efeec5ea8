#pragma once

#include <optional>
#include <span>

#include "bitmap/decoding/alpha_census.hpp"
#include "bitmap/format/bmp_layout.hpp"
#include "controller/structure_model.hpp"

namespace pelscan {

// The structure window's アルファ group: where alpha is declared, what the
// pixels hold, whether every colour is within its alpha, and how the alpha
// values spread. Nothing for pictures with no room for alpha.
std::optional<StructureGroup> alpha_structure_group(const AlphaCensus& census,
                                                    const BmpLayout& layout,
                                                    std::span<const std::uint8_t> bytes);

}  // namespace pelscan
