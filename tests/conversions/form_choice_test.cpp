// Which form a request and a picture come to, and which requests break a
// rule of the format before any picture is read.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "bitmap/decoding/rgba_word.hpp"
#include "conversions/form_choice.hpp"
#include "conversions/picture_census.hpp"

namespace pelscan {
namespace {

// A direct-colour picture of `n` pixels, pixel i coloured by `colour(i)`.
SourcePicture picture(std::int64_t n, const std::function<std::uint32_t(std::int64_t)>& colour) {
    // One row keeps the sums simple: the width is the pixel count, so `n` alone decides how many
    // colours the picture can show and, at 70,000, passes what a 16-bit width field holds. Only
    // `rgba` gets pixels; `indices` stays as constructed. `n` becomes an array size, so it must
    // not be negative.
    SourcePicture source;
    DecodedImage& image = source.image;
    image.decoded = true;
    image.width = n;
    image.height = 1;
    image.rgba = LargeArray<std::uint8_t>(static_cast<std::size_t>(4 * n));
    for (std::int64_t i = 0; i < n; ++i) {
        const std::uint32_t word = colour(i);
        // The array holds bytes, so the word is copied in rather than written through a 32-bit
        // pointer. The four bytes of pixel i start at 4 * i, in the order rgba_word gives them.
        std::memcpy(image.rgba.data() + 4 * i, &word, 4);
    }
    return source;
}

// The cast keeps the low 8 bits, so 256 would be black again; the callers stay within 0 to 255. `i
// % 2 * 255` groups from the left and gives 0 and 255 in turn.
std::uint32_t grey(std::int64_t v) {
    const auto g = static_cast<std::uint8_t>(v);
    return rgba_word(g, g, g, 255);
}

// Colours every 5-bit level of a 555 pixel reads back as, 32 x 32 of them.
std::uint32_t on_555(std::int64_t i) {
    // Adding 15, half of 31 rounded down, makes the division round to the nearest value: level 1
    // is 270 / 31 = 8, level 16 is 4095 / 31 = 132 and level 31 is 7920 / 31 = 255. A value one
    // off would no longer be a 5-bit level, and the picture would need 24 bits.
    const auto level = [](std::int64_t q) {
        return static_cast<std::uint8_t>((q * 255 + 15) / 31);
    };
    // Red changes with each pixel and green every 32, so 1,024 pixels show each pair of levels
    // once while blue stays at 25. That is four times what a table of 256 holds, which rules out a
    // palette.
    return rgba_word(level(i % 32), level(i / 32 % 32), level(3), 255);
}

// The same with green on the 64 levels of 6 bits.
std::uint32_t on_565(std::int64_t i) {
    const auto level5 = [](std::int64_t q) {
        return static_cast<std::uint8_t>((q * 255 + 15) / 31);
    };
    // Here 31 is half of 63 rounded down. Level 1 is 286 / 63 = 4, which lies between the 5-bit
    // levels 0 and 8: greens like it are what keeps this picture from being stored as 555.
    const auto level6 = [](std::int64_t q) {
        return static_cast<std::uint8_t>((q * 255 + 31) / 63);
    };
    return rgba_word(level5(i % 32), level6(i / 32 % 64), level5(7), 255);
}

// Red is the low byte of i and blue the next one, so the first 65,536 pixels all differ; from
// there on the colours repeat. A picture of 70,000 pixels therefore has 65,536 colours, and each
// channel takes all 256 values.
std::uint32_t any_colour(std::int64_t i) {
    return rgba_word(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 7),
                     static_cast<std::uint8_t>(i / 256), 255);
}

// Alpha is i * 3 modulo 256. As 3 is odd, each alpha value comes once in 256 pixels, and 255 comes
// at i = 85 and next at 341. A picture of 300 pixels thus has one opaque pixel.
std::uint32_t with_alpha(std::int64_t i) {
    return rgba_word(static_cast<std::uint8_t>(i), 0, 0, static_cast<std::uint8_t>(i * 3));
}

// The census is taken anew for each call, from the same picture and with the same `drop_alpha` as
// the choice itself, so a test that changes its request between calls never works with stale
// counts.
FormChoice choose(const FormRequest& request, const SourcePicture& source) {
    return choose_form(request, source, take_census(source.image, request.drop_alpha));
}

// The colour counts go up past one limit after another: 2 fill a 1-bit table, 16 a 4-bit one, 200
// need 8 bits, and 1,024 are too many for any table. From there the levels of the channels decide
// between 16 and 24 bits, and alpha calls for 32.
TEST(ChooseForm, TheSmallestLosslessFormWithoutOptions) {
    struct Case {
        const char* what;
        SourcePicture source;
        FormHeader header;
        int bits;
        FormCompression compression;
        ChannelBits masks;
        // The table is as long as the colours in use, 200 and not 256, when nothing else is asked.
        // It is 0 for direct-colour forms.
        int palette_size;
    };
    const Case cases[] = {
        {"two colours",
         picture(10, [](std::int64_t i) { return grey(i % 2 * 255); }),
         FormHeader::info,
         1,
         FormCompression::none,
         {},
         2},
        {"sixteen colours",
         picture(64, [](std::int64_t i) { return grey(i % 16); }),
         FormHeader::info,
         4,
         FormCompression::none,
         {},
         16},
        {"200 colours",
         picture(400, [](std::int64_t i) { return grey(i % 200); }),
         FormHeader::info,
         8,
         FormCompression::none,
         {},
         200},
        {"1,024 colours on the 5-bit levels", picture(1024, on_555), FormHeader::info, 16,
         FormCompression::none, kMasks555, 0},
        {"2,048 colours with green on 6-bit levels", picture(2048, on_565), FormHeader::info, 16,
         FormCompression::bitfields, kMasks565, 0},
        {"colours off every mask's levels",
         picture(70000, any_colour),
         FormHeader::info,
         24,
         FormCompression::none,
         {},
         0},
        {"alpha", picture(300, with_alpha), FormHeader::v4, 32, FormCompression::bitfields,
         kMasks8888, 0},
    };
    for (const Case& c : cases) {
        const FormChoice choice = choose({}, c.source);
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(choice.lossless());
        EXPECT_EQ(choice.form.header, c.header);
        EXPECT_EQ(choice.form.bits, c.bits);
        EXPECT_EQ(choice.form.compression, c.compression);
        EXPECT_EQ(choice.form.masks, c.masks);
        EXPECT_EQ(choice.form.palette_size, c.palette_size);
    }
}

TEST(ChooseForm, SixtyFourBitsAndRle24AreWrittenOnlyWhenAskedFor) {
    struct Case {
        const char* what;
        FormRequest request;
        FormHeader header;
        FormCompression compression;
        const char* stored;
        std::uint32_t code;
    };
    FormRequest sixty_four;
    sixty_four.bits = 64;
    FormRequest sixty_four_v5 = sixty_four;
    sixty_four_v5.header = FormHeader::v5;
    FormRequest rle24;
    rle24.bits = 24;
    rle24.compression = FormCompression::rle;
    // The header has to be named: RLE with 24 bits and no header is a mistake of its own, as the
    // RequestMistake cases below show.
    rle24.header = FormHeader::os2;
    const Case cases[] = {
        {"64 bits: the 40-byte header, BI_RGB", sixty_four, FormHeader::info, FormCompression::none,
         "none", 0},
        {"64 bits in a V5 header", sixty_four_v5, FormHeader::v5, FormCompression::none, "none", 0},
        {"RLE24: the OS/2 header, compression 4", rle24, FormHeader::os2, FormCompression::rle,
         "rle24", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Alpha: 64-bit pixels hold it; the RLE24 picture is opaque.
        const SourcePicture source = c.compression == FormCompression::rle
                                         ? picture(70000, any_colour)
                                         : picture(300, with_alpha);
        const FormChoice choice = choose(c.request, source);
        EXPECT_TRUE(choice.lossless());
        EXPECT_EQ(choice.form.header, c.header);
        // `request.bits` is optional, so this also fails if a case forgets to set it: an empty
        // optional equals no number.
        EXPECT_EQ(choice.form.bits, c.request.bits);
        EXPECT_EQ(choice.form.compression, c.compression);
        EXPECT_EQ(stored_compression_name(choice.form), c.stored);
        EXPECT_EQ(stored_compression_code(choice.form), c.code);
    }
    // Without --bits 64 a picture with alpha keeps to 32 bits.
    EXPECT_EQ(choose({}, picture(300, with_alpha)).form.bits, 32);
    // RLE24 holds no alpha.
    EXPECT_EQ(choose(rle24, picture(300, with_alpha)).loss.kind, LossKind::alpha);
}

// A 64-bit source whose stored values 8 bits do not give back: refused in
// every form with the count, written once --reduce accepts it.
TEST(ChooseForm, SixtyFourBitValuesThatDoNotComeBackAreALoss) {
    // The pixels are 8-bit ones, so the precision figures are set by hand: 7 stored values in 5
    // pixels. They differ so that the count checked below can only be the one of values.
    const auto source = [] {
        SourcePicture p = picture(300, with_alpha);
        p.precision.values = 7;
        p.precision.pixels = 5;
        return p;
    };
    for (const std::optional<int> bits : {std::optional<int>(), std::optional<int>(64),
                                          std::optional<int>(32), std::optional<int>(8)}) {
        FormRequest request;
        request.bits = bits;
        FormChoice choice = choose(request, source());
        SCOPED_TRACE(bits.value_or(0));
        // Both losses apply here, and a choice names one. With 8 bits the lost alpha comes before
        // the lost precision.
        if (bits == 8) {
            EXPECT_EQ(choice.loss.kind, LossKind::alpha);  // what 8 bits lose besides
            continue;
        }
        EXPECT_EQ(choice.loss.kind, LossKind::precision);
        EXPECT_EQ(choice.loss.count, 7);
        // The form named is the one that holds the rest: alpha needs 32 or 64 bits.
        EXPECT_TRUE(choice.form.has_alpha());
        // Accepting the loss makes `lossless()` true, although the 7 values are still not kept: it
        // says that nothing stands in the way of writing, not that nothing changes.
        request.reduce = true;
        EXPECT_TRUE(choose(request, source()).lossless());
    }
}

TEST(ChooseForm, CompatibleKeepsToEightAnd24BitsAndWholeTables) {
    const SourcePicture two = picture(10, [](std::int64_t i) { return grey(i % 2 * 255); });
    FormRequest compatible;
    compatible.compatible = true;
    FormChoice choice = choose(compatible, two);
    EXPECT_EQ(choice.form.bits, 8);
    // The table is filled up to 256 entries though two colours are used. `smallest` undoes both
    // this and the 8 bits.
    EXPECT_EQ(choice.form.palette_size, 256);
    compatible.smallest = true;
    choice = choose(compatible, two);
    EXPECT_EQ(choice.form.bits, 1);
    EXPECT_EQ(choice.form.palette_size, 2);
    // The same request serves the whole test, so `smallest` has to be cleared before the next
    // picture.
    compatible.smallest = false;
    choice = choose(compatible, picture(1024, on_555));
    EXPECT_EQ(choice.form.bits, 24);  // not 16: fewer readers take 16-bit pixels
    choice = choose(compatible, picture(300, with_alpha));
    EXPECT_EQ(choice.form.header, FormHeader::v4);
    EXPECT_EQ(choice.form.bits, 32);
    EXPECT_EQ(choice.form.masks, kMasks8888);
}

TEST(ChooseForm, ThePictureThatDoesNotFitIsNamedWithWhatItLoses) {
    FormRequest eight;
    eight.bits = 8;
    FormChoice choice = choose(eight, picture(70000, any_colour));
    EXPECT_EQ(choice.loss.kind, LossKind::colours);
    EXPECT_EQ(choice.loss.capacity, 256);
    // The picture has 65,536 colours, but the test asks only for more than the table holds and
    // leaves open how far the count goes.
    EXPECT_GT(choice.loss.count, 256);

    choice = choose(eight, picture(300, with_alpha));
    EXPECT_EQ(choice.loss.kind, LossKind::alpha);
    EXPECT_EQ(choice.loss.count, 300 - 1);  // one pixel's alpha (85 x 3 = 255) is opaque

    // All three channels break the masks; the first, red, is the one named. It takes 256 values,
    // and the 32 levels of 5 bits are among them, which leaves 224 off a level.
    FormRequest masks;
    masks.masks = kMasks565;
    choice = choose(masks, picture(70000, any_colour));
    EXPECT_EQ(choice.loss.kind, LossKind::channel_levels);
    EXPECT_EQ(choice.loss.channel, 0);
    EXPECT_EQ(choice.loss.capacity, 32);
    EXPECT_EQ(choice.loss.count, 256);
    EXPECT_EQ(choice.loss.off_level, 256 - 32);
    masks.reduce = true;
    EXPECT_TRUE(choose(masks, picture(70000, any_colour)).lossless());

    FormRequest core;
    core.header = FormHeader::core;
    // The colours would fit 24 bits. It is the width of 70,000 that fails, as a core header stores
    // it in 16 bits, up to 65,535.
    EXPECT_EQ(choose(core, picture(70000, any_colour)).loss.kind, LossKind::too_large);

    // `eight` still asks for 8 bits. 200 greys fit 256 entries but not 16, so `by_palette_size`
    // tells that the limit came from the table asked for and not from the bit count.
    eight.palette_size = 16;
    choice = choose(eight, picture(400, [](std::int64_t i) { return grey(i % 200); }));
    EXPECT_EQ(choice.loss.kind, LossKind::colours);
    EXPECT_TRUE(choice.loss.by_palette_size);
    EXPECT_EQ(choice.loss.capacity, 16);
}

TEST(RequestMistake, OptionsThatDoNotGoTogether) {
    struct Case {
        const char* what;
        FormRequest request;
        FormMistake mistake;
    };
    // Each case starts from a default request and sets only the fields its rule is about, so what
    // is left unset counts as not asked for.
    const auto request = [](auto fill) {
        FormRequest r;
        fill(r);
        return r;
    };
    const Case cases[] = {
        {"nothing asked", {}, FormMistake::none},
        {"16 bits in a core header", request([](FormRequest& r) {
             r.header = FormHeader::core;
             r.bits = 16;
         }),
         FormMistake::core_bits},
        {"RLE with 24 bits: OS/2's RLE24, not in the 40-byte header", request([](FormRequest& r) {
             // No header is set, and that is already the mistake: 24-bit RLE does not pick the
             // OS/2 header by itself, unlike Huffman further down.
             r.compression = FormCompression::rle;
             r.bits = 24;
         }),
         FormMistake::rle24_header},
        {"RLE24 in a V5 header", request([](FormRequest& r) {
             r.compression = FormCompression::rle;
             r.bits = 24;
             r.header = FormHeader::v5;
         }),
         FormMistake::rle24_header},
        {"RLE24 in the OS/2 header", request([](FormRequest& r) {
             r.compression = FormCompression::rle;
             r.bits = 24;
             r.header = FormHeader::os2;
         }),
         FormMistake::none},
        {"RLE with 16 bits", request([](FormRequest& r) {
             r.compression = FormCompression::rle;
             r.bits = 16;
         }),
         FormMistake::rle_bits},
        {"RLE with 64 bits", request([](FormRequest& r) {
             r.compression = FormCompression::rle;
             r.bits = 64;
         }),
         FormMistake::rle_bits},
        {"64 bits", request([](FormRequest& r) { r.bits = 64; }), FormMistake::none},
        {"48 bits", request([](FormRequest& r) { r.bits = 48; }),
         FormMistake::bits_not_a_bmp_count},
        {"64 bits in the OS/2 header", request([](FormRequest& r) {
             r.bits = 64;
             r.header = FormHeader::os2;
         }),
         FormMistake::os2_bits},
        {"64 bits with masks", request([](FormRequest& r) {
             // Masks alone are reported as needing another bit count, just as with 8 bits. Once
             // bit fields are asked for by name, as in the next case, the compression is at fault
             // instead.
             r.bits = 64;
             r.masks = kMasks8888;
         }),
         FormMistake::masks_need_bits},
        {"64 bits with bit fields", request([](FormRequest& r) {
             r.bits = 64;
             r.compression = FormCompression::bitfields;
         }),
         FormMistake::bitfields_form},
        {"Huffman in a 40-byte header", request([](FormRequest& r) {
             r.compression = FormCompression::huffman;
             r.header = FormHeader::info;
         }),
         FormMistake::huffman_form},
        {"Huffman alone takes the OS/2 header",
         request([](FormRequest& r) { r.compression = FormCompression::huffman; }),
         FormMistake::none},
        {"bit fields with 8 bits", request([](FormRequest& r) {
             r.compression = FormCompression::bitfields;
             r.bits = 8;
         }),
         FormMistake::bitfields_form},
        {"alpha bit fields in a V4 header", request([](FormRequest& r) {
             r.compression = FormCompression::alphabitfields;
             r.header = FormHeader::v4;
         }),
         FormMistake::alphabitfields_form},
        {"an alpha mask after a 40-byte header under BI_BITFIELDS", request([](FormRequest& r) {
             // Under BI_BITFIELDS a 40-byte header is followed by three masks, red, green and
             // blue, so the fourth of kMasks8888 has no place.
             r.compression = FormCompression::bitfields;
             r.header = FormHeader::info;
             r.masks = kMasks8888;
         }),
         FormMistake::alpha_mask_needs_room},
        {"masks wider than the pixel", request([](FormRequest& r) {
             r.bits = 16;
             r.masks = kMasks8888;
         }),
         FormMistake::masks_too_wide},
        {"masks with 8 bits", request([](FormRequest& r) {
             r.bits = 8;
             r.masks = kMasks565;
         }),
         FormMistake::masks_need_bits},
        {"565 uncompressed", request([](FormRequest& r) {
             // Uncompressed 16-bit pixels are read as 555. Without bit fields the file could not
             // say that green has 6 bits.
             r.compression = FormCompression::none;
             r.masks = kMasks565;
         }),
         FormMistake::masks_need_bitfields},
        {"top-down RLE", request([](FormRequest& r) {
             r.compression = FormCompression::rle;
             r.top_down = true;
         }),
         FormMistake::top_down_form},
        {"top-down OS/2", request([](FormRequest& r) {
             r.header = FormHeader::os2;
             r.top_down = true;
         }),
         FormMistake::top_down_form},
        {"a table of 32 entries for 4 bits", request([](FormRequest& r) {
             // 4 bits can index 16 entries. Without the bit count, the next case, the same 32
             // entries are accepted.
             r.bits = 4;
             r.palette_size = 32;
         }),
         FormMistake::palette_size_form},
        {"a table of 32 entries chooses 8 bits",
         request([](FormRequest& r) { r.palette_size = 32; }), FormMistake::none},
        {"a short table in a core header", request([](FormRequest& r) {
             // A core header has no field for the number of colours, so a reader takes the table
             // to have all 256 entries that 8 bits allow.
             r.header = FormHeader::core;
             r.bits = 8;
             r.palette_size = 16;
         }),
         FormMistake::core_palette_size},
        {"compatible with a bit count", request([](FormRequest& r) {
             r.compatible = true;
             r.bits = 8;
         }),
         FormMistake::compatible_chooses},
        {"smallest alone", request([](FormRequest& r) { r.smallest = true; }),
         FormMistake::smallest_needs_compatible},
    };
    for (const Case& c : cases) EXPECT_EQ(request_mistake(c.request), c.mistake) << c.what;
}

}  // namespace
}  // namespace pelscan
