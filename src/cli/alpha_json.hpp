#pragma once

#include "bitmap/decoding/alpha_census.hpp"
#include "cli/json_line.hpp"

namespace pelscan::cli {

// {"declared": ..., "mask": ..., "values": "none|zero|opaque|mixed",
//  "premultiplied_consistent": bool, "histogram": [16 counts]}
Json alpha_json(const AlphaCensus& census);

}  // namespace pelscan::cli
