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

// The check as the listing box shows it, laid out for a box `columns`
// half-width characters wide: the severity, the offset and, for a gap, its size
// ("情報 @1062 100 バイト"); the message under it, wrapped; the code on a line
// of its own so that it is never broken. Lines end with CR LF.
std::string check_listing_text(std::span<const Finding> findings, int columns);

// The line above the findings in the listing box: how many of each severity,
// "エラー 1 件・警告 0 件・情報 2 件", laid out for a box `columns` half-width
// characters wide, ending with CR LF. Empty when nothing was found.
std::string check_summary_text(std::span<const Finding> findings, int columns);

}  // namespace pelscan
