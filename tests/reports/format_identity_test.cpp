// Identification: which version of the format a file is, as archives record it.
#include "reports/format_identity.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "support/bmp_writer.hpp"
#include "support/report_fixtures.hpp"

namespace pelscan {
namespace {

using testing::Bytes;

// The file is a function, so its bytes are built while the test runs and not while the program's
// globals are set up. The strings are compared exactly: an empty puid demands an empty result.
struct IdentityCase {
    const char* what;
    std::function<Bytes()> file;
    const char* version;
    const char* puid;  // "" where PRONOM has no record
    const char* header;
};

// Starts from a 16-bit picture with 5-6-5 masks and replaces only the compression number, so the
// two rows that use it (3 and 6) hand the writer otherwise equal fields.
Bytes compressed_40(std::int32_t compression) {
    testing::BmpFields bmp = testing::bitfields_16bit({0xF800, 0x07E0, 0x001F});
    bmp.compression = compression;
    return make_bmp(bmp);
}

const IdentityCase kCases[] = {
    {"core header", [] { return testing::os2_layout_picture(12); },
     "Windows 2.x or OS/2 1.x (PRONOM has one record for both)", "fmt/115", "BITMAPCOREHEADER"},
    {"OS/2 2.x cut to 16 bytes", [] { return testing::os2_layout_picture(16); }, "OS/2 2.x",
     "x-fmt/270", "OS/2 BITMAPINFOHEADER2"},
    {"OS/2 2.x whole", [] { return testing::with_header_size(64); }, "OS/2 2.x", "x-fmt/270",
     "OS/2 BITMAPINFOHEADER2"},
    {"40 bytes", [] { return make_bmp(testing::clean_8bit()); }, "Windows 3.x", "fmt/116",
     "BITMAPINFOHEADER"},
    // The masks after a 40-byte header came with Windows NT 3.x.
    {"40 bytes, BITFIELDS", [] { return compressed_40(3); }, "Windows NT 3.x bit fields", "fmt/117",
     "BITMAPINFOHEADER"},
    {"40 bytes, ALPHABITFIELDS", [] { return compressed_40(6); }, "Windows NT 3.x bit fields",
     "fmt/117", "BITMAPINFOHEADER"},
    {"52 bytes", [] { return testing::with_header_size(52); },
     "bit fields in a 52-byte header (no PRONOM record)", "", "BITMAPV2INFOHEADER"},
    {"56 bytes", [] { return testing::with_header_size(56); },
     "bit fields in a 56-byte header (no PRONOM record)", "", "BITMAPV3INFOHEADER"},
    {"108 bytes", [] { return testing::with_header_size(108); }, "Windows 95 V4", "fmt/118",
     "BITMAPV4HEADER"},
    {"124 bytes", [] { return testing::with_header_size(124); }, "Windows 98 V5", "fmt/119",
     "BITMAPV5HEADER"},
};

// The expectations are non-fatal and carry the row's label, so one run reports each header kind
// that comes out wrong.
TEST(FormatIdentity, EachHeaderKindHasItsVersionAndRecord) {
    for (const IdentityCase& c : kCases) {
        const Bytes bytes = c.file();
        const FormatIdentity identity =
            identify_format(bytes, static_cast<std::int64_t>(bytes.size()));
        EXPECT_EQ(identity.version, c.version) << c.what;
        EXPECT_EQ(identity.puid, c.puid) << c.what;
        EXPECT_EQ(identity.header, c.header) << c.what;
        EXPECT_EQ(identity.mime, "image/bmp") << c.what;
    }
}

// The first bitmap has a 64-byte OS/2 header and the second a 40-byte one, so the result shows
// which of them was used. Alone, the first is x-fmt/270; in an array the puid is empty, while
// version and header still describe that bitmap.
TEST(FormatIdentity, AnArrayIsNamedByItsFirstBitmap) {
    const Bytes array =
        testing::bitmap_array({testing::with_header_size(64), make_bmp(testing::clean_8bit())});
    const FormatIdentity identity = identify_format(array, static_cast<std::int64_t>(array.size()));
    EXPECT_EQ(identity.name, "OS/2 Bitmap Array");
    EXPECT_EQ(identity.version, "OS/2 bitmap array of OS/2 2.x");
    EXPECT_EQ(identity.puid, "");
    EXPECT_EQ(identity.header, "OS/2 BITMAPINFOHEADER2");
}

TEST(FormatIdentity, NoSignatureOrNoKnownHeaderTellNothingFalse) {
    Bytes foreign = make_bmp(testing::clean_8bit());
    // Spoils the BM signature and nothing else, so the signature alone makes the file unknown.
    foreign[0] = 'X';
    EXPECT_FALSE(identify_format(foreign, static_cast<std::int64_t>(foreign.size())).known());

    Bytes odd = make_bmp(testing::clean_8bit());
    // Offset 14 is the header's size field, right after the 14-byte file header. The signature is
    // intact, so the format keeps its name while the finer details stay empty.
    testing::put_i32(odd, 14, 100);  // a size no header has
    const FormatIdentity identity = identify_format(odd, static_cast<std::int64_t>(odd.size()));
    EXPECT_EQ(identity.name, "Windows Bitmap");
    EXPECT_EQ(identity.version, "");
    EXPECT_EQ(identity.puid, "");
    EXPECT_EQ(identity.header, "");

    // A single byte is too short for the two-byte signature.
    const Bytes cut(foreign.begin(), foreign.begin() + 1);
    EXPECT_FALSE(identify_format(cut, 1).known());
}

}  // namespace
}  // namespace pelscan
