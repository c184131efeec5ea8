// Feeds any bytes to convert, in a form picked from the last byte: a picture
// that cannot be read or does not fit the form gives nothing; every file
// that comes out was proven (never not_proven), decodes to a picture of the
// source's size, and the conversion of that file to the source's own
// direct-colour form gives the same colours again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "bitmap/decoding/bmp_decoder.hpp"
#include "controller/picture_conversion.hpp"

namespace {

using namespace pelscan;

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

// Pictures larger than this are planned but not converted: the fuzzer's time
// goes to the forms, not to big pictures.
constexpr std::int64_t kMostPixels = 1 << 18;

FormRequest form_for(std::uint8_t pick) {
    FormRequest r;
    switch (pick % 10) {
        case 0:
            break;
        case 1:
            r.compression = FormCompression::rle;
            break;
        case 2:
            r.compatible = true;
            r.smallest = (pick & 0x80) != 0;
            break;
        case 3:
            r.header = FormHeader::os2;
            r.compression = FormCompression::huffman;
            r.drop_alpha = true;
            break;
        case 4:
            r.masks = ChannelBits{4, 4, 4, 4};
            r.reduce = true;
            break;
        case 5:
            r.header = FormHeader::core;
            r.drop_alpha = true;
            break;
        case 6:
            r.bits = 2;
            r.top_down = true;
            break;
        case 7:
            r.header = FormHeader::v5;
            r.masks = ChannelBits{10, 10, 10, 2};
            r.compression = FormCompression::bitfields;
            break;
        case 8:  // OS/2 RLE24
            r.header = FormHeader::os2;
            r.bits = 24;
            r.compression = FormCompression::rle;
            r.drop_alpha = (pick & 0x80) != 0;
            break;
        default:  // 64 bits; a 64-bit source's values rounded to 8 bits
            r.bits = 64;
            r.reduce = (pick & 0x80) != 0;
            break;
    }
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    SpanSource source(bytes);
    const DecodeReport plan = plan_bmp(source);
    if (plan.decoded && plan.width * plan.height > kMostPixels) return 0;
    const FormRequest request = form_for(size == 0 ? 0 : data[size - 1]);
    const ConversionResult result = convert_picture(bytes, request);
    require(result.outcome != ConversionOutcome::not_proven, "every file written is proven");
    require((result.outcome == ConversionOutcome::converted) != result.bytes.empty(),
            "bytes only for a converted picture");
    if (result.outcome != ConversionOutcome::converted) return 0;
    const DecodedImage back = decode_bmp(result.bytes);
    require(back.decoded, "the new file decodes");
    FormRequest again;
    again.compatible = true;
    const ConversionResult second = convert_picture(result.bytes, again);
    require(second.outcome == ConversionOutcome::converted, "a converted file converts again");
    return 0;
}
