#include "reports/check_report.hpp"

#include <algorithm>
#include <iterator>
#include <optional>

#include "bitmap/decoding/alpha_census.hpp"
#include "bitmap/decoding/bmp_decoder.hpp"
#include "bitmap/files/file_access.hpp"
#include "bitmap/files/file_error.hpp"
#include "bitmap/format/bmp_layout.hpp"
#include "bitmap/format/bmp_rules.hpp"
#include "bitmap/format/colour_space.hpp"
#include "bitmap/format/icc_profile.hpp"
#include "bitmap/format/os2_bitmap_array.hpp"
#include "bitmap/format/picture_layout.hpp"
#include "bitmap/format/pixel_form.hpp"
#include "reports/alpha_findings.hpp"
#include "reports/byte_map.hpp"
#include "reports/check_input.hpp"
#include "reports/pixel_data_extent.hpp"

namespace pelscan {

bool CheckReport::has(FindingCode code) const {
    return std::any_of(findings.begin(), findings.end(),
                       [code](const Finding& f) { return f.code == code; });
}

bool CheckReport::has_at_least(Severity severity) const {
    return std::any_of(findings.begin(), findings.end(),
                       [severity](const Finding& f) { return f.kind().severity <= severity; });
}

namespace {

namespace ih = bmp::info_header;
namespace ch = bmp::core_header;

// Resolutions above this many pixels per metre (25,400 dpi) are no real device's.
// BMP sizes are 32-bit fields: pixel data beyond this fits in no BMP file.
constexpr std::int64_t kMaxPixelBytes = 0xFFFFFFFF;
// The pixels are decoded for the check only up to this many, or 256 per byte of
// the file: run-length codes can announce huge pictures in a few bytes.
constexpr std::int64_t kMinPixelsChecked = std::int64_t{1} << 24;
constexpr std::int64_t kPixelsCheckedPerByte = 256;

// The finding each fault of the decoder gives, at the fault's offset;
// severity and text come with the code.
struct FaultFinding {
    DecodeFaultKind fault;
    FindingCode code;
    // A fault that explains this one away: a stream cut short leaves its
    // last pixels undefined and its rows short.
    std::optional<DecodeFaultKind> unless;
};

using Fault = DecodeFaultKind;
constexpr FaultFinding kFaultFindings[] = {
    {Fault::rle_overrun, FindingCode::rle_overrun, {}},
    {Fault::rle_run_into_padding, FindingCode::rle_run_into_padding, {}},
    {Fault::rle_delta_outside, FindingCode::rle_delta_outside, {}},
    {Fault::rle_end_missing, FindingCode::rle_missing_end, {}},
    {Fault::pixels_cut, FindingCode::pixels_past_end, Fault::rle_end_missing},
    {Fault::index_past_table, FindingCode::index_past_table, {}},
    {Fault::bits_outside_masks, FindingCode::bits_outside_masks, {}},
    {Fault::unused_byte_set, FindingCode::unused_byte_set, {}},
    {Fault::rle_pixels_undefined, FindingCode::rle_undefined_pixels, Fault::rle_end_missing},
    {Fault::huffman_bad_code, FindingCode::huffman_bad_code, {}},
    {Fault::huffman_overrun, FindingCode::huffman_overrun, {}},
    {Fault::huffman_end_missing, FindingCode::huffman_missing_end, {}},
    {Fault::channel_outside_range, FindingCode::channel_outside_range, {}},
};

constexpr bool every_fault_in_order() {
    if (std::size(kFaultFindings) != kDecodeFaultKinds) return false;
    for (std::size_t i = 0; i < kDecodeFaultKinds; ++i) {
        if (kFaultFindings[i].fault != static_cast<DecodeFaultKind>(i)) return false;
    }
    return true;
}
static_assert(every_fault_in_order(), "one row per fault kind, in the order of DecodeFaultKind");

const FaultFinding& fault_finding(DecodeFaultKind kind) {
    return kFaultFindings[static_cast<std::size_t>(kind)];
}

class Checker {
  public:
    // `decoded` and `map`, when given, are of these bytes: made once and shared.
    // `element` picks the bitmap of an OS/2 bitmap array that is checked; the
    // whole file's own checks (signature, size, chain, byte map) come with
    // the first bitmap only.
    Checker(std::span<const std::uint8_t> bytes, const DecodeReport* decoded, const ByteMap* map,
            std::int64_t element = kFirstBitmap)
        : bytes_(bytes),
          element_(element),
          layout_(read_picture_layout(bytes, element)),
          size_(layout_.file_size),
          decoded_(decoded),
          map_(map) {}

    CheckReport run();
    // The findings, unsorted.
    CheckReport collect();

  private:
    void add(FindingCode code, std::int64_t offset = -1, std::int64_t length = -1) {
        // A finding points into the file or nowhere.
        if (offset < 0 || offset >= size_) offset = -1;
        report_.findings.push_back({code, offset, length});
    }
    bool has_error() const { return report_.has_at_least(Severity::error); }

    bool whole_file() const { return element_ == kFirstBitmap; }
    // Offset in the file of a field of the file header or the information header.
    std::int64_t file_field(bmp::FieldSpot spot) const { return layout_.base + spot.offset; }
    std::int64_t field(bmp::FieldSpot spot) const {
        return layout_.base + bmp::kFileHeaderSize + spot.offset;
    }
    bool core() const { return layout_.kind == HeaderKind::core; }
    bool os2() const { return layout_.kind == HeaderKind::os2; }
    bool header_has(bmp::FieldSpot spot) const {
        return spot.offset + spot.size <= static_cast<std::int64_t>(layout_.header_size);
    }
    bool compressed_data() const { return !has_uncompressed_rows(layout_); }
    const CompressionRule* compression() const {
        return compression_rule(layout_.compression, layout_.kind);
    }
    bool embedded() const { return !core() && compression() != nullptr && compression()->embedded; }

    bool check_file();
    void check_array();
    bool check_headers_present();
    void check_geometry();
    void check_bit_count();
    void check_resolution();
    void check_masks();
    bool stored_alpha_mask() const;
    std::int64_t mask_at(int i) const;
    void check_each_mask(const std::uint32_t (&masks)[4], int count);
    void check_colour_space();
    bool profile_counted_from_file_start() const;
    void check_profile_bytes(const ColourSpace& space);
    void check_pixel_offset();
    void check_colour_table();
    void check_size_image();
    void check_rows_in_file();
    void check_byte_map();
    bool pixels_can_be_faulty() const;
    void check_alpha_declaration();
    void check_pixels();
    void check_embedded_size();
    void check_decoded(const DecodeReport& decoded);

    std::span<const std::uint8_t> bytes_;
    std::int64_t element_;
    BmpLayout layout_;
    std::int64_t size_;
    const DecodeReport* decoded_;
    const ByteMap* map_;
    CheckReport report_;
};

CheckReport Checker::collect() {
    if (!check_file()) return std::move(report_);
    if (check_headers_present()) {
        check_geometry();
        check_bit_count();
        check_resolution();
        check_masks();
        check_alpha_declaration();
        check_colour_space();
        check_pixel_offset();
        check_colour_table();
        check_size_image();
        check_rows_in_file();
        if (whole_file()) check_byte_map();
        if (embedded()) add(FindingCode::embedded_image, layout_.pixel_offset);
        check_pixels();
    }
    return std::move(report_);
}

// Sorts a report: worst first; within a severity in file order, findings without a place last.
void sort_findings(CheckReport& report) {
    std::stable_sort(report.findings.begin(), report.findings.end(),
                     [](const Finding& a, const Finding& b) {
                         if (a.kind().severity != b.kind().severity) {
                             return a.kind().severity < b.kind().severity;
                         }
                         const auto place = [](const Finding& f) {
                             return static_cast<std::uint64_t>(f.offset);  // -1 sorts last
                         };
                         return place(a) < place(b);
                     });
}

CheckReport Checker::run() {
    CheckReport report = collect();
    sort_findings(report);
    return report;
}

// The checks of the whole file before its (first) bitmap's; false when
// there is no bitmap to check.
bool Checker::check_file() {
    if (!whole_file()) return true;
    if (starts_os2_bitmap_array(bytes_)) {
        check_array();
        return picture_base(bytes_) > 0;
    }
    if (!has_bmp_signature(bytes_)) add(FindingCode::bad_signature, 0);
    if (layout_.file_header_complete && layout_.bf_size != size_) {
        add(FindingCode::file_size_mismatch, bmp::file_header::bfSize.offset);
    }
    return true;
}

// The chain of an OS/2 bitmap array. An element's bfSize is the size of its
// headers there, not the file's, so it is not held against the file.
void Checker::check_array() {
    const Os2BitmapArray array = read_os2_bitmap_array(bytes_);
    if (array.elements.empty()) {
        add(FindingCode::truncated_headers);
        return;
    }
    add(FindingCode::bitmap_array, 0);
    switch (array.end) {
        case ArrayChainEnd::last:
            break;
        case ArrayChainEnd::next_outside:
            add(FindingCode::array_next_outside, array.fault_offset);
            break;
        case ArrayChainEnd::loop:
            add(FindingCode::array_loop, array.fault_offset);
            break;
        case ArrayChainEnd::too_many:
            add(FindingCode::array_too_many_elements, array.fault_offset);
            break;
        case ArrayChainEnd::not_array_header:
            add(FindingCode::array_not_array_header, array.fault_offset);
            break;
    }
    for (const ArrayElement& element : array.elements) {
        if (element.kind != ArrayElementKind::bitmap) {
            add(FindingCode::array_element_not_bitmap, element.image_offset);
        }
    }
    if (array.first_bitmap() < 0) {
        add(FindingCode::array_without_bitmap);
        check_byte_map();  // with a bitmap, its checks map the bytes
    }
}

// Whether the headers and stored masks are all in the file and of a known
// kind; nothing else can be read when they are not.
bool Checker::check_headers_present() {
    const std::int64_t room = size_ - layout_.base;
    if (!layout_.file_header_complete || room < bmp::kFileHeaderSize + ih::biSize.size) {
        add(FindingCode::truncated_headers);
        return false;
    }
    if (layout_.kind == HeaderKind::unknown) {
        add(FindingCode::unknown_header_size, field(ih::biSize));
        return false;
    }
    if (!layout_.header_complete || layout_.masks_offset + layout_.masks_size > size_) {
        add(FindingCode::truncated_headers);
        return false;
    }
    if (os2()) add(FindingCode::os2_header, field(ih::biSize));
    return true;
}

void Checker::check_geometry() {
    const std::int64_t planes = field(core() ? ch::bcPlanes : ih::biPlanes);
    const std::int64_t width = field(core() ? ch::bcWidth : ih::biWidth);
    const std::int64_t height = field(core() ? ch::bcHeight : ih::biHeight);
    if (header_has(ih::biPlanes) || core()) {
        if (layout_.planes != 1) add(FindingCode::bad_planes, planes);
    }
    if (layout_.width <= 0) add(FindingCode::bad_width, width);
    if (layout_.height == 0) add(FindingCode::zero_height, height);
    if (layout_.top_down) {
        const bool codes = run_length_form(layout_) != PixelForm::none;
        add(codes ? FindingCode::rle_top_down : FindingCode::top_down, height);
    }
}

void Checker::check_bit_count() {
    const int bits = layout_.bit_count;
    const std::int64_t at = field(core() ? ch::bcBitCount : ih::biBitCount);
    if (core()) {
        if (!allows(kCoreBitCounts, bits)) add(FindingCode::bad_bit_count, at);
        return;
    }
    const CompressionRule* rule = compression();
    if (rule == nullptr) {
        add(FindingCode::unknown_compression, field(ih::biCompression));
    } else if (!bit_count_is_valid(*rule, bits)) {
        add(FindingCode::bad_bit_count, at);
    } else if (!allows(rule->bits, bits)) {
        add(FindingCode::bit_count_mismatch, at);
    } else if (bits == 2) {
        add(FindingCode::unusual_bit_count, at);
    } else if (bits == 64) {
        add(FindingCode::linear_light_pixels, at);
    }
}

void Checker::check_resolution() {
    if (core()) return;
    for (const bmp::FieldSpot spot : {ih::biXPelsPerMeter, ih::biYPelsPerMeter}) {
        if (!header_has(spot)) continue;
        const std::int64_t value = spot.offset == ih::biXPelsPerMeter.offset
                                       ? layout_.x_pels_per_meter
                                       : layout_.y_pels_per_meter;
        if (value < 0 || value > kMaxPelsPerMeter) add(FindingCode::bad_resolution, field(spot));
    }
}

bool Checker::stored_alpha_mask() const {
    return layout_.mask_source == MaskSource::after_header
               ? layout_.masks_size == bmp::kAlphaBitfieldsMasksSize
               : header_has(ih::bV4AlphaMask);
}

// Where mask i (red, green, blue, alpha) is stored.
std::int64_t Checker::mask_at(int i) const {
    const std::int64_t first = layout_.mask_source == MaskSource::after_header
                                   ? layout_.masks_offset
                                   : field(ih::bV4RedMask);
    return first + i * bmp::kMaskSize;
}

void Checker::check_each_mask(const std::uint32_t (&masks)[4], int count) {
    for (int i = 0; i < count; ++i) {
        const std::uint32_t mask = masks[i];
        if (mask == 0) {
            if (i < 3) add(FindingCode::mask_zero, mask_at(i));  // a zero alpha mask means no alpha
            continue;
        }
        if (mask_exceeds_bit_count(mask, layout_.bit_count)) {
            add(FindingCode::mask_exceeds_bit_count, mask_at(i));
        }
        if (!mask_is_contiguous(mask)) add(FindingCode::mask_not_contiguous, mask_at(i));
        for (int j = 0; j < i; ++j) {
            if (masks_overlap(masks[j], mask)) {
                add(FindingCode::masks_overlap, mask_at(i));
                break;
            }
        }
    }
}

void Checker::check_masks() {
    if (layout_.mask_source != MaskSource::after_header &&
        layout_.mask_source != MaskSource::in_header) {
        return;
    }
    const bool stored_alpha = stored_alpha_mask();
    const std::uint32_t alpha = stored_alpha ? layout_.alpha_mask : 0;
    const std::uint32_t masks[4] = {layout_.red_mask, layout_.green_mask, layout_.blue_mask, alpha};
    const std::size_t before = report_.findings.size();
    check_each_mask(masks, stored_alpha ? 4 : 3);
    if (alpha != 0) add(FindingCode::alpha_channel, mask_at(3));
    if (report_.findings.size() != before) {
        // Faults already say the masks are out of the ordinary; alpha is only noted.
        const bool only_alpha = report_.findings.size() == before + 1 &&
                                report_.findings.back().code == FindingCode::alpha_channel;
        if (!only_alpha) return;
    }
    if (!is_common_mask_set({masks[0], masks[1], masks[2], alpha})) {
        add(FindingCode::unusual_masks, mask_at(0));
    }
}

void Checker::check_colour_space() {
    if (layout_.kind != HeaderKind::v4 && layout_.kind != HeaderKind::v5) return;
    const std::uint32_t cs = layout_.cs_type;
    const bool profile = cs == bmp::kCsProfileLinked || cs == bmp::kCsProfileEmbedded;
    if (cs != bmp::kCsCalibratedRgb && cs != bmp::kCsSrgb && cs != bmp::kCsWindowsColorSpace &&
        !profile) {
        add(FindingCode::unknown_colour_space, field(ih::bV4CSType));
    }
    const ColourSpace space = read_colour_space(layout_);
    if (space.kind == ColourSpaceKind::calibrated && space.endpoints_zero) {
        add(FindingCode::calibrated_endpoints_zero, field(ih::bV4Endpoints));
    }
    // Profiles came with the 124-byte header: a shorter one that names one was
    // written for one version and labelled as another.
    if (layout_.kind == HeaderKind::v4 && profile) {
        add(FindingCode::header_version_mismatch, field(ih::bV4CSType));
    }
    if (layout_.kind != HeaderKind::v5) return;
    const std::uint32_t intent = layout_.intent;
    if (intent != 0 && intent != bmp::kGmBusiness && intent != bmp::kGmGraphics &&
        intent != bmp::kGmImages && intent != bmp::kGmAbsColorimetric) {
        add(FindingCode::unknown_rendering_intent, field(ih::bV5Intent));
    }
    if (!profile) return;
    if (cs == bmp::kCsProfileEmbedded && profile_counted_from_file_start()) {
        add(FindingCode::profile_offset_from_file_start, field(ih::bV5ProfileData));
        return;
    }
    // Both below 2^33.
    const std::int64_t start = layout_.base + bmp::kFileHeaderSize + layout_.profile_data;
    const std::int64_t end = start + layout_.profile_size;
    if (layout_.profile_size == 0 || end > size_) {
        add(FindingCode::profile_outside_file, field(ih::bV5ProfileData));
        return;
    }
    add(cs == bmp::kCsProfileEmbedded ? FindingCode::profile_embedded : FindingCode::profile_linked,
        start);
    check_profile_bytes(space);
}

// An embedded profile whose ICC signature ("acsp", 36 bytes in) is not where
// bV5ProfileData says but 14 bytes before it, where an offset from the start
// of the file would put it.
bool Checker::profile_counted_from_file_start() const {
    const auto signature_at = [this](std::int64_t start) {
        constexpr std::int64_t kSignature = 36;
        const std::int64_t at = start + kSignature;  // below 2^34
        if (start < 0 || at + 4 > static_cast<std::int64_t>(bytes_.size())) return false;
        const auto* p = bytes_.data() + at;
        return p[0] == 'a' && p[1] == 'c' && p[2] == 's' && p[3] == 'p';
    };
    const std::int64_t meant = layout_.base + bmp::kFileHeaderSize + layout_.profile_data;
    return !signature_at(meant) && signature_at(layout_.base + layout_.profile_data);
}

// What the profile's own bytes say; the profile lies wholly in the file.
void Checker::check_profile_bytes(const ColourSpace& space) {
    const std::int64_t start = space.profile.offset;
    if (start + space.profile.size > static_cast<std::int64_t>(bytes_.size())) return;
    const auto profile = bytes_.subspan(static_cast<std::size_t>(start),
                                        static_cast<std::size_t>(space.profile.size));
    if (space.kind == ColourSpaceKind::linked) {
        const LinkedName name = read_linked_name(profile);
        if (!name.terminated) add(FindingCode::linked_name_unterminated, start);
        if (!name.windows_1252) add(FindingCode::linked_name_not_windows_1252, start);
        return;
    }
    const IccProfile icc = read_icc_profile(profile);
    if (icc.header_complete && icc.declared_size != space.profile.size) {
        add(FindingCode::profile_size_mismatch, start);
    }
    if (!icc.parsed) {
        add(FindingCode::profile_unreadable, start);
        return;
    }
    constexpr std::int64_t kColourSpaceField = 16;
    if (icc.colour_space != "RGB ")
        add(FindingCode::profile_colour_space_mismatch, start + kColourSpaceField);
}

void Checker::check_pixel_offset() {
    const std::int64_t at = file_field(bmp::file_header::bfOffBits);
    if (layout_.pixel_offset < layout_.table_offset) {
        add(FindingCode::pixel_offset_in_headers, at);
    } else if (layout_.pixel_offset >= size_) {
        add(FindingCode::pixel_offset_past_end, at);
    }
}

void Checker::check_colour_table() {
    const std::int64_t clr_used_at = field(ih::biClrUsed);
    if (layout_.indexed() && layout_.clr_used > (std::uint64_t{1} << layout_.bit_count)) {
        add(FindingCode::clr_used_too_large, clr_used_at);
    }
    // Direct colour: 16, 24, 32 or 64 bits.
    const PixelForm plain = uncompressed_pixel_form(layout_.bit_count);
    if (plain != PixelForm::none && !pixel_form_traits(plain).indexed && layout_.clr_used != 0) {
        add(FindingCode::colour_table_in_direct_colour, layout_.table_offset);
    }
    if (layout_.indexed() && layout_.clr_used == 1) {
        add(FindingCode::single_entry_colour_table, clr_used_at);
    }
    if (layout_.table_entries_declared == 0 || layout_.pixel_offset < layout_.table_offset) return;
    // At most 2^32 entries of 4 bytes.
    const std::int64_t end =
        layout_.table_offset + layout_.table_entries_declared * layout_.entry_size;
    const std::int64_t room = std::min(size_, layout_.pixel_offset);
    if (end > room) {
        add(FindingCode::colour_table_cut_short,
            layout_.clr_used != 0 ? clr_used_at : file_field(bmp::file_header::bfOffBits));
    }
}

void Checker::check_size_image() {
    if (!header_has(ih::biSizeImage)) return;
    const std::int64_t at = field(ih::biSizeImage);
    const std::int64_t size_image = layout_.size_image;
    if (!compressed_data()) {
        if (layout_.stride > 0 && size_image != 0 &&
            size_image != layout_.uncompressed_pixel_bytes) {
            add(FindingCode::size_image_mismatch, at);
        }
        return;
    }
    if (size_image == 0) {
        add(FindingCode::size_image_missing, at);
    } else if (layout_.pixel_offset < size_ && layout_.pixel_offset + size_image > size_) {
        add(FindingCode::size_image_mismatch, at);
    }
}

void Checker::check_rows_in_file() {
    if (compressed_data() || layout_.stride <= 0 || layout_.rows == 0) return;
    const std::int64_t need = layout_.uncompressed_pixel_bytes;
    if (need > kMaxPixelBytes) add(FindingCode::dimensions_too_large, field(ih::biWidth));
    const std::int64_t start = layout_.pixel_offset;
    if (start >= size_ || start < layout_.table_offset) return;  // already an error
    if (need <= size_ - start) return;
    // The last stored row lacking only its padding loses no pixel.
    const std::int64_t last_row = start + std::min(need, kMaxPixelBytes) - layout_.stride;
    if (need <= kMaxPixelBytes &&
        last_row + bmp::row_pixel_bytes(layout_.width, layout_.bit_count) <= size_) {
        add(FindingCode::last_row_padding_missing, last_row);
        return;
    }
    // The first row that is not wholly in the file.
    add(FindingCode::pixels_past_end, start + (size_ - start) / layout_.stride * layout_.stride);
}

void Checker::check_byte_map() {
    const ByteMap made = map_ != nullptr ? ByteMap{} : map_bytes(bytes_, layout_);
    const ByteMap& map = map_ != nullptr ? *map_ : made;
    for (const Region& region : map.regions) {
        if (region.kind == RegionKind::gap) {
            add(FindingCode::gap, region.start, region.end - region.start);
        }
        if (region.kind == RegionKind::trailing) add(FindingCode::trailing_bytes, region.start);
    }
    for (const Overlap& overlap : map.overlaps) {
        if (overlap.first == RegionKind::icc_profile || overlap.second == RegionKind::icc_profile) {
            add(FindingCode::profile_overlaps, overlap.start);
        }
    }
}

bool Checker::pixels_can_be_faulty() const {
    return pixels_can_hold_fault(layout_);
}

// The embedded stream's own header against the BMP header's size.
void Checker::check_embedded_size() {
    SpanSource source(bytes_);
    const DecodeReport planned = decoded_ != nullptr ? *decoded_ : plan_bmp(source, element_);
    if (planned.embedded_width == 0) return;  // a stream whose header cannot be read
    if (planned.embedded_width != layout_.width || planned.embedded_height != layout_.rows) {
        add(FindingCode::embedded_size_differs, layout_.pixel_offset);
    }
}

void Checker::check_pixels() {
    if (has_error()) return;
    if (embedded()) {
        check_embedded_size();
        return;
    }
    const std::int64_t pixels = layout_.width * layout_.rows;  // below 2^62
    if (pixels > std::max(kMinPixelsChecked, size_ * kPixelsCheckedPerByte)) {
        add(FindingCode::pixels_not_checked);
        return;
    }
    if (!pixels_can_be_faulty()) return;
    // The findings need the indices, not their colours.
    SpanSource source(bytes_);
    const DecodeReport decoded = decoded_ != nullptr
                                     ? *decoded_
                                     : decode_bmp_rows(
                                           source, [](const DecodeReport&) {},
                                           [](const DecodedRow&) {}, RowColours::none, element_);
    check_decoded(decoded);
}

void Checker::check_decoded(const DecodeReport& decoded) {
    if (decoded.outcome == DecodeOutcome::compression_not_decoded) {
        // A known method this program does not decode (CMYK and its run-length codes).
        add(FindingCode::pixels_not_decoded, field(ih::biCompression));
        return;
    }
    for (const DecodeFault& fault : decoded.faults) {
        const FaultFinding& finding = fault_finding(fault.kind);
        if (finding.unless && decoded.faults.has(*finding.unless)) continue;
        if (report_.has(finding.code)) continue;  // found from the headers already
        add(finding.code, fault.offset);
    }
    for (const Finding& finding : alpha_value_findings(decoded.alpha, layout_)) {
        add(finding.code, finding.offset);
    }
}

void Checker::check_alpha_declaration() {
    const AlphaCensus declared = alpha_declaration(layout_);
    if (declared.declared == AlphaDeclared::rgb_header) {
        add(FindingCode::alpha_mask_under_rgb, declared.declared_at);
    }
}

// The checks of every bitmap of an OS/2 bitmap array after its first.
void check_later_elements(std::span<const std::uint8_t> bytes, CheckReport& report) {
    if (!starts_os2_bitmap_array(bytes)) return;
    const Os2BitmapArray array = read_os2_bitmap_array(bytes);
    const std::int64_t first = array.first_bitmap();
    if (first < 0) return;
    for (std::size_t i = static_cast<std::size_t>(first) + 1; i < array.elements.size(); ++i) {
        if (array.elements[i].kind != ArrayElementKind::bitmap) continue;
        CheckReport more = Checker(bytes, nullptr, nullptr, static_cast<std::int64_t>(i)).collect();
        report.findings.insert(report.findings.end(), more.findings.begin(), more.findings.end());
    }
    sort_findings(report);
}

}  // namespace

// Plain rows (already found wholly in the file) can hold no fault when every
// value a pixel can take is sound: a colour table with an entry for every
// index, masks that cover every bit, or 24-bit colour. Decoding them would find nothing.
// 64-bit channels may lie outside 0..1, which only their values show.
bool pixels_can_hold_fault(const BmpLayout& layout) {
    if (!has_uncompressed_rows(layout)) return true;
    const int bits = layout.bit_count;
    if (layout.indexed()) return layout.table_entries < (std::int64_t{1} << bits);
    if (pixel_form_traits(layout).channels == ChannelLayout::bgra16_linear) return true;
    if (bits != 16 && bits != 32) return false;
    // Declared alpha is told apart by what the pixels hold.
    if (alpha_declaration(layout).declared != AlphaDeclared::none) return true;
    const std::uint32_t every_bit = bits == 16 ? 0xFFFF : 0xFFFFFFFF;
    const std::uint32_t covered =
        layout.red_mask | layout.green_mask | layout.blue_mask | layout.alpha_mask;
    return (covered & every_bit) != every_bit;
}

CheckReport check_bmp(std::span<const std::uint8_t> bytes) {
    CheckReport report = Checker(bytes, nullptr, nullptr).run();
    check_later_elements(bytes, report);
    return report;
}

CheckReport check_bmp(std::span<const std::uint8_t> bytes, const DecodeReport& decoded,
                      const ByteMap& map) {
    CheckReport report = Checker(bytes, &decoded, &map).run();
    check_later_elements(bytes, report);
    return report;
}

CheckReport check_bmp_file(const std::string& path) {
    try {
        const ReadOnlyFile file(path);
        const CheckInput input(file);
        return check_bmp(input.bytes());
    } catch (const FileError&) {
        CheckReport report;
        report.findings.push_back({FindingCode::cannot_read, -1});
        return report;
    }
}

}  // namespace pelscan
