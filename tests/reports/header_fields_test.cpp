// The field listing: the format's names for each header kind, where each
// field lies, its bytes, value and meaning, and fields the file does not reach.
#include "reports/header_fields.hpp"

#include <gtest/gtest.h>

#include "bitmap/format/bmp_format.hpp"
#include "support/bmp_writer.hpp"
#include "support/report_fixtures.hpp"

namespace pelscan {
namespace {

using testing::BmpFields;
using testing::Bytes;

HeaderFieldList fields_of(const Bytes& bytes) {
    return list_header_fields(bytes, read_bmp_layout(bytes));
}

// Joins the fields in list order as name@offset, with a space after each one, the last included.
// The expected strings below therefore end in a space too, and comparing them checks names,
// offsets, order and number of fields at once. Missing fields are written like the others.
std::string names(const HeaderFieldList& list) {
    std::string text;
    for (const HeaderFieldEntry& f : list.fields)
        text += f.name + "@" + std::to_string(f.offset) + " ";
    return text;
}

// Returns a reference into the list, so the list must outlive its use; a temporary list is good
// only until the end of the full expression. An absent name throws, which fails the test with that
// name in the message.
const HeaderFieldEntry& field(const HeaderFieldList& list, std::string_view name) {
    for (const HeaderFieldEntry& f : list.fields) {
        if (f.name == name) return f;
    }
    throw std::runtime_error("no field " + std::string(name));
}

// These fields take 2, 4, 2, 2 and 4 bytes, 14 together, so the header that follows starts at
// offset 14.
const std::string kFileHeader = "bfType@0 bfSize@2 bfReserved1@6 bfReserved2@8 bfOffBits@10 ";
// The last field starts at 50 and takes 4 bytes, so this part ends at 54, which is 14 + 40. Masks,
// whether stored after the header or part of a longer one, begin there.
const std::string kFirst40 =
    "biSize@14 biWidth@18 biHeight@22 biPlanes@26 biBitCount@28 biCompression@30 biSizeImage@34 "
    "biXPelsPerMeter@38 biYPelsPerMeter@42 biClrUsed@46 biClrImportant@50 ";
// Starts at 70, after four masks of 4 bytes from 54 on, and ends at 122, which is 14 + 108. The V5
// fields carry on from there.
const std::string kV4Part =
    "bV4CSType@70 bV4Endpoints.ciexyzRed.ciexyzX@74 bV4Endpoints.ciexyzRed.ciexyzY@78 "
    "bV4Endpoints.ciexyzRed.ciexyzZ@82 bV4Endpoints.ciexyzGreen.ciexyzX@86 "
    "bV4Endpoints.ciexyzGreen.ciexyzY@90 bV4Endpoints.ciexyzGreen.ciexyzZ@94 "
    "bV4Endpoints.ciexyzBlue.ciexyzX@98 bV4Endpoints.ciexyzBlue.ciexyzY@102 "
    "bV4Endpoints.ciexyzBlue.ciexyzZ@106 bV4GammaRed@110 bV4GammaGreen@114 bV4GammaBlue@118 ";

TEST(HeaderFields, EachHeaderKindUnderItsOwnNames) {
    BmpFields unknown = testing::clean_8bit();
    // 80 matches none of the header sizes in the table, so only the size field itself can be
    // listed.
    unknown.header_size = 80;
    struct Case {
        const char* what;
        Bytes bytes;
        HeaderKind kind;
        std::string names;
    };
    // Offsets follow each header's own field widths. The 12-byte header has 2-byte sizes, so its
    // bit count lies at 24; the 16-byte OS/2 header has 4-byte sizes, which moves it to 28. Masks
    // stored after a 40-byte header get plain names, those inside a longer header the bV4 ones.
    const Case cases[] = {
        {"12 bytes", testing::os2_layout_picture(12), HeaderKind::core,
         kFileHeader + "bcSize@14 bcWidth@18 bcHeight@20 bcPlanes@22 bcBitCount@24 "},
        {"40 bytes", make_bmp(testing::clean_8bit()), HeaderKind::info, kFileHeader + kFirst40},
        {"40 bytes and stored masks",
         make_bmp(testing::bitfields_16bit({0x7C00, 0x03E0, 0x001F, 0x8000})), HeaderKind::info,
         kFileHeader + kFirst40 + "RedMask@54 GreenMask@58 BlueMask@62 AlphaMask@66 "},
        {"52 bytes", testing::with_header_size(52), HeaderKind::v2,
         kFileHeader + kFirst40 + "bV4RedMask@54 bV4GreenMask@58 bV4BlueMask@62 "},
        {"56 bytes", testing::with_header_size(56), HeaderKind::v3,
         kFileHeader + kFirst40 + "bV4RedMask@54 bV4GreenMask@58 bV4BlueMask@62 bV4AlphaMask@66 "},
        {"108 bytes", testing::with_header_size(108), HeaderKind::v4,
         kFileHeader + kFirst40 + "bV4RedMask@54 bV4GreenMask@58 bV4BlueMask@62 bV4AlphaMask@66 " +
             kV4Part},
        {"124 bytes", testing::with_header_size(124), HeaderKind::v5,
         kFileHeader + kFirst40 + "bV4RedMask@54 bV4GreenMask@58 bV4BlueMask@62 bV4AlphaMask@66 " +
             kV4Part + "bV5Intent@122 bV5ProfileData@126 bV5ProfileSize@130 bV5Reserved@134 "},
        {"OS/2 64 bytes", testing::with_header_size(64), HeaderKind::os2,
         kFileHeader + "cbFix@14 cx@18 cy@22 cPlanes@26 cBitCount@28 ulCompression@30 cbImage@34 "
                       "cxResolution@38 cyResolution@42 cclrUsed@46 cclrImportant@50 usUnits@54 "
                       "usReserved@56 "
                       "usRecording@58 usRendering@60 cSize1@62 cSize2@66 ulColorEncoding@70 "
                       "ulIdentifier@74 "},
        {"OS/2 16 bytes", testing::os2_layout_picture(16), HeaderKind::os2,
         kFileHeader + "cbFix@14 cx@18 cy@22 cPlanes@26 cBitCount@28 "},
        {"unknown size: only the size field", make_bmp(unknown), HeaderKind::unknown,
         kFileHeader + "biSize@14 "},
    };
    for (const Case& c : cases) {
        const HeaderFieldList list = fields_of(c.bytes);
        EXPECT_EQ(list.kind, c.kind) << c.what;
        EXPECT_EQ(names(list), c.names) << c.what;
    }
}

// Covers how one field is shown: its bytes in file order, its number or text, and a meaning where
// there is one. The second half writes chosen numbers straight into a V5 header and tries masks
// and a damaged signature.
TEST(HeaderFields, RawBytesValuesAndMeanings) {
    BmpFields bmp = testing::clean_8bit();
    bmp.height = -2;
    bmp.x_pels = 3780;  // 96.012 dpi
    // As dpi this is -1 * 0.0254 = -0.0254, which one decimal shows as -0.0: the sign survives the
    // rounding.
    bmp.y_pels = -1;
    bmp.reserved2 = -1;  // a WORD: 65535
    Bytes bytes = make_bmp(bmp);
    const HeaderFieldList list = fields_of(bytes);

    struct Expected {
        std::string_view name;
        std::string raw;
        // Must be the same variant type as HeaderFieldEntry::value, or the comparison below does
        // not compile. Equality also looks at the alternative held, so a number never equals its
        // text.
        std::variant<std::monostate, std::int64_t, std::string> value;
        std::optional<std::string> meaning;
    };
    const Expected expected[] = {
        {"bfType", "42 4D", std::string("BM"), "Windows bitmap"},
        {"bfReserved2", "FF FF", std::int64_t{65535}, std::nullopt},
        {"biSize", "28 00 00 00", std::int64_t{40}, "BITMAPINFOHEADER"},
        {"biHeight", "FE FF FF FF", std::int64_t{-2}, "top-down rows"},
        {"biCompression", "00 00 00 00", std::int64_t{0}, "BI_RGB"},
        {"biXPelsPerMeter", "C4 0E 00 00", std::int64_t{3780}, "96.0 dpi"},
        {"biYPelsPerMeter", "FF FF FF FF", std::int64_t{-1}, "-0.0 dpi"},
        {"biClrUsed", "04 00 00 00", std::int64_t{4}, std::nullopt},
    };
    for (const Expected& e : expected) {
        const HeaderFieldEntry& f = field(list, e.name);
        EXPECT_FALSE(f.missing) << e.name;
        EXPECT_EQ(f.raw, e.raw) << e.name;
        EXPECT_EQ(f.value, e.value) << e.name;
        EXPECT_EQ(f.meaning, e.meaning) << e.name;
    }

    Bytes v5 = testing::with_header_size(124);
    // 14 + 60 = 74, the offset of the red X endpoint. With 30 fraction bits, 0x40000000 is 2^30 /
    // 2^30 = 1.
    testing::put_u32(v5, 14 + 60, 0x40000000);  // red X: 1.0 in 2.30
    // 14 + 96 = 110, the red gamma. 0x00028000 is 163840, and 163840 / 65536 = 2.5.
    testing::put_u32(v5, 14 + 96, 0x00028000);  // red gamma: 2.5 in 16.16
    // 14 + 112 = 126, the profile's position. It counts from the start of the header, not of the
    // file, so the meaning expected below is 14 + 1000 = 1014.
    testing::put_u32(v5, 14 + 112, 1000);
    // 0xF800 is one run, bits 11 to 15. 0x0015 is binary 10101, three bits with gaps between them,
    // so it has no range to show.
    Bytes bitfields = make_bmp(testing::bitfields_16bit({0xF800, 0x07E0, 0x0015}));
    bitfields[0] = 0x01;  // a signature byte that is not printable
    const HeaderFieldList v5_list = fields_of(v5);
    const HeaderFieldList masks = fields_of(bitfields);
    EXPECT_EQ(field(v5_list, "bV4CSType").meaning, "LCS_sRGB");
    EXPECT_EQ(field(v5_list, "bV4Endpoints.ciexyzRed.ciexyzX").meaning, "1.000000");
    EXPECT_EQ(field(v5_list, "bV4GammaRed").meaning, "2.500000");
    EXPECT_EQ(field(v5_list, "bV5Intent").meaning, "LCS_GM_IMAGES (perceptual)");
    EXPECT_EQ(field(v5_list, "bV5ProfileData").meaning, "file offset 1014");
    EXPECT_EQ(field(masks, "biCompression").meaning, "BI_BITFIELDS");
    EXPECT_EQ(field(masks, "RedMask").meaning, "bits 11-15 (5 bits)");
    EXPECT_EQ(field(masks, "BlueMask").meaning, "3 bits, not contiguous");
    // The doubled backslash makes the expected text the four characters \x01 followed by M: an
    // unprintable byte is spelled out, a printable one kept.
    EXPECT_EQ(field(masks, "bfType").value,
              (decltype(HeaderFieldEntry::value){std::string("\\x01M")}));
    EXPECT_EQ(field(masks, "bfType").meaning, "unknown");
    // OS/2 compression has its own wording; a biCompression of zero reads BI_RGB instead.
    EXPECT_EQ(field(fields_of(testing::with_header_size(64)), "ulCompression").meaning, "none");
}

TEST(HeaderFields, FieldsPastTheEndOfTheFileAreMissing) {
    Bytes bytes = make_bmp(testing::clean_8bit());
    // biCompression covers bytes 30 to 33, so two of its four bytes are still there. A field cut
    // in this way counts as missing as a whole, while biBitCount, which ends at 30, is kept.
    bytes.resize(32);  // inside biCompression
    const HeaderFieldList list = fields_of(bytes);
    EXPECT_EQ(names(list), kFileHeader + kFirst40) << "the header still says which fields it has";
    for (const HeaderFieldEntry& f : list.fields) {
        // A field that ends exactly at the file's end would still be present.
        const bool past = f.offset + f.size > 32;
        EXPECT_EQ(f.missing, past) << f.name;
        if (past) {
            EXPECT_EQ(f.raw, "") << f.name;
            EXPECT_TRUE(std::holds_alternative<std::monostate>(f.value)) << f.name;
            EXPECT_EQ(f.meaning, std::nullopt) << f.name;
        }
    }
    EXPECT_FALSE(field(list, "biBitCount").missing);
    EXPECT_TRUE(field(list, "biCompression").missing);

    // With no bytes at all the size field cannot be read, so the list is the one for an unknown
    // header, and each entry is missing.
    const HeaderFieldList empty = fields_of({});
    EXPECT_EQ(names(empty), kFileHeader + "biSize@14 ");
    for (const HeaderFieldEntry& f : empty.fields) EXPECT_TRUE(f.missing) << f.name;
}

}  // namespace
}  // namespace pelscan
