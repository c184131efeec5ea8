/*
 * Turns a finished alpha census into one group of rows for the structure window. The first row
 * points at the bytes that declare alpha, the later ones at the pixel data, clamped to the file.
 * The premultiplied and histogram rows follow only when the census found values to judge.
 */
#include "controller/alpha_structure_group.hpp"

#include <algorithm>
#include <string>

#include "bitmap/text/text_format.hpp"
#include "controller/structure_texts.hpp"
#include "reports/alpha_description.hpp"
#include "reports/header_fields.hpp"
#include "reports/pixel_data_extent.hpp"
#include "texts/messages.hpp"

namespace pelscan {

namespace {

// A declaration in the header decides the text first. Without one, a zero mask means there is no
// room for alpha, and any other mask is shown as undeclared bits.
std::string declared_japanese(const AlphaCensus& census) {
    const std::string bits = "（" + meaning_in_japanese(mask_meaning(census.mask)) + "）";
    switch (census.declared) {
        case AlphaDeclared::bitfields:
            return std::string(messages::kAlphaByBitfields) + bits;
        case AlphaDeclared::alpha_bitfields:
            return std::string(messages::kAlphaByAlphaBitfields) + bits;
        case AlphaDeclared::rgb_header:
            return std::string(messages::kAlphaByRgbHeader) + bits;
        case AlphaDeclared::none:
            break;
    }
    if (census.mask == 0) return std::string(messages::kAlphaNoRoom);
    return std::string(messages::kAlphaNotDeclared) + bits;
}

std::string_view values_japanese(AlphaValues values) {
    switch (values) {
        case AlphaValues::zero:
            return messages::kAlphaValuesZero;
        case AlphaValues::opaque:
            return messages::kAlphaValuesOpaque;
        case AlphaValues::mixed:
            return messages::kAlphaValuesMixed;
        case AlphaValues::none:
            break;
    }
    return messages::kAlphaValuesNone;
}

StructureField alpha_field(std::string_view name, std::int64_t offset, std::int64_t size,
                           std::string value) {
    StructureField field;
    field.name = std::string(name);
    field.offset = offset;
    field.size = size;
    field.value = std::move(value);
    return field;
}

}  // namespace

std::optional<StructureGroup> alpha_structure_group(const AlphaCensus& census,
                                                    const BmpLayout& layout,
                                                    std::span<const std::uint8_t> bytes) {
    if (!alpha_worth_telling(census)) return std::nullopt;
    const auto file_size = static_cast<std::int64_t>(bytes.size());
    const std::int64_t start = std::clamp<std::int64_t>(layout.pixel_offset, 0, file_size);
    // The lower bound is the clamped start, so the size below cannot be negative: with a pixel
    // offset of 200 in a 100-byte file, start and end are both 100 and the rows cover 0 bytes.
    const std::int64_t end =
        std::clamp<std::int64_t>(pixel_data_end(bytes, layout), start, file_size);
    StructureGroup group{std::string(messages::kGroupAlpha), {}};
    // A negative declared_at means there is no place to point at. The row then sits at the start
    // of the pixels with size 0, so it claims no byte.
    const bool declared = census.declared_at >= 0;
    group.fields.push_back(alpha_field(messages::kAlphaDeclared,
                                       declared ? census.declared_at : start, declared ? 4 : 0,
                                       declared_japanese(census)));
    const AlphaValues values = census.values();
    group.fields.push_back(alpha_field(messages::kAlphaValues, start, end - start,
                                       std::string(values_japanese(values))));
    // The group ends after two rows here, since there are no values to compare or count.
    if (values == AlphaValues::none) return group;
    group.fields.push_back(
        alpha_field(messages::kAlphaPremultiplied, start, end - start,
                    std::string(census.premultiplied_consistent() ? messages::kAlphaWithin
                                                                  : messages::kAlphaAbove)));
    std::string spread;
    // Counts keep the histogram's order and zeros are written too, so a number's position tells
    // its bucket: 5, 0 and 7 give "5 0 7".
    for (const std::int64_t count : census.histogram) {
        if (!spread.empty()) spread += ' ';
        spread += decimal_text(count);
    }
    group.fields.push_back(alpha_field(messages::kAlphaHistogram, start, end - start, spread));
    return group;
}

}  // namespace pelscan
