/*
 * Holds the fixed table that gives each finding code its name, severity and two texts, and serves
 * it one row at a time or whole. Lookup uses the code's numeric value as the row index, so the
 * table must follow the order of FindingCode; a compile-time check enforces that. Everything here
 * is constant data with static storage, so no call has to come first, and the references, spans
 * and string views handed out stay valid for the whole run of the program.
 */
#include "reports/finding_catalogue.hpp"

#include <iterator>

#include "texts/messages.hpp"

namespace pelscan {

namespace {

// A row's position is its code's number: cannot_read is row 0, unusual_bit_count row 24, gap row
// 53 and channel_outside_range row 75. A new code therefore needs its row at the same place in the
// table as its enumerator has in the enum. The columns follow the order of FindingKind's fields;
// name and both texts are string views, so the compiler cannot notice when two of them are
// swapped. Long texts are split into adjacent literals that the compiler joins with nothing
// between them, so the space before a closing quote keeps two words apart.
constexpr FindingKind kCatalogue[] = {
    {FindingCode::cannot_read, "cannot-read", Severity::error, "The file cannot be read.",
     messages::kCannotRead},
    {FindingCode::bad_signature, "bad-signature", Severity::error,
     "The file does not start with the signature \"BM\".", messages::kCheckBadSignature},
    {FindingCode::truncated_headers, "truncated-headers", Severity::error,
     "The file ends inside its headers.", messages::kCheckTruncatedHeaders},
    {FindingCode::unknown_header_size, "unknown-header-size", Severity::error,
     "biSize names no known information header.", messages::kCheckUnknownHeaderSize},
    {FindingCode::bad_planes, "bad-planes", Severity::error, "biPlanes is not 1.",
     messages::kCheckBadPlanes},
    {FindingCode::bad_bit_count, "bad-bit-count", Severity::error,
     "The bit count is not one a BMP file can have.", messages::kCheckBadBitCount},
    {FindingCode::bit_count_mismatch, "bit-count-mismatch", Severity::error,
     "The bit count does not go with the compression (RLE8 needs 8, RLE4 4, bit fields 16 or 32).",
     messages::kCheckBitCountMismatch},
    {FindingCode::unknown_compression, "unknown-compression", Severity::error,
     "biCompression is not a known method.", messages::kCheckUnknownCompression},
    {FindingCode::bad_width, "bad-width", Severity::error, "The width is zero or negative.",
     messages::kCheckBadWidth},
    {FindingCode::zero_height, "zero-height", Severity::error, "The height is zero.",
     messages::kCheckZeroHeight},
    {FindingCode::rle_top_down, "rle-top-down", Severity::error,
     "A run-length picture has a negative height (top-down rows).", messages::kCheckRleTopDown},
    {FindingCode::pixel_offset_in_headers, "pixel-offset-in-headers", Severity::error,
     "bfOffBits points inside the headers or bit masks.", messages::kCheckPixelOffsetInHeaders},
    {FindingCode::pixel_offset_past_end, "pixel-offset-past-end", Severity::error,
     "bfOffBits points past the end of the file.", messages::kCheckPixelOffsetPastEnd},
    {FindingCode::pixels_past_end, "pixels-past-end", Severity::error,
     "Pixel rows run past the end of the file.", messages::kCheckPixelsPastEnd},
    {FindingCode::rle_overrun, "rle-overrun", Severity::error,
     "A run-length code writes past the picture.", messages::kCheckRleOverrun},
    {FindingCode::rle_delta_outside, "rle-delta-outside", Severity::error,
     "A run-length delta moves the position outside the picture (above the top row or right "
     "of the last column).",
     messages::kCheckRleDeltaOutside},
    {FindingCode::rle_missing_end, "rle-missing-end", Severity::error,
     "The run-length data ends without its end-of-bitmap code.", messages::kCheckRleMissingEnd},
    {FindingCode::dimensions_too_large, "dimensions-too-large", Severity::error,
     "No BMP file can hold the pixel data of this width and height.",
     messages::kCheckDimensionsTooLarge},
    {FindingCode::huffman_bad_code, "huffman-bad-code", Severity::error,
     "The Huffman 1D data holds bits that are no code; the picture ends there.",
     messages::kCheckHuffmanBadCode},
    {FindingCode::huffman_missing_end, "huffman-missing-end", Severity::error,
     "The Huffman 1D data ends before the last row.", messages::kCheckHuffmanMissingEnd},
    {FindingCode::array_next_outside, "array-next-outside", Severity::error,
     "offNext of the bitmap array points outside the file.", messages::kCheckArrayNextOutside},
    {FindingCode::array_loop, "array-loop", Severity::error,
     "offNext of the bitmap array leads back to an earlier element: the chain loops.",
     messages::kCheckArrayLoop},
    {FindingCode::array_not_array_header, "array-not-array-header", Severity::error,
     "offNext of the bitmap array points to bytes that do not start with \"BA\".",
     messages::kCheckArrayNotArrayHeader},
    {FindingCode::array_without_bitmap, "array-without-bitmap", Severity::error,
     "The bitmap array holds no bitmap.", messages::kCheckArrayWithoutBitmap},
    {FindingCode::unusual_bit_count, "unusual-bit-count", Severity::warning,
     "2 bits per pixel is a Windows CE form that most readers refuse.",
     messages::kCheckUnusualBitCount},
    {FindingCode::file_size_mismatch, "file-size-mismatch", Severity::warning,
     "bfSize differs from the size of the file.", messages::kCheckFileSizeMismatch},
    {FindingCode::size_image_missing, "size-image-missing", Severity::warning,
     "biSizeImage is 0 for a compressed picture.", messages::kCheckSizeImageMissing},
    {FindingCode::size_image_mismatch, "size-image-mismatch", Severity::warning,
     "biSizeImage does not match the size of the pixel data.", messages::kCheckSizeImageMismatch},
    {FindingCode::clr_used_too_large, "clr-used-too-large", Severity::warning,
     "biClrUsed is larger than the bit count allows.", messages::kCheckClrUsedTooLarge},
    {FindingCode::colour_table_cut_short, "colour-table-cut-short", Severity::warning,
     "The colour table runs into the pixel data or past the end of the file.",
     messages::kCheckColourTableCutShort},
    {FindingCode::last_row_padding_missing, "last-row-padding-missing", Severity::warning,
     "The last row's padding is missing; every pixel is in the file.",
     messages::kCheckLastRowPaddingMissing},
    {FindingCode::index_past_table, "index-past-table", Severity::warning,
     "Some pixels use an index past the end of the colour table.", messages::kCheckIndexPastTable},
    {FindingCode::rle_run_into_padding, "rle-run-into-padding", Severity::warning,
     "A run-length code runs past the row's last pixel into its padding columns.",
     messages::kCheckRleRunIntoPadding},
    {FindingCode::mask_zero, "mask-zero", Severity::warning, "A bit mask is zero.",
     messages::kCheckMaskZero},
    {FindingCode::masks_overlap, "masks-overlap", Severity::warning,
     "Bit masks overlap each other.", messages::kCheckMasksOverlap},
    {FindingCode::mask_not_contiguous, "mask-not-contiguous", Severity::warning,
     "A bit mask has a hole in it.", messages::kCheckMaskNotContiguous},
    {FindingCode::mask_exceeds_bit_count, "mask-exceeds-bit-count", Severity::warning,
     "A bit mask has bits beyond the bit count.", messages::kCheckMaskExceedsBitCount},
    {FindingCode::bits_outside_masks, "bits-outside-masks", Severity::warning,
     "Some pixels have bits set that no mask covers.", messages::kCheckBitsOutsideMasks},
    {FindingCode::alpha_all_zero, "alpha-all-zero", Severity::warning,
     "Alpha is declared but every pixel's alpha is 0: readers that use alpha show nothing "
     "(the picture fully transparent), readers that ignore alpha or take all-zero alpha as "
     "absent show it opaque.",
     messages::kCheckAlphaAllZero},
    {FindingCode::profile_outside_file, "profile-outside-file", Severity::warning,
     "The ICC profile lies outside the file.", messages::kCheckProfileOutsideFile},
    {FindingCode::profile_overlaps, "profile-overlaps", Severity::warning,
     "The ICC profile shares bytes with other data.", messages::kCheckProfileOverlaps},
    {FindingCode::unknown_colour_space, "unknown-colour-space", Severity::warning,
     "bV4CSType is not a known colour space.", messages::kCheckUnknownColourSpace},
    {FindingCode::unknown_rendering_intent, "unknown-rendering-intent", Severity::warning,
     "bV5Intent is not a known rendering intent.", messages::kCheckUnknownRenderingIntent},
    {FindingCode::bad_resolution, "bad-resolution", Severity::warning,
     "A resolution field is negative or absurd.", messages::kCheckBadResolution},
    {FindingCode::huffman_overrun, "huffman-overrun", Severity::warning,
     "A Huffman 1D run goes past the end of its row.", messages::kCheckHuffmanOverrun},
    {FindingCode::array_too_many_elements, "array-too-many-elements", Severity::warning,
     "The bitmap array has too many elements; the rest of the chain is not read.",
     messages::kCheckArrayTooManyElements},
    {FindingCode::profile_size_mismatch, "profile-size-mismatch", Severity::warning,
     "bV5ProfileSize differs from the size the ICC profile's own header gives.",
     messages::kCheckProfileSizeMismatch},
    {FindingCode::profile_unreadable, "profile-unreadable", Severity::warning,
     "The embedded ICC profile cannot be read as a profile.", messages::kCheckProfileUnreadable},
    {FindingCode::profile_colour_space_mismatch, "profile-colour-space-mismatch", Severity::warning,
     "The ICC profile is not for RGB colours (a CMYK or grey profile on RGB pixels).",
     messages::kCheckProfileColourSpaceMismatch},
    {FindingCode::linked_name_unterminated, "linked-name-unterminated", Severity::warning,
     "The linked profile's file name has no NUL at its end.",
     messages::kCheckLinkedNameUnterminated},
    {FindingCode::linked_name_not_windows_1252, "linked-name-not-windows-1252", Severity::warning,
     "The linked profile's file name is not Windows-1252 text.",
     messages::kCheckLinkedNameNotWindows1252},
    {FindingCode::profile_offset_from_file_start, "profile-offset-from-file-start",
     Severity::warning,
     "bV5ProfileData counts from the start of the file; it counts from the information header.",
     messages::kCheckProfileOffsetFromFileStart},
    {FindingCode::header_version_mismatch, "header-version-mismatch", Severity::warning,
     "The header's size names one version of the format, but it holds a value only another "
     "version has (a profile in a 108-byte V4 header).",
     messages::kCheckHeaderVersionMismatch},
    {FindingCode::gap, "gap", Severity::info, "Bytes that no structure describes.",
     messages::kCheckGap},
    {FindingCode::trailing_bytes, "trailing-bytes", Severity::info,
     "Bytes after the end of the data.", messages::kCheckTrailingBytes},
    {FindingCode::colour_table_in_direct_colour, "colour-table-in-direct-colour", Severity::info,
     "A picture without palette indices carries a colour table.",
     messages::kCheckColourTableInDirectColour},
    {FindingCode::single_entry_colour_table, "single-entry-colour-table", Severity::info,
     "The colour table has a single entry: the picture can show one colour only.",
     messages::kCheckSingleEntryColourTable},
    {FindingCode::top_down, "top-down", Severity::info, "The rows are stored top row first.",
     messages::kCheckTopDown},
    {FindingCode::os2_header, "os2-header", Severity::info,
     "An OS/2 2.x information header; some programs cannot read it.", messages::kCheckOs2Header},
    {FindingCode::unusual_masks, "unusual-masks", Severity::info,
     "The bit masks are not one of the common sets.", messages::kCheckUnusualMasks},
    {FindingCode::alpha_channel, "alpha-channel", Severity::info,
     "An alpha mask declares alpha (opacity): readers that use it (browsers, most image "
     "editors) show pixels of low alpha as transparent, readers that ignore it (Windows GDI, "
     "many viewers) show every pixel opaque.",
     messages::kCheckAlphaChannel},
    {FindingCode::unused_byte_set, "unused-byte-set", Severity::info,
     "The fourth byte of 32-bit pixels is set though no alpha mask declares alpha: readers "
     "that ignore it (Windows GDI, many viewers) show the picture opaque, readers that take it "
     "as alpha show pixels whose fourth byte is 0 as transparent.",
     messages::kCheckUnusedByteSet},
    {FindingCode::alpha_all_opaque, "alpha-all-opaque", Severity::info,
     "Alpha is declared and every pixel is fully opaque: readers show the picture the same "
     "whether they use alpha or not.",
     messages::kCheckAlphaAllOpaque},
    {FindingCode::alpha_mask_under_rgb, "alpha-mask-under-rgb", Severity::info,
     "A V4/V5 header names an alpha mask but the compression is BI_RGB: Windows GDI and most "
     "viewers ignore it and show the picture opaque; readers that honour it (browsers, "
     "programs reading the clipboard) show its alpha.",
     messages::kCheckAlphaMaskUnderRgb},
    {FindingCode::embedded_image, "embedded-image", Severity::info,
     "The pixel data is an embedded JPEG or PNG stream.", messages::kCheckEmbeddedImage},
    {FindingCode::embedded_size_differs, "embedded-size-differs", Severity::info,
     "The embedded picture's own size differs from the header's width and height.",
     messages::kCheckEmbeddedSizeDiffers},
    {FindingCode::profile_embedded, "profile-embedded", Severity::info,
     "The file carries an embedded ICC profile.", messages::kCheckProfileEmbedded},
    {FindingCode::profile_linked, "profile-linked", Severity::info,
     "The colour profile is another file, named in this one.", messages::kCheckProfileLinked},
    {FindingCode::rle_undefined_pixels, "rle-undefined-pixels", Severity::info,
     "Run-length codes leave some pixels undefined.", messages::kCheckRleUndefinedPixels},
    {FindingCode::pixels_not_decoded, "pixels-not-decoded", Severity::info,
     "Pixels of this compression are not checked.", messages::kCheckPixelsNotDecoded},
    {FindingCode::pixels_not_checked, "pixels-not-checked", Severity::info,
     "The picture is too large for its pixels to be checked.", messages::kCheckPixelsNotChecked},
    {FindingCode::bitmap_array, "bitmap-array", Severity::info,
     "The file is an OS/2 bitmap array; each bitmap element is checked.",
     messages::kCheckBitmapArray},
    {FindingCode::array_element_not_bitmap, "array-element-not-bitmap", Severity::info,
     "An element of the bitmap array is an icon or pointer: described, not decoded.",
     messages::kCheckArrayElementNotBitmap},
    {FindingCode::calibrated_endpoints_zero, "calibrated-endpoints-zero", Severity::info,
     "Calibrated RGB with all endpoints 0: no colour space is given; some programs refuse such "
     "files.",
     messages::kCheckCalibratedEndpointsZero},
    {FindingCode::linear_light_pixels, "linear-light-pixels", Severity::info,
     "64-bit pixels: four 16-bit channels (blue, green, red, alpha) in s2.13 fixed point, the "
     "colours in linear light, shown through the sRGB curve. Windows shows them; many readers "
     "do not.",
     messages::kCheckLinearLightPixels},
    {FindingCode::channel_outside_range, "channel-outside-range", Severity::info,
     "Some 64-bit pixels have channels below 0 or above 1.0 (brighter than white), shown "
     "clipped.",
     messages::kCheckChannelOutsideRange},
};

// Shows that indexing the table by code is sound: first that the number of rows fits, then that
// each row carries the code of its position. Only codes are compared, so severity, name and texts
// rest on whoever edits a row. If the rows of unknown_header_size (3) and bad_planes (4) changed
// places, the count would still match, but the loop would find code 4 at index 3 and return false.
constexpr bool in_code_order() {
    // The enumerators have no explicit values and so count from 0, which makes the last one's
    // value plus one the number of codes: 75 + 1 = 76 rows. A row too few or too many ends the
    // check here. The enumerator named must be the last of FindingCode: when a code is added after
    // channel_outside_range, this line has to name the new one along with the new row.
    if (std::size(kCatalogue) != static_cast<std::size_t>(FindingCode::channel_outside_range) + 1) {
        return false;
    }
    // With the count settled, the loop covers exactly the values 0 to 75. That also rules out
    // duplicates: a code listed twice would stand at an index other than its own at least once.
    for (std::size_t i = 0; i < std::size(kCatalogue); ++i) {
        // Scoped enumerators do not convert to integers by themselves, hence the cast; std::size_t
        // is also the type of i, so no signed value is compared with an unsigned one.
        if (static_cast<std::size_t>(kCatalogue[i].code) != i) return false;
    }
    // Reached only when the row count fits and every index i holds code i, which is what
    // finding_kind relies on.
    return true;
}
// Makes the check run during compilation, so a misplaced row stops the build instead of giving one
// finding the name and severity of another at run time. This works because the table is constexpr,
// which in turn requires the constants taken from messages to be usable in constant expressions.
static_assert(in_code_order(), "the catalogue lists every code once, in the order of FindingCode");

}  // namespace

// The views point at string literals, which live as long as the program, so nothing is allocated
// and callers may keep the result.
std::string_view severity_name(Severity severity) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when a severity is added. Until it has a case of its own, a new severity would be
    // called "info".
    switch (severity) {
        case Severity::error:
            return "error";
        case Severity::warning:
            return "warning";
        // Leaves the switch for the return at the end instead of returning here, so that one
        // return lies outside the switch and every path through the function yields a value.
        case Severity::info:
            break;
    }
    // Serves Severity::info and also a value that matches no enumerator, which an enum can hold
    // after a cast. Without this return such a value would run off the end of the function, which
    // is undefined behaviour.
    return "info";
}

// Finds the row in one step, without a search: index_past_table has the value 31 and so gives row
// 31. The code must be a named enumerator of FindingCode, since the assertion above vouches for
// the values 0 to 75 and no others. The result refers to the table's own row, not to a copy, so
// callers may keep the reference, and two calls with the same code give the same object.
const FindingKind& finding_kind(FindingCode code) {
    return kCatalogue[static_cast<std::size_t>(code)];
}

// Gives a view of the table itself, not a copy. Element i is the very row that finding_kind
// returns for the code of value i, so walking the span visits errors first, then warnings, then
// infos, as the enum groups them. The elements are const and outlive every caller, so the span may
// be stored but not written through.
std::span<const FindingKind> finding_catalogue() {
    // The array converts to a span that takes its length from the array's type, so a row added to
    // the table is included with no count to update here.
    return kCatalogue;
}

}  // namespace pelscan
