/*
 * Turns findings into Japanese or English text: one line per finding, a wrapped listing for a
 * narrow box, and a count per severity. The wording comes from the catalogue entry behind
 * Finding::kind(), so a finding itself supplies just its code, offset and length. The two
 * functions that list findings keep the order they are given. Widths are counted in display
 * columns rather than bytes, because a full-width Japanese character takes three bytes in UTF-8
 * but two columns.
 */
#include "reports/check_report_text.hpp"

#include <algorithm>

#include "bitmap/text/text_format.hpp"
#include "reports/listing_layout.hpp"
#include "texts/messages.hpp"

namespace pelscan {

namespace {

// English names come from the catalogue's severity_name, Japanese ones from the message table.
// Info leaves the switch and shares the final return, so every path returns a value.
std::string_view severity_text(Severity severity, Language language) {
    if (language == Language::english) return severity_name(severity);
    switch (severity) {
        case Severity::error:
            return messages::kSeverityError;
        case Severity::warning:
            return messages::kSeverityWarning;
        case Severity::info:
            break;
    }
    return messages::kSeverityInfo;
}

// Pads to a column of `width` characters; Japanese severities are two
// full-width characters, which a fixed-pitch font draws four columns wide.
std::string padded(std::string text, std::size_t columns, std::size_t width) {
    // The test also guards the unsigned subtraction, which would wrap to a huge count for text
    // wider than the column.
    if (columns < width) text.append(width - columns, ' ');
    // The extra space keeps the next field apart even when the text fills its column, as "warning"
    // does at width 7.
    return text + ' ';
}

// Breaks `text` into lines of at most `width` columns, between characters:
// Japanese needs no spaces to break at.
void append_wrapped(std::string& out, std::string_view text, std::string_view indent,
                    std::size_t width) {
    std::size_t used = 0;
    out += indent;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 0;
        const std::size_t columns = listing_character_columns(text, at, length);
        // With width 8 and 7 columns used, a two-column character moves to the next line. The
        // `used > 0` test lets a character wider than the whole line through at the start of a
        // line; without it the loop would break lines forever and not advance.
        if (used > 0 && used + columns > width) {
            while (out.back() == ' ') out.pop_back();
            out += kCrLf;
            out += indent;
            used = 0;
            // One space is dropped per break. As `used` is now 0, a second space in a row would be
            // kept.
            if (text[at] == ' ') {  // no space at the start of a line
                ++at;
                continue;
            }
        }
        out.append(text.substr(at, length));
        used += columns;
        at += length;
    }
    out += kCrLf;
}

}  // namespace

std::string check_listing_text(std::span<const Finding> findings, int columns) {
    if (findings.empty()) return std::string(messages::kCheckClean) + std::string(kCrLf);
    constexpr std::string_view kIndent = "  ";
    // The subtraction is done in int and raised to at least 8 before the cast, so a tiny or
    // negative `columns` cannot become a huge width: 40 gives 38, while 5 gives 8.
    const std::size_t width =
        static_cast<std::size_t>(std::max<int>(columns - static_cast<int>(kIndent.size()), 8));
    std::string text;
    for (const Finding& finding : findings) {
        const FindingKind& kind = finding.kind();
        text += severity_text(kind.severity, Language::japanese);
        // Offset 0 is a real place, the first byte of the file, so the tests are for `>= 0` and
        // just negative values count as absent.
        if (finding.offset >= 0) text += " @" + decimal_text(finding.offset);
        if (finding.length >= 0) {
            text += " " + decimal_text(finding.length) + " " + std::string(messages::kBytesUnit);
        }
        text += kCrLf;
        append_wrapped(text, kind.japanese, kIndent, width);
        text += std::string(kIndent) + "[" + std::string(kind.name) + "]" + std::string(kCrLf);
    }
    return text;
}

std::string check_summary_text(std::span<const Finding> findings, int columns) {
    if (findings.empty()) return {};
    std::string text;
    // One pass over the findings per severity, worst first. A severity with no findings still gets
    // its part, with a count of 0.
    for (const Severity severity : {Severity::error, Severity::warning, Severity::info}) {
        const auto count = std::count_if(findings.begin(), findings.end(), [&](const Finding& f) {
            return f.kind().severity == severity;
        });
        if (!text.empty()) text += messages::kSummarySeparator;
        text += std::string(severity_text(severity, Language::japanese)) + " " +
                decimal_text(count) + std::string(messages::kSummaryCount);
    }
    return lay_out_listing(text, columns);
}

std::string check_report_text(std::span<const Finding> findings, Language language) {
    const std::string_view line_end = language == Language::english ? "\n" : kCrLf;
    if (findings.empty()) {
        std::string text(language == Language::english ? messages::kCheckCleanEnglish
                                                       : messages::kCheckClean);
        return text + std::string(line_end);
    }
    std::string text;
    for (const Finding& finding : findings) {
        const FindingKind& kind = finding.kind();
        const std::string_view severity = severity_text(kind.severity, language);
        // An English byte is one column. A Japanese severity has three bytes per character and two
        // columns each, so 警告 is 6 bytes, 2 * (6 / 3) = 4 columns, and gets three spaces of
        // padding plus the separating one.
        const std::size_t columns =
            language == Language::english ? severity.size() : 2 * (severity.size() / 3);
        text += padded(std::string(severity), columns, 7);
        const std::string at = finding.offset >= 0 ? "@" + decimal_text(finding.offset) : "-";
        text += right_aligned(at, 8) + "  ";
        text += language == Language::english ? kind.english : kind.japanese;
        text += " [";
        text += kind.name;
        text += "]";
        text += line_end;
    }
    return text;
}

}  // namespace pelscan
