#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "bitmap/files/file_access.hpp"
#include "reports/check_input.hpp"
#include "reports/check_report.hpp"

namespace pelscan {

// One change a repair makes: a header field set to a new value, or bytes
// appended at the end of the file.
struct RepairChange {
    std::string field;        // the header's own name (bfSize, biSizeImage, cPlanes, ...),
                              // or "end-of-bitmap code", "pixel data" for appended bytes
    std::int64_t offset = 0;  // the field's first byte, or where the bytes are appended
    int size = 0;             // bytes of the field; 0 for appended bytes
    std::int64_t old_value = 0;
    std::int64_t new_value = 0;  // appended bytes: how many
    FindingCode code;            // the finding this change answers
    // Appended bytes: what they are (repeated to new_value bytes).
    std::vector<std::uint8_t> appended;
    // Padded pixel data: the picture rows (counted from the top) whose pixels
    // the padding invents, wholly or in part; -1 otherwise.
    std::int64_t first_row = -1;
    std::int64_t last_row = -1;
    // How the new value was decided, when that is not plain from the finding.
    std::string reason;

    bool appends() const { return size == 0; }
};

struct RepairPlan {
    std::vector<RepairChange> changes;  // fields in file order, then appended bytes
    // The errors and warnings no change answers.
    std::vector<Finding> not_repaired;

    bool empty() const { return changes.empty(); }
};

// What a conservative repair of `bytes` changes, given their check report:
// only bookkeeping that can be proved wrong and put right without touching a
// pixel that is defined now. `pad` also completes pixel rows cut off by the
// end of the file with zero bytes (index 0, black), which invents content.
RepairPlan plan_repair(std::span<const std::uint8_t> bytes, const CheckReport& report, bool pad);

// The plan's changes as bytes put in place of a file's: each field's new value,
// and the appended bytes after the `file_size` bytes of the file, in order.
std::vector<ByteEdit> repair_edits(const RepairPlan& plan, std::int64_t file_size);

// The check of the file's bytes with `edits` made. They are made in `input`'s
// own memory, which it then holds, unless they extend the file.
CheckReport check_edited(CheckInput& input, std::span<const ByteEdit> edits);

// The bytes with the plan's changes made.
std::vector<std::uint8_t> apply_repair(std::span<const std::uint8_t> bytes, const RepairPlan& plan);

}  // namespace pelscan
