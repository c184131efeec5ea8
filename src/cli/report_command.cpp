#include "cli/report_command.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "bitmap/files/file_error.hpp"
#include "bitmap/text/text_format.hpp"
#include "cli/console_view.hpp"
#include "cli/report_output.hpp"
#include "texts/messages.hpp"

namespace pelscan::cli {

namespace {

// How every check --json line begins. Inside a JSON string a quote is escaped,
// so past a line's first byte these bytes can only start another check line:
// where a cut line runs into the next (shards joined with cat), that is where
// the next one starts.
constexpr std::string_view kLineStart = "{\"file\":";

std::string count_text(std::int64_t count, std::string_view one) {
    return decimal_text(count) + " " + std::string(one) + (count == 1 ? "" : "s");
}

struct ReportRun {
    const ReportCall& call;
    const Terminal& terminal;
    std::ostream& out;
    std::unique_ptr<ReportWriter> writer;
    ReportTotals totals;
    bool any_error = false;

    void skip(const std::string& input, std::int64_t number, const std::string& fault) {
        terminal.err << "pelscan-cli: report: " << input << ": line " << decimal_text(number)
                     << " skipped: " << fault << '\n';
        ++totals.unread_lines;
        writer->skip({input, number, fault}, out);
    }

    void take(const Json& object, const std::string& input, std::int64_t number) {
        // Summary lines of earlier runs are passed over.
        if (const auto summary = object.find("summary");
            summary != object.end() && *summary == true) {
            return;
        }
        std::string fault;
        const std::optional<CheckRecord> record = record_from_json(object, fault);
        if (!record) {
            skip(input, number, fault);
            return;
        }
        any_error = any_error || !record->well_formed || record->has_error();
        totals.add(*record);
        const std::string piece = writer->piece(*record);
        if (!piece.empty()) writer->put(piece, out);
    }

    // One line of one input: one check line, or, where a cut line runs into
    // the next, the cut piece and each line after it.
    void read_line(std::string_view line, const std::string& input, std::int64_t number) {
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) return;
        while (true) {
            const Json object = Json::parse(line, nullptr, false);
            if (!object.is_discarded()) {
                take(object, input, number);
                return;
            }
            const std::size_t next = line.find(kLineStart, 1);
            if (next == std::string_view::npos) {
                skip(input, number, "not a whole JSON object");
                return;
            }
            const Json first = Json::parse(line.substr(0, next), nullptr, false);
            if (first.is_discarded()) {
                skip(input, number, "not a whole JSON object");
            } else {
                take(first, input, number);
            }
            line.remove_prefix(next);
        }
    }

    void read_stream(std::istream& in, const std::string& input) {
        std::string line;
        std::int64_t number = 0;
        while (std::getline(in, line)) read_line(line, input, ++number);
        if (in.bad()) cannot_open(input, "read failed after line " + decimal_text(number));
    }

    // An input that cannot be opened: the window says so in Japanese.
    void cannot_open(const std::string& input, const std::string& why) {
        terminal.err << "pelscan-cli: report: " << input << ": the file cannot be read: " << why
                     << " (" << messages::kCannotRead << ")\n";
        ++totals.unread_inputs;
        writer->skip({input, 0, why}, out);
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
                cannot_open(input, std::strerror(errno));
                continue;
            }
            read_stream(file, input);
        }
        writer->end(totals, out);
    }

    bool skipped() const { return totals.unread_lines > 0 || totals.unread_inputs > 0; }

    // After the report: what it leaves out, counted.
    void tell_skipped() const {
        if (totals.unread_lines > 0) {
            terminal.err << "pelscan-cli: report: " << count_text(totals.unread_lines, "line")
                         << " could not be read\n";
        }
        if (totals.unread_inputs > 0) {
            terminal.err << "pelscan-cli: report: " << count_text(totals.unread_inputs, "input")
                         << " could not be read\n";
        }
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
        run.tell_skipped();
        if (run.skipped()) return kExitSkipped;
        return run.any_error ? kExitRefused : kExitSuccess;
    } catch (const FileError& e) {
        terminal.err << console_lines(messages::file_message(messages::kCannotWrite, e.path()));
        return kExitRefused;
    }
}

}  // namespace pelscan::cli
