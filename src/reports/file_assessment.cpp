/*
 * Joins the identity of a BMP's format with its check report and derives two verdicts from that
 * report. The path version reads the file and hands its bytes to the span version; a FileError
 * becomes a report with a single finding instead of reaching the caller.
 */
#include "reports/file_assessment.hpp"

#include "bitmap/files/file_access.hpp"
#include "bitmap/files/file_error.hpp"
#include "reports/check_input.hpp"

namespace pelscan {

namespace {

FileAssessment with_verdict(FormatIdentity format, CheckReport report) {
    FileAssessment assessment{std::move(format), std::move(report)};
    // The parameter was moved from above, so both verdicts read the assessment's own report.
    assessment.well_formed = !assessment.report.has_at_least(Severity::error);
    assessment.valid = !assessment.report.has_at_least(Severity::warning);
    return assessment;
}

}  // namespace

FileAssessment assess_bmp(std::span<const std::uint8_t> bytes, std::int64_t file_size) {
    return with_verdict(identify_format(bytes, file_size), check_bmp(bytes));
}

FileAssessment assess_bmp_file(const std::string& path) {
    try {
        const ReadOnlyFile file(path);
        const CheckInput input(file);
        // The headers are always among the bytes read.
        const auto bytes = input.bytes();
        return assess_bmp(bytes, static_cast<std::int64_t>(bytes.size()));
    } catch (const FileError&) {
        CheckReport report;
        report.findings.push_back({FindingCode::cannot_read, -1});
        return with_verdict({}, std::move(report));
    }
}

}  // namespace pelscan
