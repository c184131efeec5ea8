#include "cli/report_command.hpp"

#include <fstream>

#include "bitmap/files/file_error.hpp"
#include "bitmap/text/text_format.hpp"
#include "cli/console_view.hpp"
#include "cli/report_output.hpp"
#include "texts/messages.hpp"

namespace pelscan::cli {

namespace {

struct ReportRun {
    const ReportCall& call;
    const Terminal& terminal;
    std::ostream& out;
    std::unique_ptr<ReportWriter> writer;
    ReportTotals totals;
    bool any_error = false;
    bool any_fault = false;

    // One line of one input; summary lines of earlier runs are passed over.
    void read_line(const std::string& line, const std::string& input, std::int64_t number) {
        if (line.empty()) return;
        const Json object = Json::parse(line, nullptr, false);
        if (object.is_object() && object.value("summary", false)) return;
        const std::optional<CheckRecord> record = record_from_json(object);
        if (!record) {
            terminal.err << "pelscan-cli: report: " << input << ": line " << decimal_text(number)
                         << " is not a line of check --json\n";
            any_fault = true;
            return;
        }
        any_error = any_error || !record->well_formed || record->has_error();
        totals.add(*record);
        const std::string piece = writer->piece(*record);
        if (!piece.empty()) writer->put(piece, out);
    }

    void read_stream(std::istream& in, const std::string& input) {
        std::string line;
        std::int64_t number = 0;
        while (std::getline(in, line)) read_line(line, input, ++number);
    }

    void run(std::istream& standard_input) {
        writer->begin(out);
        if (call.inputs.empty()) read_stream(standard_input, "-");
        for (const std::string& input : call.inputs) {
            if (input == "-") {
                read_stream(standard_input, input);
                continue;
            }
            std::ifstream file(input, std::ios::binary);
            if (!file) {
                terminal.err << console_lines(messages::file_message(messages::kCannotRead, input));
                any_fault = true;
                continue;
            }
            read_stream(file, input);
        }
        writer->end(totals, out);
    }
};

}  // namespace

int run_report_command(const ReportCall& call, const Terminal& terminal,
                       std::istream& standard_input) {
    try {
        std::optional<ReplacingOutput> output;
        if (!call.out.empty()) output.emplace(call.out);
        std::ostream& out = output ? output->stream() : terminal.out;
        ReportRun run{call, terminal, out, make_report_writer(call.settings), {}};
        run.run(standard_input);
        if (output) {
            output->commit();
        } else {
            out << std::flush;
        }
        return run.any_error || run.any_fault ? kExitRefused : kExitSuccess;
    } catch (const FileError& e) {
        terminal.err << console_lines(messages::file_message(messages::kCannotWrite, e.path()));
        return kExitRefused;
    }
}

}  // namespace pelscan::cli
