#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace pelscan::cli {

// Keys keep the order they are added in, so every line reads "file", "schema" first.
using Json = nlohmann::ordered_json;

// The version of the JSON that --json prints; raised when a key changes meaning.
inline constexpr int kJsonSchema = 1;

// A new object for one file: {"file": path, "schema": 1}, and "file_bytes",
// the path's bytes in base64, when the path is not UTF-8.
Json file_object(const std::string& path);

// The text with every byte that is not part of UTF-8 as U+FFFD, as json_line prints it.
std::string utf8_text(const std::string& text);

// The object as one line of UTF-8 JSON, ending with LF. Bytes of a path or of
// a file that are not UTF-8 become U+FFFD rather than breaking the line.
std::string json_line(const Json& object);

}  // namespace pelscan::cli
