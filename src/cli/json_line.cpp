#include "cli/json_line.hpp"

#include "cli/base64.hpp"

namespace pelscan::cli {

namespace {

bool is_utf8(const std::string& text) {
    try {
        (void)Json(text).dump();
        return true;
    } catch (const Json::type_error&) {
        return false;
    }
}

}  // namespace

Json file_object(const std::string& path) {
    Json object = Json::object();
    object["file"] = path;
    // A name that is not UTF-8 is printed with U+FFFD; its bytes lead back to the file.
    if (!is_utf8(path)) {
        object["file_bytes"] =
            base64_text(reinterpret_cast<const unsigned char*>(path.data()), path.size());
    }
    object["schema"] = kJsonSchema;
    return object;
}

std::string utf8_text(const std::string& text) {
    if (is_utf8(text)) return text;
    return Json::parse(Json(text).dump(-1, ' ', false, Json::error_handler_t::replace))
        .get<std::string>();
}

std::string json_line(const Json& object) {
    return object.dump(-1, ' ', false, Json::error_handler_t::replace) + '\n';
}

}  // namespace pelscan::cli
