#include "reports/file_repair.hpp"

#include "bitmap/files/file_access.hpp"
#include "reports/check_input.hpp"

namespace pelscan {

FileRepair repair_file(const std::string& path, const std::string& out, bool pad) {
    const ReadOnlyFile file(path);
    CheckInput input(file);
    FileRepair repair;
    repair.plan = plan_repair(input.bytes(), check_bmp(input.bytes()), pad);
    if (repair.plan.empty()) return repair;
    // The copy is the file copied by the system with the changed bytes written
    // over it: only the headers (and any appended bytes) pass through here.
    const std::vector<ByteEdit> edits =
        repair_edits(repair.plan, static_cast<std::int64_t>(file.size()));
    repair.after = check_edited(input, edits);
    if (repair.mends() && !out.empty()) write_edited_copy(out, file, edits);
    return repair;
}

}  // namespace pelscan
