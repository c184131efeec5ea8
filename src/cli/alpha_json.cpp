/*
 * Builds the JSON object from a census, passing the declared and value states through key
 * functions and taking mask and histogram as they are.
 */
#include "cli/alpha_json.hpp"

namespace pelscan::cli {

Json alpha_json(const AlphaCensus& census) {
    Json object = Json::object();
    object["declared"] = alpha_declared_key(census.declared);
    object["mask"] = census.mask;
    object["values"] = alpha_values_key(census.values());
    object["premultiplied_consistent"] = census.premultiplied_consistent();
    object["histogram"] = census.histogram;
    return object;
}

}  // namespace pelscan::cli
