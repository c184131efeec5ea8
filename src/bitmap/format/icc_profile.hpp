#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pelscan {

// The bytes of an ICC profile's header and tag table.
inline constexpr std::int64_t kIccHeaderSize = 128;
inline constexpr std::int64_t kIccTagEntrySize = 12;

struct IccTag {
    std::string signature;     // four characters, as stored ("desc", "rXYZ")
    std::int64_t entry = 0;    // where its entry in the tag table lies, from the profile's start
    std::uint32_t offset = 0;  // from the profile's start
    std::uint32_t size = 0;
};

// What an ICC profile's bytes say, read without trusting them: every number
// as stored, every tag entry that lies within the bytes.
struct IccProfile {
    bool header_complete = false;  // the 128-byte header is there
    std::uint32_t declared_size = 0;
    std::string version;           // "4.3", "2.1"
    std::string device_class;      // "mntr", "scnr", ...
    std::string colour_space;      // "RGB ", "GRAY", "CMYK", ...
    std::string connection_space;  // "XYZ " or "Lab "
    std::uint32_t rendering_intent = 0;
    std::uint32_t tag_count = 0;  // as stored
    std::vector<IccTag> tags;     // the entries within the bytes
    // Little CMS opened the profile; its description then, when it has one.
    bool parsed = false;
    std::string description;
};

// Reads the header and tag table, and has Little CMS open the profile for its
// description. Looks at no byte outside `bytes`.
IccProfile read_icc_profile(std::span<const std::uint8_t> bytes);

// A device class's meaning: "mntr" -> "display".
std::string icc_class_meaning(const std::string& device_class);

}  // namespace pelscan
