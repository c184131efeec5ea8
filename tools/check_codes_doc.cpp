// Writes docs/check-codes.md from the finding catalogue, so that the list of
// check codes users read is the one the program reports.
//
//   check_codes_doc                 prints the page
//   check_codes_doc --check FILE    exit status 1 when FILE differs from it

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "reports/finding_catalogue.hpp"
#include "texts/messages.hpp"

namespace {

constexpr std::string_view kRegenerate =
    "cmake --build build --target check_codes_doc && "
    "build/tools/check_codes_doc > docs/check-codes.md";

std::string_view japanese_severity(pelscan::Severity severity) {
    switch (severity) {
        case pelscan::Severity::error:
            return pelscan::messages::kSeverityError;
        case pelscan::Severity::warning:
            return pelscan::messages::kSeverityWarning;
        case pelscan::Severity::info:
            break;
    }
    return pelscan::messages::kSeverityInfo;
}

// A table cell: a '|' would end the cell.
std::string cell(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '|') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::string page() {
    std::ostringstream out;
    out << "# Check codes / 指摘の一覧\n"
           "\n"
           "This page is generated from the finding catalogue "
           "(`src/reports/finding_catalogue.cpp`)\n"
           "by `tools/check_codes_doc.cpp`; do not edit it by hand. After a change to the "
           "catalogue,\n"
           "regenerate it from the project's folder with\n"
           "\n"
           "    "
        << kRegenerate
        << "\n"
           "\n"
           "(the test `docs.check_codes` fails while it is out of date).\n"
           "\n"
           "`pelscan-cli check` reports each finding with its code, its severity, the byte at "
           "fault\n"
           "and the English message; `--json` gives the same as `code`, `severity`, `offset` and\n"
           "`message`. The window's 検査 → ファイルの検査 lists the Japanese message and the "
           "code.\n"
           "The codes are stable: scripts may rely on them.\n"
           "\n"
           "- **error** (エラー): the file cannot be read, or is wrong as written;\n"
           "- **warning** (警告): a fault that readers may trip over;\n"
           "- **info** (情報): only worth knowing.\n"
           "\n"
           "`pelscan-cli check` exits with status 1 when a file has an error.\n"
           "\n"
           "| code | severity | message | メッセージ |\n"
           "|---|---|---|---|\n";
    for (const pelscan::FindingKind& kind : pelscan::finding_catalogue()) {
        out << "| `" << kind.name << "` | " << pelscan::severity_name(kind.severity) << " ("
            << japanese_severity(kind.severity) << ") | " << cell(kind.english) << " | "
            << cell(kind.japanese) << " |\n";
    }
    return out.str();
}

// The line number (from 1) where the two texts first differ.
std::size_t first_differing_line(std::string_view a, std::string_view b) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < a.size() && i < b.size() && a[i] == b[i]; ++i) {
        if (a[i] == '\n') ++line;
    }
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string text = page();
    if (argc == 1) {
        std::cout << text;
        return std::cout.flush() ? 0 : 1;
    }
    if (argc != 3 || std::string_view(argv[1]) != "--check") {
        std::cerr << "usage: check_codes_doc [--check FILE]\n";
        return 2;
    }
    std::ifstream file(argv[2], std::ios::binary);
    if (!file) {
        std::cerr << argv[2] << ": cannot be read\n";
        return 1;
    }
    const std::string stored{std::istreambuf_iterator<char>(file),
                             std::istreambuf_iterator<char>()};
    if (stored == text) return 0;
    std::cerr << argv[2] << " differs from the finding catalogue from line "
              << first_differing_line(stored, text)
              << " on.\nRegenerate it from the project's folder with\n  " << kRegenerate << "\n";
    return 1;
}
