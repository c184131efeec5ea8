#pragma once

#include <string>
#include <string_view>

namespace pelscan::cli {

// Text made safe for XML and HTML, in an element or in a quoted attribute:
// the five special characters as entities, line breaks in attributes as
// character references, and characters XML 1.0 does not allow (bytes that are
// not UTF-8, C0 controls but tab, LF and CR, U+FFFE, U+FFFF) as U+FFFD.
std::string xml_text(std::string_view text);

// Whether xml_text keeps every character of the text, so that the XML reads
// back as the text itself.
bool xml_keeps(std::string_view text);

}  // namespace pelscan::cli
