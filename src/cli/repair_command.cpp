/*
 * Runs one repair and tells how it ended. run_repair gets the plan and the check made afterwards
 * from repair_file, sums them up in one Outcome, and hands that to either repair_text or
 * repair_json. The same Outcome sets both the closing words of the text and the exit status, so
 * the two agree. The helpers only build strings and JSON values; all output happens in run_repair.
 */
#include "cli/repair_command.hpp"

#include "bitmap/text/text_format.hpp"
#include "cli/json_line.hpp"
#include "cli/out_is_input.hpp"
#include "reports/check_report.hpp"
#include "reports/file_repair.hpp"
#include "reports/repair_plan.hpp"

namespace pelscan::cli {

namespace {

// What became of OUT.
enum class Outcome { written, dry_run, nothing_to_repair, error_remains };

std::string number(std::int64_t value) {
    return decimal_text(value);
}

// A replaced value reads like "  planes at 26: 0 -> 1 [code]", with a reason, if there is one, on
// an indented second line. An append has no old value, so it gives its byte count instead.
std::string change_line(const RepairChange& change) {
    const std::string code = " [" + std::string(finding_kind(change.code).name) + "]";
    std::string line = "  " + change.field + " at " + number(change.offset) + ": ";
    if (!change.appends()) {
        line += number(change.old_value) + " -> " + number(change.new_value) + code;
        if (!change.reason.empty()) line += "\n    (" + change.reason + ")";
        return line + "\n";
    }
    line += "appended " + number(change.new_value) + (change.new_value == 1 ? " byte" : " bytes");
    // A negative first_row means there are no rows to name, and the line goes straight on to the
    // code. Rows 5 to 6 would read "rows 5 to 6 (from the top) are invented".
    if (change.first_row >= 0) {
        line += " of zeros; rows " + number(change.first_row) + " to " + number(change.last_row) +
                " (from the top) are invented";
    }
    return line + code + "\n";
}

std::string outcome_line(Outcome outcome, const RepairCall& call, const CheckReport& after) {
    switch (outcome) {
        case Outcome::written:
            return "  written to " + call.out + "\n";
        case Outcome::dry_run:
            return "  dry run: " + call.out + " not written\n";
        case Outcome::nothing_to_repair:
            return "  nothing to repair: " + call.out + " not written\n";
        case Outcome::error_remains:
            // Handled below the switch, since the codes have to be gathered first; the other
            // outcomes do not look at `after`.
            break;
    }
    std::string codes;
    for (const Finding& f : after.findings) {
        // Warnings and notes are passed over. A code found twice is listed twice, as in "code,
        // code".
        if (f.kind().severity != Severity::error) continue;
        codes += (codes.empty() ? "" : ", ") + std::string(f.kind().name);
    }
    return "  an error remains (" + codes + "): " + call.out + " not written\n";
}

std::string repair_text(const RepairCall& call, const RepairPlan& plan, Outcome outcome,
                        const CheckReport& after) {
    std::string text = call.file + ": ";
    const std::size_t n = plan.changes.size();
    text += n == 0 ? "nothing to repair\n"
                   : number(static_cast<std::int64_t>(n)) + (n == 1 ? " change\n" : " changes\n");
    for (const RepairChange& change : plan.changes) text += change_line(change);
    for (const Finding& f : plan.not_repaired) {
        text += "  not repaired: " + std::string(f.kind().name);
        // A finding with a negative offset is still listed, just without a place.
        if (f.offset >= 0) text += " at " + number(f.offset);
        text += "\n";
    }
    return text + outcome_line(outcome, call, after);
}

Json change_json(const RepairChange& change) {
    Json object{{"field", change.field}, {"offset", change.offset}};
    if (change.appends()) {
        // A null "old" is what tells an append from a replacement in the JSON; "new" is then a
        // length and not a field's value.
        object["old"] = nullptr;
        object["new"] = change.new_value;  // bytes appended
    } else {
        object["old"] = change.old_value;
        object["new"] = change.new_value;
    }
    object["code"] = finding_kind(change.code).name;
    if (change.first_row >= 0) object["rows"] = Json::array({change.first_row, change.last_row});
    if (!change.reason.empty()) object["reason"] = change.reason;
    return object;
}

Json repair_json(const RepairCall& call, const RepairPlan& plan, Outcome outcome) {
    Json object = file_object(call.file);
    object["out"] = call.out;
    object["written"] = outcome == Outcome::written;
    Json changes = Json::array();
    for (const RepairChange& change : plan.changes) changes.push_back(change_json(change));
    object["changes"] = std::move(changes);
    Json left = Json::array();
    for (const Finding& f : plan.not_repaired) {
        // Both arms are made Json so that the conditional has one type. Each entry keeps its
        // "offset" key, null where the text form leaves the place out.
        left.push_back(
            {{"code", f.kind().name}, {"offset", f.offset >= 0 ? Json(f.offset) : Json(nullptr)}});
    }
    object["not_repaired"] = std::move(left);
    return object;
}

}  // namespace

int run_repair(const RepairCall& call, const Terminal& terminal) {
    // Comes before repair_file gets either path, so a refused call touches neither file.
    if (refuse_out_is_input(call.file, call.out, terminal.err)) return kExitRefused;
    // A FILE that cannot be read, or an OUT that cannot be written, ends the
    // run at the program's boundary with a message naming it.
    const FileRepair repair =
        repair_file(call.file, call.dry_run ? std::string() : call.out, call.pad);
    const RepairPlan& plan = repair.plan;
    const CheckReport& after = repair.after;
    Outcome outcome = Outcome::nothing_to_repair;
    if (!plan.empty()) {
        // A remaining error wins over the dry run: with call.dry_run set and a repair that does
        // not mend the file, the outcome is error_remains and the status kExitRefused, just as
        // without it.
        outcome = !repair.mends() ? Outcome::error_remains
                  : call.dry_run  ? Outcome::dry_run
                                  : Outcome::written;
    }
    terminal.out << (call.json ? json_line(repair_json(call, plan, outcome))
                               : repair_text(call, plan, outcome, after))
                 << std::flush;
    const bool ok = outcome == Outcome::written || outcome == Outcome::dry_run;
    return ok ? kExitSuccess : kExitRefused;
}

}  // namespace pelscan::cli
