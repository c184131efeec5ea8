#pragma once

#include <string>

#include "reports/check_report.hpp"
#include "reports/repair_plan.hpp"

namespace pelscan {

// The repair of a file as it is on disk: what it would change, and the check
// of the repaired bytes.
struct FileRepair {
    RepairPlan plan;
    CheckReport after;  // empty when there is nothing to repair

    // There is something to repair and no error is left after it: the only
    // case in which a repaired copy is written.
    bool mends() const { return !plan.empty() && !after.has_at_least(Severity::error); }
};

// Plans the repair of the file at `path` (`pad` as for plan_repair) and, when
// it mends the file and `out` is not empty, writes the repaired copy to `out`.
// The file itself is never written. Throws FileError.
FileRepair repair_file(const std::string& path, const std::string& out, bool pad);

}  // namespace pelscan
