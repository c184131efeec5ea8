#include "controller/picture_conversion.hpp"

#include <algorithm>
#include <cstring>

#include "conversions/converted_rows.hpp"
#include "conversions/picture_census.hpp"
#include "conversions/source_picture.hpp"
#include "reports/byte_map.hpp"

namespace pelscan {

namespace {

// Pixels of one decoded row that differ from what was meant to be written:
// the source's indices themselves where they were kept, else the colours.
class ReadBack {
  public:
    // Takes the same drop_alpha and reduce as the encoder, so changes the request accepts are
    // already in the expected rows and do not count as differences. The source and the choice are
    // kept by reference and must outlive this object.
    ReadBack(const SourcePicture& source, const FormChoice& choice, const FormRequest& request)
        : image_(source.image),
          choice_(choice),
          expected_(source.image, choice.form, request.drop_alpha, request.reduce),
          rgba_(4 * static_cast<std::size_t>(source.image.width)),
          defined_(static_cast<std::size_t>(source.image.width)) {}

    std::int64_t differing(const DecodedRow& row) {
        const auto width = static_cast<std::size_t>(image_.width);
        std::int64_t n = 0;
        if (choice_.keep_indices) {
            // The row is found by its own y, not by counting calls, so the comparison does not
            // depend on the order in which rows arrive.
            const std::size_t at = image_.pixel_index(0, row.y);
            const std::uint8_t* want = image_.indices.data() + at;
            for (std::size_t x = 0; x < width; ++x) {
                const bool defined = image_.defined(at + x);
                // A pixel counts when its defined state changed or when a defined pixel has
                // another index; the index of an undefined pixel is ignored.
                if ((row.defined[x] != 0) != defined || (defined && row.indices[x] != want[x])) ++n;
            }
            // Equal indices show the same colours only if the tables agree too. The table has 4
            // bytes an entry, so 16 entries compare 64 bytes.
            const auto entries = static_cast<std::size_t>(choice_.form.palette_size);
            if (row.palette.size() < 4 * entries ||
                std::memcmp(row.palette.data(), choice_.palette.data(), 4 * entries) != 0) {
                // A wrong table makes the row count at least 1: 0 differing pixels become 1, while
                // 5 stay 5.
                n = std::max<std::int64_t>(n, 1);
            }
            return n;
        }
        expected_.row(row.y, rgba_, defined_);
        for (std::size_t x = 0; x < width; ++x) {
            const bool same_defined = (row.defined[x] != 0) == (defined_[x] != 0);
            // All four bytes are compared, alpha included, but only where a colour is expected at
            // all.
            const bool same_colour =
                defined_[x] == 0 || std::memcmp(&row.rgba[4 * x], &rgba_[4 * x], 4) == 0;
            if (!same_defined || !same_colour) ++n;
        }
        return n;
    }

  private:
    const DecodedImage& image_;
    const FormChoice& choice_;
    ConvertedRows expected_;
    std::vector<std::uint8_t> rgba_;
    std::vector<std::uint8_t> defined_;
};

// Decodes the new file row by row and counts the pixels that differ from
// what was meant to be written; `report` keeps what the decode found, for the check.
std::int64_t pixels_read_back_otherwise(const ConversionResult& result, const SourcePicture& source,
                                        const FormRequest& request, DecodeReport& report) {
    const DecodedImage& image = source.image;
    ReadBack read_back(source, result.choice, request);
    std::int64_t differing = 0;
    std::int64_t rows_seen = 0;
    report = decode_bmp_rows(
        result.bytes, [](const DecodeReport&) {},
        [&](const DecodedRow& row) {
            ++rows_seen;
            differing += read_back.differing(row);
        },
        result.choice.keep_indices ? RowColours::indices_if_indexed : RowColours::rgba);
    // With a failed decode, another size or missing rows, the count gathered so far means nothing,
    // so the whole picture counts as differing; the minimum of 1 keeps even an empty area from
    // passing.
    if (!report.decoded || report.width != image.width || report.height != image.height ||
        rows_seen != image.height) {
        return std::max<std::int64_t>(image.width * image.height, 1);
    }
    return differing;
}

// Warnings that tell what the form or the picture is, not a fault of the
// writing: 2-bit pixels are a form only Windows CE reads, and a picture whose
// every pixel is transparent is written with alpha 0 everywhere.
bool comes_with_form(const Finding& finding, const BmpForm& form) {
    if (finding.code == FindingCode::unusual_bit_count) return form.bits == 2;
    return finding.code == FindingCode::alpha_all_zero;
}

// Pixels the conversion changes: those the form's reductions change, and
// those of a 64-bit source whose values 8 bits do not give back.
std::int64_t changed_pixels(const SourcePicture& source, const FormChoice& choice,
                            const FormRequest& request, std::int64_t changed_by_form) {
    const StoredPrecision& precision = source.precision;
    if (precision.exact()) return changed_by_form;
    if (changed_by_form == 0) return precision.pixels;
    const DecodedImage& image = source.image;
    const ConvertedRows rows(image, choice.form, request.drop_alpha, request.reduce);
    const auto width = static_cast<std::size_t>(image.width);
    std::vector<std::uint8_t> was(4 * width);
    std::vector<std::uint8_t> now(4 * width);
    std::vector<std::uint8_t> defined(width);
    std::int64_t changed = 0;
    for (std::int64_t y = 0; y < image.height; ++y) {
        source_row(image, y, was);
        rows.row(y, now, defined);
        const std::size_t at = image.pixel_index(0, y);
        for (std::size_t x = 0; x < width; ++x) {
            if (precision.pixel_changed(at + x) || std::memcmp(&was[4 * x], &now[4 * x], 4) != 0) {
                ++changed;
            }
        }
    }
    return changed;
}

void prove(ConversionResult& result, const SourcePicture& source, const FormRequest& request) {
    // The check goes by the decode just made instead of decoding the file again.
    DecodeReport decoded;
    // Has to run before the check, because it fills `decoded`, which check_bmp and map_bytes read.
    result.differing_pixels = pixels_read_back_otherwise(result, source, request, decoded);
    const CheckReport report =
        check_bmp(result.bytes, decoded, map_bytes(result.bytes, decoded.layout));
    for (const Finding& finding : report.findings) {
        // Infos are dropped and the form's own warning is set aside; whatever else is found goes
        // to `findings` and fails the proof.
        if (finding.kind().severity == Severity::info) continue;
        if (comes_with_form(finding, result.choice.form)) {
            result.form_warnings.push_back(finding);
        } else {
            result.findings.push_back(finding);
        }
    }
    // The bytes are emptied so that a caller cannot save a file that failed; the counts and
    // findings stay to explain why.
    if (result.differing_pixels > 0 || !result.findings.empty()) {
        result.outcome = ConversionOutcome::not_proven;
        result.bytes.clear();
    }
}

}  // namespace

ConversionResult convert_picture(const SourcePicture& source, const FormRequest& request) {
    ConversionResult result;
    result.png = source.png;
    result.decoded = source.image;
    if (!source.readable()) return result;
    const PictureCensus census = take_census(source.image, request.drop_alpha);
    result.choice = choose_form(request, source, census);
    if (result.choice.mistake != FormMistake::none) {
        result.outcome = ConversionOutcome::mistake;
        return result;
    }
    if (!result.choice.lossless()) {
        result.outcome = ConversionOutcome::lossy;
        return result;
    }
    EncodedBmp encoded =
        encode_bmp(source.image, result.choice, request.drop_alpha, request.reduce);
    if (encoded.too_large) {
        result.outcome = ConversionOutcome::too_large;
        return result;
    }
    result.outcome = ConversionOutcome::converted;
    result.bytes = std::move(encoded.bytes);
    result.changed_pixels = changed_pixels(source, result.choice, request, encoded.changed_pixels);
    prove(result, source, request);
    return result;
}

ConversionResult convert_picture(std::span<const std::uint8_t> input, const FormRequest& request,
                                 std::int64_t element) {
    return convert_picture(read_source_picture(input, element), request);
}

}  // namespace pelscan
