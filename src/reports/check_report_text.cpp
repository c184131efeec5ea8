#include "reports/check_report_text.hpp"

#include "bitmap/text_format.hpp"
#include "texts/messages.hpp"

namespace pelscan {

namespace {

std::string_view severity_text(Severity severity, Language language) {
    if (language == Language::english) return severity_name(severity);
    switch (severity) {
        case Severity::error: return messages::kSeverityError;
        case Severity::warning: return messages::kSeverityWarning;
        case Severity::info: break;
    }
    return messages::kSeverityInfo;
}

// Pads to a column of `width` characters; Japanese severities are two
// full-width characters, which a fixed-pitch font draws four columns wide.
std::string padded(std::string text, std::size_t columns, std::size_t width) {
    if (columns < width) text.append(width - columns, ' ');
    return text + ' ';
}

}  // namespace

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
