/*
 * Keeps the faults of one decode in a vector sorted by kind, with at most one entry per kind.
 * Because note() drops repeats, the stored offset belongs to the first fault of its kind.
 */
#include "bitmap/decoding/decode_fault.hpp"

#include <algorithm>

namespace pelscan {

void DecodeFaults::note(DecodeFaultKind kind, std::int64_t offset) {
    // lower_bound yields the insertion point that preserves the order, so a duplicate can only sit
    // exactly there.
    const auto at = std::lower_bound(
        list_.begin(), list_.end(), kind,
        [](const DecodeFault& fault, DecodeFaultKind k) { return fault.kind < k; });
    if (at != list_.end() && at->kind == kind) return;
    list_.insert(at, DecodeFault{kind, offset});
}

const DecodeFault* DecodeFaults::find(DecodeFaultKind kind) const {
    const auto at = std::find_if(list_.begin(), list_.end(),
                                 [kind](const DecodeFault& fault) { return fault.kind == kind; });
    return at == list_.end() ? nullptr : &*at;
}

std::int64_t DecodeFaults::offset(DecodeFaultKind kind) const {
    const DecodeFault* fault = find(kind);
    return fault == nullptr ? -1 : fault->offset;
}

}  // namespace pelscan
