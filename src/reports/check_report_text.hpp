#pragma once

#include <span>
#include <string>

#include "reports/check_report.hpp"

namespace pelscan {

enum class Language { english, japanese };

// One line per finding: severity, the offset of the byte at fault ("-" when
// there is none), the message, then the code in brackets. English lines end
// with LF (for the terminal), Japanese ones with CR LF (for the listing box),
// the last one included. No findings: one line that says the file is clean.
std::string check_report_text(std::span<const Finding> findings, Language language);

}  // namespace pelscan
