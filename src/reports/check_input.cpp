/*
 * Loads a file for its check, leaving out plain pixel rows of a large file where the check can do
 * without them. The constructor reads the head, gets the skippable range from
 * bytes_the_check_ignores, and fills either whole_ or the two sides of sparse_. Offsets in bytes()
 * are file offsets in both cases, and unread_ marks the hole until read_rest fills it.
 */
#include "reports/check_input.hpp"

#include <algorithm>

#include "bitmap/format/bmp_layout.hpp"
#include "bitmap/format/os2_bitmap_array.hpp"
#include "reports/check_report.hpp"
#include "reports/pixel_data_extent.hpp"

namespace pelscan {

namespace {

constexpr std::int64_t kPage = 4096;

// a + b, or INT64_MAX where that does not fit; both are at least 0.
std::int64_t saturated_sum(std::int64_t a, std::int64_t b) {
    // Tested by subtraction, since a + b could itself overflow, which is undefined for signed
    // integers.
    return a > INT64_MAX - b ? INT64_MAX : a + b;
}

// Where the pixel rows may start being skipped: past every byte the headers,
// the masks and the whole colour table the header announces could reach.
std::int64_t after_headers_and_table(const BmpLayout& layout) {
    std::int64_t end = std::max<std::int64_t>(layout.header_end, kLayoutHeadSize);
    end = std::max(end, saturated_sum(layout.masks_offset, layout.masks_size));
    const std::int64_t table_bytes = layout.table_entries_declared > INT64_MAX / 4
                                         ? INT64_MAX
                                         : layout.table_entries_declared * 4;
    return std::max(end, saturated_sum(layout.table_offset, table_bytes));
}

}  // namespace

// An empty result means that the whole file must be read, so each doubtful case returns one.
ByteRange bytes_the_check_ignores(std::span<const std::uint8_t> head, std::int64_t file_size,
                                  PixelFindings findings) {
    if (starts_os2_bitmap_array(head)) return {};
    const BmpLayout layout = read_bmp_layout(head, file_size);
    if (!layout.header_complete || !has_uncompressed_rows(layout) || layout.stride <= 0 ||
        (findings == PixelFindings::by_check && pixels_can_hold_fault(layout))) {
        return {};
    }
    const std::int64_t rows_end =
        saturated_sum(layout.pixel_offset, layout.uncompressed_pixel_bytes);
    if (rows_end > file_size) return {};
    ByteRange range{std::max(layout.pixel_offset, after_headers_and_table(layout)), rows_end};
    // The check reads the profile's own bytes, so a profile touching the rows rules out skipping.
    if (layout.kind == HeaderKind::v5 && layout.profile_size != 0) {
        const std::int64_t start = bmp::kFileHeaderSize + std::int64_t{layout.profile_data};
        const std::int64_t end = start + std::int64_t{layout.profile_size};
        if (start < range.end && end > range.begin) return {};
    }
    // Rounds inwards to keep partly needed pages: [1078, 1000000) becomes [4096, 999424). A short
    // range can turn inside out, which empty() also catches.
    range.begin = (range.begin + kPage - 1) / kPage * kPage;
    range.end = range.end / kPage * kPage;
    return range.empty() ? ByteRange{} : range;
}

CheckInput::CheckInput(const ReadOnlyFile& file, PixelFindings findings) : file_(file) {
    const auto size = static_cast<std::int64_t>(file.size());
    if (size < kPartialReadFrom) {
        whole_ = file.read_at(0, file.size());
        return;
    }
    const std::vector<std::uint8_t> head = file.read_at(0, kLayoutHeadSize);
    unread_ = bytes_the_check_ignores(head, size, findings);
    if (unread_.empty()) {
        whole_ = file.read_at(0, file.size());
        return;
    }
    // Sized for the whole file to keep offsets unchanged; the two reads leave the pages between
    // them untouched.
    sparse_ = LargeArray<std::uint8_t>(static_cast<std::size_t>(size));
    const std::span<std::uint8_t> all(sparse_.data(), sparse_.size());
    file.read_into(0, all.first(static_cast<std::size_t>(unread_.begin)));
    file.read_into(static_cast<std::uint64_t>(unread_.end),
                   all.subspan(static_cast<std::size_t>(unread_.end)));
}

std::span<const std::uint8_t> CheckInput::bytes() const {
    if (sparse_.empty()) return whole_;
    return {sparse_.data(), sparse_.size()};
}

std::span<std::uint8_t> CheckInput::bytes() {
    if (sparse_.empty()) return whole_;
    return {sparse_.data(), sparse_.size()};
}

void CheckInput::read_rest() {
    if (unread_.empty()) return;
    const auto n = static_cast<std::size_t>(unread_.end - unread_.begin);
    file_.read_into(static_cast<std::uint64_t>(unread_.begin),
                    bytes().subspan(static_cast<std::size_t>(unread_.begin), n));
    // Cleared only after the read, so a second call does nothing and an exception leaves the range
    // marked unread.
    unread_ = {};
}

}  // namespace pelscan
