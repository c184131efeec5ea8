/*
 * Puts forms, losses and choices into the words the user reads, joining fixed message pieces with
 * numbers. choice_words builds on the other two: a lossless choice needs only the form, a lossy
 * one adds the loss on a second line.
 */
#include "controller/conversion_words.hpp"

#include <cctype>

#include "bitmap/text/text_format.hpp"
#include "texts/messages.hpp"

namespace pelscan {

namespace {

// The name table is indexed by hand, so its order must match these cases. Entry 1 is not used
// here, because the RLE name depends on the form and comes from stored_compression_name.
std::string compression_words(const BmpForm& form) {
    switch (form.compression) {
        case FormCompression::none:
            return std::string(messages::kConvertCompressionNames[0]);
        case FormCompression::rle: {
            std::string name(stored_compression_name(form));
            // toupper is undefined for negative values other than EOF, which a plain char can
            // hold, hence the cast to unsigned char first.
            for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return name;  // RLE4, RLE8, RLE24
        }
        case FormCompression::huffman:
            return std::string(messages::kConvertCompressionNames[2]);
        case FormCompression::bitfields:
            return std::string(messages::kConvertCompressionNames[3]);
        case FormCompression::alphabitfields:
            return std::string(messages::kConvertCompressionNames[4]);
    }
    return {};
}

}  // namespace

// The header's enum value is the index into kConvertHeaderNames, so enum and table must keep the
// same order. Channel bits are added for masked forms only.
std::string form_words(const BmpForm& form) {
    std::string text(messages::kConvertHeaderNames[static_cast<std::size_t>(form.header)]);
    text += "・" + std::to_string(form.bits) + std::string(messages::kConvertBitsUnit);
    if (form.masked()) text += " " + channel_bits_text(form.masks);
    return text + "・" + compression_words(form);
}

// `count` is used by each worded kind, while `capacity`, `channel` and `off_level` are read only
// in the cases that print them. With kind `none` the result is empty.
std::string loss_words(const FormLoss& loss) {
    using namespace messages;
    const auto n = [](std::int64_t v) { return grouped_decimal_text(v); };
    switch (loss.kind) {
        case LossKind::colours:
            return std::string(kConvertLossColours1) + n(loss.count) +
                   std::string(kConvertLossColours2) + n(loss.capacity) +
                   std::string(kConvertLossColours3);
        case LossKind::alpha:
            return std::string(kConvertLossAlpha1) + n(loss.count) +
                   std::string(kConvertLossAlpha2);
        case LossKind::channel_levels:
            return std::string(kConvertChannelNames[static_cast<std::size_t>(loss.channel)]) +
                   std::string(kConvertLossLevels1) + n(loss.count) +
                   std::string(kConvertLossLevels2) + n(loss.off_level) +
                   std::string(kConvertLossLevels3);
        case LossKind::too_large:
            return std::string(kConvertLossSize1) + n(loss.count) + std::string(kConvertLossSize2) +
                   n(loss.capacity) + std::string(kConvertLossSize3);
        case LossKind::precision:
            return std::string(kConvertLossPrecision1) + n(loss.count) +
                   std::string(kConvertLossPrecision2);
        case LossKind::none:
            break;
    }
    return {};
}

std::string choice_words(const FormChoice& choice) {
    // The mistake is tested first: such a choice gets one fixed text, and neither its form nor its
    // loss is worded.
    if (choice.mistake != FormMistake::none) return std::string(messages::kConvertNotAForm);
    if (!choice.lossless()) {
        return std::string(messages::kConvertLossy) + form_words(choice.form) + "\n" +
               loss_words(choice.loss);
    }
    return std::string(messages::kConvertLossless) + form_words(choice.form);
}

}  // namespace pelscan
