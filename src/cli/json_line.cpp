/*
 * Starts a file's JSON object and prints objects compactly, replacing invalid UTF-8 where the
 * library would otherwise throw.
 */
#include "cli/json_line.hpp"

namespace pelscan::cli {

Json file_object(const std::string& path) {
    Json object = Json::object();
    object["file"] = path;
    object["schema"] = kJsonSchema;
    return object;
}

std::string json_line(const Json& object) {
    return object.dump(-1, ' ', false, Json::error_handler_t::replace) + '\n';
}

}  // namespace pelscan::cli
