#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "reports/check_report.hpp"
#include "reports/format_identity.hpp"

namespace pelscan {

// What a collection's keeper asks of each file: which format it is, its check
// report, and the two verdicts archives keep apart.
struct FileAssessment {
    FormatIdentity format;
    CheckReport report;
    // Every structure can be read and every pixel decoded: no error finding.
    bool well_formed = false;
    // Well-formed, and nothing a reader may trip over: no warning either.
    bool valid = false;
};

FileAssessment assess_bmp(std::span<const std::uint8_t> bytes, std::int64_t file_size);

// The same for the file at `path`, read once; a file that cannot be read is
// neither, with the one finding cannot-read.
FileAssessment assess_bmp_file(const std::string& path);

}  // namespace pelscan
