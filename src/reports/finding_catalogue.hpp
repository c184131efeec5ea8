#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace pelscan {

// How bad a finding is: an error makes the file unreadable or wrong as
// written, a warning is a fault readers may trip over, an info is only worth knowing.
enum class Severity { error, warning, info };

// "error", "warning", "info".
std::string_view severity_name(Severity severity);

// Every finding the check report can give. The codes are part of the JSON
// output and must keep their meaning.
enum class FindingCode {
    // Errors.
    cannot_read,
    bad_signature,
    truncated_headers,
    unknown_header_size,
    bad_planes,
    bad_bit_count,
    bit_count_mismatch,
    unknown_compression,
    bad_width,
    zero_height,
    rle_top_down,
    pixel_offset_in_headers,
    pixel_offset_past_end,
    pixels_past_end,
    rle_overrun,
    rle_delta_outside,
    rle_missing_end,
    dimensions_too_large,
    huffman_bad_code,
    huffman_missing_end,
    array_next_outside,
    array_loop,
    array_not_array_header,
    array_without_bitmap,
    // Warnings.
    unusual_bit_count,
    file_size_mismatch,
    size_image_missing,
    size_image_mismatch,
    clr_used_too_large,
    colour_table_cut_short,
    last_row_padding_missing,
    index_past_table,
    rle_run_into_padding,
    mask_zero,
    masks_overlap,
    mask_not_contiguous,
    mask_exceeds_bit_count,
    bits_outside_masks,
    alpha_all_zero,
    profile_outside_file,
    profile_overlaps,
    unknown_colour_space,
    unknown_rendering_intent,
    bad_resolution,
    huffman_overrun,
    array_too_many_elements,
    profile_size_mismatch,
    profile_unreadable,
    profile_colour_space_mismatch,
    linked_name_unterminated,
    linked_name_not_windows_1252,
    profile_offset_from_file_start,
    header_version_mismatch,
    // Infos.
    gap,
    trailing_bytes,
    colour_table_in_direct_colour,
    single_entry_colour_table,
    top_down,
    os2_header,
    unusual_masks,
    alpha_channel,
    unused_byte_set,
    alpha_all_opaque,
    alpha_mask_under_rgb,
    embedded_image,
    embedded_size_differs,
    profile_embedded,
    profile_linked,
    rle_undefined_pixels,
    pixels_not_decoded,
    pixels_not_checked,
    bitmap_array,
    array_element_not_bitmap,
    calibrated_endpoints_zero,
    linear_light_pixels,
    channel_outside_range,
};

// What a finding code stands for.
struct FindingKind {
    FindingCode code;
    std::string_view name;  // stable kebab-case code, e.g. "bad-planes"
    Severity severity;
    std::string_view english;
    std::string_view japanese;
};

const FindingKind& finding_kind(FindingCode code);

// Every kind, in the order of FindingCode.
std::span<const FindingKind> finding_catalogue();

}  // namespace pelscan
