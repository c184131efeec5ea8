#include "cli/check_command.hpp"

#include "bitmap/text_format.hpp"
#include "cli/json_line.hpp"
#include "cli/progress_line.hpp"
#include "reports/check_report.hpp"

namespace pelscan::cli {

namespace {

std::vector<Finding> shown_findings(const CheckReport& report, std::optional<Severity> at_least) {
    if (!at_least) return report.findings;
    std::vector<Finding> shown;
    for (const Finding& finding : report.findings) {
        if (finding.kind().severity <= *at_least) shown.push_back(finding);
    }
    return shown;
}

std::string count_text(std::size_t count, std::string_view one) {
    std::string text = decimal_text(static_cast<std::int64_t>(count)) + " " + std::string(one);
    if (count != 1) text += 's';
    return text;
}

std::string check_text(const std::string& path, const std::vector<Finding>& findings) {
    std::size_t counts[3] = {0, 0, 0};
    for (const Finding& finding : findings) ++counts[static_cast<int>(finding.kind().severity)];
    std::string text = path + ": ";
    if (findings.empty()) return text + "no findings\n";
    text += count_text(counts[0], "error") + ", " + count_text(counts[1], "warning") + ", " +
            decimal_text(static_cast<std::int64_t>(counts[2])) + " info\n";
    for (const Finding& finding : findings) {
        const FindingKind& kind = finding.kind();
        std::string line = "  " + std::string(severity_name(kind.severity));
        line.append(11 - line.size(), ' ');
        line += std::string(kind.name);
        line.append(line.size() < 43 ? 43 - line.size() : 1, ' ');
        const std::string at = finding.offset >= 0 ? "@" + decimal_text(finding.offset) : "-";
        line += right_aligned(at, 10) + "  " + std::string(kind.english);
        text += line + "\n";
    }
    return text;
}

Json check_json(const std::string& path, const std::vector<Finding>& findings) {
    Json object = file_object(path);
    Json list = Json::array();
    for (const Finding& finding : findings) {
        const FindingKind& kind = finding.kind();
        list.push_back(Json{{"code", kind.name},
                            {"severity", severity_name(kind.severity)},
                            {"offset", finding.offset >= 0 ? Json(finding.offset) : Json(nullptr)},
                            {"message", kind.english}});
    }
    object["findings"] = std::move(list);
    return object;
}

}  // namespace

std::optional<Severity> severity_from_name(std::string_view name) {
    for (const Severity severity : {Severity::error, Severity::warning, Severity::info}) {
        if (severity_name(severity) == name) return severity;
    }
    return std::nullopt;
}

int run_check_command(const CheckCall& call, const Terminal& terminal) {
    ProgressLine progress(terminal.progress ? &terminal.err : nullptr);
    const std::string total = decimal_text(static_cast<std::int64_t>(call.files.size()));
    bool any_error = false;
    std::size_t done = 0;
    for (const std::string& path : call.files) {
        const CheckReport report = check_bmp_file(path);
        any_error = any_error || report.has_at_least(Severity::error);
        const std::vector<Finding> shown = shown_findings(report, call.at_least);
        if (!call.at_least || !shown.empty()) {
            // The report takes the progress line's place; the progress line comes back below it.
            progress.clear();
            terminal.out << (call.json ? json_line(check_json(path, shown))
                                       : check_text(path, shown));
            if (terminal.progress) terminal.out << std::flush;
        }
        ++done;
        progress.show(decimal_text(static_cast<std::int64_t>(done)) + "/" + total);
    }
    progress.end();
    terminal.out << std::flush;
    return any_error ? kExitRefused : kExitSuccess;
}

}  // namespace pelscan::cli
