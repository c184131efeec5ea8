#include "reports/repair_plan.hpp"

#include <algorithm>
#include <set>
#include <utility>
#include <variant>

#include "bitmap/format/bmp_format.hpp"
#include "bitmap/format/bmp_layout.hpp"
#include "reports/header_fields.hpp"
#include "reports/pixel_data_extent.hpp"

namespace pelscan {

namespace {

namespace ih = bmp::info_header;

// Every size and offset field of a BMP file is 32 bits wide.
constexpr std::int64_t kLargestField = 0xFFFFFFFF;
// Padding beyond this many bytes would be most of a picture made up; not offered.
constexpr std::int64_t kLargestPadding = std::int64_t{1} << 30;

class Planner {
  public:
    Planner(std::span<const std::uint8_t> bytes, const CheckReport& report, bool pad)
        : bytes_(bytes),
          report_(report),
          layout_(read_bmp_layout(bytes)),
          fields_(list_header_fields(bytes, layout_)),
          pad_(pad),
          size_after_(layout_.file_size),
          pixel_offset_(layout_.pixel_offset) {}

    RepairPlan run();

  private:
    const Finding* finding(FindingCode code) const {
        for (const Finding& f : report_.findings) {
            if (f.code == code) return &f;
        }
        return nullptr;
    }
    bool answer(FindingCode code, std::int64_t offset, std::int64_t value, std::string reason = {});
    void append(RepairChange change);

    bool repairable() const;
    void plan_planes();
    void plan_resolution();
    void plan_pixel_offset();
    void plan_colour_count();
    void plan_rle_end();
    void plan_padding();
    void plan_size_image();
    void plan_file_size();
    RepairPlan finish();

    std::span<const std::uint8_t> bytes_;
    const CheckReport& report_;
    BmpLayout layout_;
    HeaderFieldList fields_;
    bool pad_;
    std::int64_t size_after_;    // the file's size once the appended bytes are in
    std::int64_t pixel_offset_;  // bfOffBits once repaired
    bool pixel_offset_sound_ = true;
    std::vector<RepairChange> changes_;
    std::set<std::pair<FindingCode, std::int64_t>> answered_;
};

// Sets the field at `offset` to `value` in answer to a finding; false when the
// header has no such field in the file or the value would not fit it.
bool Planner::answer(FindingCode code, std::int64_t offset, std::int64_t value,
                     std::string reason) {
    const auto entry =
        std::find_if(fields_.fields.begin(), fields_.fields.end(),
                     [offset](const HeaderFieldEntry& e) { return e.offset == offset; });
    if (entry == fields_.fields.end() || entry->missing) return false;
    const auto* old = std::get_if<std::int64_t>(&entry->value);
    if (old == nullptr || value < 0 || value > (std::int64_t{1} << (8 * entry->size)) - 1) {
        return false;
    }
    answered_.insert({code, offset});
    // Two findings about one field ask for the same value.
    const bool planned =
        std::any_of(changes_.begin(), changes_.end(),
                    [offset](const RepairChange& c) { return c.offset == offset; });
    if (*old == value || planned) return true;
    RepairChange change{entry->name, offset, entry->size, *old, value,
                        code,        {},     -1,          -1,   std::move(reason)};
    changes_.push_back(std::move(change));
    return true;
}

void Planner::append(RepairChange change) {
    answered_.insert({change.code, -1});
    size_after_ += change.new_value;
    changes_.push_back(std::move(change));
}

// Nothing is guessed about a file whose headers are not all there and known.
bool Planner::repairable() const {
    return !report_.has(FindingCode::bad_signature) &&
           !report_.has(FindingCode::truncated_headers) &&
           !report_.has(FindingCode::unknown_header_size) && layout_.header_complete;
}

void Planner::plan_planes() {
    if (const Finding* f = finding(FindingCode::bad_planes)) answer(f->code, f->offset, 1);
}

// A resolution is only a hint to printers: 0 says "not given".
void Planner::plan_resolution() {
    for (const Finding& f : report_.findings) {
        if (f.code == FindingCode::bad_resolution) answer(f.code, f.offset, 0);
    }
}

// bfOffBits is moved only for plain rows, and only when exactly one offset
// leaves room for the whole colour table before the rows and the rows before
// the end of the file: the rows then take the file's last bytes.
void Planner::plan_pixel_offset() {
    const Finding* f = finding(FindingCode::pixel_offset_in_headers);
    if (f == nullptr) f = finding(FindingCode::pixel_offset_past_end);
    if (f == nullptr) return;
    pixel_offset_sound_ = false;
    if (!has_uncompressed_rows(layout_) || layout_.stride <= 0) return;
    std::int64_t entries = layout_.table_entries_declared;
    if (layout_.indexed()) entries = std::min(entries, std::int64_t{1} << layout_.bit_count);
    const std::int64_t table_end = layout_.table_offset + entries * layout_.entry_size;
    const std::int64_t rows_start = layout_.file_size - layout_.uncompressed_pixel_bytes;
    if (rows_start != table_end) return;
    const std::string reason =
        "the only offset with the colour table before the pixel rows and "
        "the rows ending at the end of the file";
    if (answer(f->code, f->offset, rows_start, reason)) {
        pixel_offset_ = rows_start;
        pixel_offset_sound_ = true;
    }
}

// A colour count past what the table can hold, or past what the file holds,
// is cut to the entries the file holds: the pixels keep their colours, as
// indices past those were black before and stay so.
void Planner::plan_colour_count() {
    const std::int64_t at = bmp::in_file(ih::biClrUsed).offset;
    for (const Finding& f : report_.findings) {
        const bool count_fault = f.code == FindingCode::clr_used_too_large ||
                                 (f.code == FindingCode::colour_table_cut_short && f.offset == at);
        if (!count_fault || !pixel_offset_sound_ || pixel_offset_ != layout_.pixel_offset) continue;
        std::int64_t entries = layout_.table_entries;
        if (layout_.indexed()) {
            // 0 would mean a full table: an indexed picture needs at least one entry.
            if (entries == 0) continue;
            entries = std::min(entries, std::int64_t{1} << layout_.bit_count);
        }
        answer(f.code, at, entries);
    }
}

// Run-length codes that stop at the end of the file between two codes are
// closed with an end-of-bitmap code; a code cut in half is left alone.
void Planner::plan_rle_end() {
    const PixelForm codes = run_length_form(layout_);
    if (!report_.has(FindingCode::rle_missing_end) || codes == PixelForm::none ||
        !pixel_offset_sound_) {
        return;
    }
    const RleStreamExtent extent =
        rle_stream_extent(bytes_, pixel_offset_, pixel_form_traits(codes));
    if (extent.has_end_code || !extent.whole) return;
    RepairChange change{"end-of-bitmap code",         layout_.file_size, 0,  0,  2,
                        FindingCode::rle_missing_end, {0x00, 0x01},      -1, -1, {}};
    append(std::move(change));
}

// With --pad, plain rows cut off by the end of the file (or only the last
// row's padding) are completed with zero bytes.
void Planner::plan_padding() {
    const Finding* f = finding(FindingCode::pixels_past_end);
    if (f == nullptr) f = finding(FindingCode::last_row_padding_missing);
    if (!pad_ || f == nullptr || !has_uncompressed_rows(layout_) || layout_.stride <= 0 ||
        !pixel_offset_sound_ || pixel_offset_ != layout_.pixel_offset ||
        report_.has(FindingCode::dimensions_too_large)) {
        return;
    }
    const std::int64_t size = layout_.file_size;
    const std::int64_t end = pixel_offset_ + layout_.uncompressed_pixel_bytes;
    if (end <= size || end - size > kLargestPadding) return;
    // Stored rows from this one on are not wholly in the file.
    const std::int64_t first_stored = (size - pixel_offset_) / layout_.stride;
    const std::int64_t last_stored = layout_.rows - 1;
    RepairChange change{"pixel data", size, 0, 0, end - size, f->code, {0x00}, -1, -1, {}};
    if (layout_.top_down) {
        change.first_row = first_stored;
        change.last_row = last_stored;
    } else {
        change.first_row = layout_.rows - 1 - last_stored;
        change.last_row = layout_.rows - 1 - first_stored;
    }
    append(std::move(change));
    answered_.insert({f->code, f->offset});
}

// biSizeImage: stride x rows for plain rows, the bytes of the codes for run-length data.
void Planner::plan_size_image() {
    const std::int64_t at = bmp::in_file(ih::biSizeImage).offset;
    const Finding* f = finding(FindingCode::size_image_missing);
    if (f == nullptr) f = finding(FindingCode::size_image_mismatch);
    const bool rle_closed = report_.has(FindingCode::rle_missing_end) &&
                            answered_.count({FindingCode::rle_missing_end, -1}) != 0;
    if (f == nullptr && !(rle_closed && layout_.size_image != 0)) return;
    const FindingCode code = f != nullptr ? f->code : FindingCode::rle_missing_end;
    if (has_uncompressed_rows(layout_)) {
        if (layout_.stride > 0 && layout_.uncompressed_pixel_bytes <= kLargestField) {
            answer(code, at, layout_.uncompressed_pixel_bytes);
        }
        return;
    }
    const PixelForm codes = run_length_form(layout_);
    if (codes == PixelForm::none || !pixel_offset_sound_) return;
    if (rle_closed) {
        answer(code, at, size_after_ - pixel_offset_);
        return;
    }
    const RleStreamExtent extent =
        rle_stream_extent(bytes_, pixel_offset_, pixel_form_traits(codes));
    if (extent.has_end_code) answer(code, at, extent.end - pixel_offset_);
}

// bfSize: the size of the file as it will be.
void Planner::plan_file_size() {
    const Finding* f = finding(FindingCode::file_size_mismatch);
    const bool grown = size_after_ != layout_.file_size;
    if (f == nullptr && !(grown && layout_.bf_size != size_after_)) return;
    // A file cut short keeps the size it should have.
    const bool cut_short = report_.has(FindingCode::pixels_past_end) ||
                           report_.has(FindingCode::last_row_padding_missing);
    if (size_after_ > kLargestField || (cut_short && !grown)) {
        return;
    }
    const FindingCode code = f != nullptr ? f->code : changes_.back().code;
    answer(code, bmp::file_header::bfSize.offset, size_after_);
}

RepairPlan Planner::finish() {
    RepairPlan plan;
    for (const Finding& f : report_.findings) {
        if (f.kind().severity == Severity::info) continue;
        const bool done = answered_.count({f.code, f.offset}) != 0 ||
                          (f.offset < 0 && answered_.count({f.code, -1}) != 0);
        if (!done) plan.not_repaired.push_back(f);
    }
    std::stable_sort(changes_.begin(), changes_.end(),
                     [](const RepairChange& a, const RepairChange& b) {
                         if (a.appends() != b.appends()) return !a.appends();
                         return a.offset < b.offset;
                     });
    plan.changes = std::move(changes_);
    return plan;
}

RepairPlan Planner::run() {
    if (repairable()) {
        plan_planes();
        plan_resolution();
        plan_pixel_offset();
        plan_colour_count();
        plan_rle_end();
        plan_padding();
        plan_size_image();
        plan_file_size();
    }
    return finish();
}

std::vector<std::uint8_t> edited_copy(std::span<const std::uint8_t> bytes,
                                      std::span<const ByteEdit> edits) {
    std::vector<std::uint8_t> out(bytes.begin(), bytes.end());
    for (const ByteEdit& edit : edits) {
        const std::size_t end = static_cast<std::size_t>(edit.offset) + edit.bytes.size();
        if (end > out.size()) out.resize(end);
        std::copy(edit.bytes.begin(), edit.bytes.end(),
                  out.begin() + static_cast<std::ptrdiff_t>(edit.offset));
    }
    return out;
}

}  // namespace

RepairPlan plan_repair(std::span<const std::uint8_t> bytes, const CheckReport& report, bool pad) {
    return Planner(bytes, report, pad).run();
}

std::vector<ByteEdit> repair_edits(const RepairPlan& plan, std::int64_t file_size) {
    std::vector<ByteEdit> edits;
    auto end = static_cast<std::uint64_t>(file_size);
    for (const RepairChange& change : plan.changes) {
        ByteEdit edit;
        if (change.appends()) {
            const std::size_t pattern = change.appended.size();
            edit.offset = end;
            edit.bytes.resize(static_cast<std::size_t>(change.new_value));
            for (std::size_t i = 0; i < edit.bytes.size(); ++i) {
                edit.bytes[i] = change.appended[i % pattern];
            }
            end += edit.bytes.size();
        } else {
            edit.offset = static_cast<std::uint64_t>(change.offset);
            for (int i = 0; i < change.size; ++i) {
                edit.bytes.push_back(static_cast<std::uint8_t>(change.new_value >> (8 * i)));
            }
        }
        edits.push_back(std::move(edit));
    }
    return edits;
}

CheckReport check_edited(CheckInput& input, std::span<const ByteEdit> edits) {
    const std::size_t size = input.bytes().size();
    const bool extends = std::any_of(edits.begin(), edits.end(), [size](const ByteEdit& e) {
        return e.offset + e.bytes.size() > size;
    });
    if (extends) {
        input.read_rest();
        return check_bmp(edited_copy(std::as_const(input).bytes(), edits));
    }
    const std::span<std::uint8_t> bytes = input.bytes();
    for (const ByteEdit& edit : edits) {
        std::copy(edit.bytes.begin(), edit.bytes.end(),
                  bytes.begin() + static_cast<std::ptrdiff_t>(edit.offset));
    }
    // New header values may make the check look at pixels it skipped before.
    const ByteRange unread = input.unread();
    if (!unread.empty()) {
        const ByteRange ignored =
            bytes_the_check_ignores(bytes.first(static_cast<std::size_t>(kLayoutHeadSize)),
                                    static_cast<std::int64_t>(size));
        if (ignored.begin > unread.begin || ignored.end < unread.end) input.read_rest();
    }
    return check_bmp(input.bytes());
}

std::vector<std::uint8_t> apply_repair(std::span<const std::uint8_t> bytes,
                                       const RepairPlan& plan) {
    return edited_copy(bytes, repair_edits(plan, static_cast<std::int64_t>(bytes.size())));
}

}  // namespace pelscan
