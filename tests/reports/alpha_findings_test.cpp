// The check's findings about alpha: each form and each case of what the
// pixels hold, on small files made here, asserting exactly their findings.
#include <gtest/gtest.h>

#include "reports/check_report.hpp"
#include "support/alpha_bmp.hpp"
#include "support/report_fixtures.hpp"
#include "support/temp_folder.hpp"

namespace pelscan {
namespace {

using testing::AlphaHeader;
using testing::bgra_row_bmp;
using testing::Bytes;

TEST(AlphaFindings, EachFormAndWhatItsPixelsHold) {
    struct Case {
        const char* name;
        AlphaHeader header;
        std::vector<testing::Bgra> pixels;
        const char* findings;
    };
    // V5 pixels start at 138, BI_ALPHABITFIELDS ones at 70, plain 40-byte ones
    // at 54; a declaring mask sits at 66 either way.
    const Case cases[] = {
        {"bitfields, mixed",
         AlphaHeader::v5_bitfields,
         {{1, 2, 3, 0x80}, {0, 0, 0, 0}},
         "alpha-channel@66 "},
        {"bitfields, all 0",
         AlphaHeader::v5_bitfields,
         {{1, 2, 3, 0}, {0, 0, 0, 0}},
         "alpha-all-zero@138 alpha-channel@66 "},
        {"bitfields, all opaque",
         AlphaHeader::v5_bitfields,
         {{1, 2, 3, 255}, {0, 0, 0, 255}},
         "alpha-channel@66 alpha-all-opaque@138 "},
        {"alphabitfields, mixed",
         AlphaHeader::alphabitfields,
         {{1, 2, 3, 0x80}},
         "alpha-channel@66 "},
        {"alphabitfields, all 0",
         AlphaHeader::alphabitfields,
         {{1, 2, 3, 0}},
         "alpha-all-zero@70 alpha-channel@66 "},
        {"alpha mask under BI_RGB, mixed",
         AlphaHeader::v5_rgb,
         {{1, 2, 3, 0x80}, {0, 0, 0, 0}},
         "alpha-mask-under-rgb@66 unused-byte-set@141 "},
        {"alpha mask under BI_RGB, all 0",
         AlphaHeader::v5_rgb,
         {{1, 2, 3, 0}},
         "alpha-all-zero@138 alpha-mask-under-rgb@66 "},
        {"alpha mask under BI_RGB, all opaque",
         AlphaHeader::v5_rgb,
         {{1, 2, 3, 255}},
         "alpha-mask-under-rgb@66 alpha-all-opaque@138 unused-byte-set@141 "},
        {"BI_RGB, fourth byte all 0", AlphaHeader::info_rgb, {{1, 2, 3, 0}, {4, 5, 6, 0}}, ""},
        {"BI_RGB, fourth byte set",
         AlphaHeader::info_rgb,
         {{1, 2, 3, 0}, {4, 5, 6, 0x10}},
         "unused-byte-set@61 "},
        // Undeclared: opaque bytes are the fourth byte set, nothing more.
        {"BI_RGB, fourth byte all 255",
         AlphaHeader::info_rgb,
         {{1, 2, 3, 255}},
         "unused-byte-set@57 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(testing::findings_text(check_bmp(bgra_row_bmp(c.header, c.pixels))), c.findings);
    }
}

// A large file's plain rows may be left unread by the check when no value
// could be a fault; declared alpha is told by its values, so they are read.
TEST(AlphaFindings, LargeFilesHaveTheirAlphaRead) {
    const std::vector<testing::Bgra> row(1024, testing::Bgra{1, 2, 3, 255});
    Bytes bytes = bgra_row_bmp(AlphaHeader::v5_bitfields, row);
    // 300 rows of the same opaque pixels: more than a megabyte.
    const std::size_t start = 138;
    const Bytes pixels(bytes.begin() + start, bytes.end());
    for (int i = 1; i < 300; ++i) bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    testing::put_field(bytes, bmp::in_file(bmp::info_header::biHeight), 300);
    testing::put_field(bytes, bmp::file_header::bfSize, static_cast<std::int64_t>(bytes.size()));
    testing::put_field(bytes, bmp::in_file(bmp::info_header::biSizeImage),
                       static_cast<std::int64_t>(bytes.size() - start));
    testing::TempFolder folder;
    const std::string path = folder.file("large.bmp");
    testing::write_bytes(path, bytes);
    EXPECT_EQ(testing::findings_text(check_bmp_file(path)),
              "alpha-channel@66 alpha-all-opaque@138 ");
}

}  // namespace
}  // namespace pelscan
