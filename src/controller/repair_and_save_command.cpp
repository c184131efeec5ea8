#include "bitmap/files/file_access.hpp"
#include "bitmap/text/text_format.hpp"
#include "controller/suggested_name.hpp"
#include "controller/viewer_controller.hpp"
#include "reports/check_report.hpp"
#include "reports/file_repair.hpp"
#include "reports/repair_plan.hpp"
#include "texts/messages.hpp"

namespace pelscan {

namespace {

std::string change_line(const RepairChange& change) {
    const std::string code = " [" + std::string(finding_kind(change.code).name) + "]";
    std::string line = "  " + change.field + std::string(messages::kRepairAt) +
                       decimal_text(change.offset) + "): ";
    if (!change.appends()) {
        return line + decimal_text(change.old_value) + " -> " + decimal_text(change.new_value) +
               code + "\n";
    }
    line += std::string(messages::kRepairAppended) + decimal_text(change.new_value) +
            std::string(messages::kRepairBytes);
    if (change.first_row >= 0) {
        line += std::string(messages::kRepairInventedRows) + decimal_text(change.first_row) + "-" +
                decimal_text(change.last_row);
    }
    return line + code + "\n";
}

// The message after the repair: what was changed, then what was not.
std::string repair_message(const RepairPlan& plan, bool saved) {
    if (plan.empty() && plan.not_repaired.empty()) return std::string(messages::kRepairNothing);
    std::string text;
    if (plan.empty()) {
        text = std::string(messages::kRepairNoneRepairable) + "\n";
    } else {
        text = std::string(saved ? messages::kRepairSaved : messages::kRepairErrorRemains) + "\n";
        for (const RepairChange& change : plan.changes) text += change_line(change);
    }
    if (!plan.not_repaired.empty()) {
        text += std::string(messages::kRepairNotRepaired) + "\n";
        for (const Finding& f : plan.not_repaired) {
            text += "  " + std::string(f.kind().name);
            if (f.offset >= 0)
                text += std::string(messages::kRepairAt) + decimal_text(f.offset) + ")";
            text += "\n";
        }
    }
    return text;
}

}  // namespace

// The opened file is read again, as on disk, and never written: the repaired
// copy goes to the file the user names, and only when no error is left in it.
// The file is checked first, so that a name is asked only for a copy that
// will be written.
void ViewerController::repair_and_save() {
    run_command([this] {
        if (current_path_.empty()) return refuse(Refusal::no_file);
        const FileRepair planned = repair_file(current_path_, {}, false);
        if (!planned.mends()) {
            view_.show_message(repair_message(planned.plan, false), false);
            return;
        }
        const std::string out =
            view_.ask_repair_path(suggested_name(current_path_, "-repaired.bmp"));
        if (out.empty()) return;
        if (same_file(out, current_path_)) {
            view_.show_message(std::string(messages::kRepairOverOpenedFile), false);
            return;
        }
        const FileRepair repair = repair_file(current_path_, out, false);
        view_.show_message(repair_message(repair.plan, repair.mends()), false);
    });
}

}  // namespace pelscan
