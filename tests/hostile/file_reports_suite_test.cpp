// The check report and the byte map over the bmpsuite images: good files are
// clean, every bad file is caught by its own fault, every questionable file is
// noticed, and nothing points outside its file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bitmap/files/file_access.hpp"
#include "bitmap/format/bmp_layout.hpp"
#include "reports/byte_map.hpp"
#include "reports/check_report.hpp"
#include "support/report_fixtures.hpp"

namespace pelscan {
namespace {

using testing::findings_text;

// The fault each bad file was made with.
const std::map<std::string, FindingCode> kBadFileFaults = {
    {"badbitcount.bmp", FindingCode::bad_bit_count},
    {"badbitssize.bmp", FindingCode::size_image_mismatch},
    {"baddens1.bmp", FindingCode::bad_resolution},
    {"baddens2.bmp", FindingCode::bad_resolution},
    {"badfilesize.bmp", FindingCode::file_size_mismatch},
    {"badheadersize.bmp", FindingCode::unknown_header_size},
    {"badpalettesize.bmp", FindingCode::clr_used_too_large},
    {"badplanes.bmp", FindingCode::bad_planes},
    {"badrle.bmp", FindingCode::rle_overrun},
    {"badrle4.bmp", FindingCode::rle_overrun},
    {"badrle4bis.bmp", FindingCode::rle_overrun},
    {"badrle4ter.bmp", FindingCode::rle_overrun},
    {"badrlebis.bmp", FindingCode::rle_overrun},
    {"badrleter.bmp", FindingCode::rle_overrun},
    {"badwidth.bmp", FindingCode::bad_width},
    {"pal8badindex.bmp", FindingCode::index_past_table},
    {"reallybig.bmp", FindingCode::dimensions_too_large},
    {"rgb16-880.bmp", FindingCode::mask_zero},
    {"rletopdown.bmp", FindingCode::rle_top_down},
    {"shortfile.bmp", FindingCode::pixels_past_end},
};

// Lists the regular files directly inside the folder, without going into subfolders. The
// error_code overload makes a folder that cannot be opened give an empty list instead of an
// exception, so a caller that needs images has to check for that itself.
std::vector<std::string> files_in(const char* folder) {
    std::vector<std::string> paths;
    std::error_code ignored;
    const auto dir = std::filesystem::path(PELSCAN_BMPSUITE_DIR) / folder;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ignored)) {
        if (entry.is_regular_file()) paths.push_back(entry.path().string());
    }
    // directory_iterator promises no order; sorting keeps failures in the same order from run to
    // run.
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Info findings neither fail a good file nor count as catching a bad one.
bool faulty(const Finding& f) {
    return f.kind().severity != Severity::info;
}

// Every finding and region inside the file; the regions cover it.
void expect_inside(const std::string& path) {
    const std::vector<std::uint8_t> bytes = read_whole_file(path);
    const auto size = static_cast<std::int64_t>(bytes.size());
    for (const Finding& f : check_bmp(bytes).findings) {
        // -1 is the one offset accepted outside the file. An offset equal to the size fails, being
        // one past the last byte.
        EXPECT_TRUE(f.offset == -1 || (f.offset >= 0 && f.offset < size))
            << path << " " << f.kind().name;
    }
    const ByteMap map = map_bytes(bytes, read_bmp_layout(bytes));
    // End of the stretch covered without a break from byte 0. Regions must come in an order where
    // each starts at or before it: after 0..14 and 14..54 (ends exclusive), a start of 60 is a
    // hole, while a start of 50 is an allowed overlap.
    std::int64_t covered = 0;
    for (const Region& r : map.regions) {
        EXPECT_LE(r.start, covered) << path << ": hole";
        EXPECT_LT(r.start, r.end) << path;
        EXPECT_LE(r.end, size) << path;
        // A region nested in an earlier one must not pull the mark back: after an end of 78, one
        // ending at 70 leaves 78.
        covered = std::max(covered, r.end);
    }
    // The loop sees only gaps in front of a region; this catches a tail that no region reaches. An
    // empty file passes with no regions.
    EXPECT_EQ(covered, size) << path;
    for (const Overlap& o : map.overlaps) EXPECT_LE(o.end, size) << path;
}

TEST(FileReportsOfBmpsuite, GoodFilesHaveNoErrorOrWarning) {
    const std::vector<std::string> paths = files_in("g");
    // With no images the loop would check nothing and the test would pass.
    ASSERT_FALSE(paths.empty()) << "no images in " << PELSCAN_BMPSUITE_DIR;
    for (const std::string& path : paths) {
        const CheckReport report = check_bmp_file(path);
        EXPECT_FALSE(std::any_of(report.findings.begin(), report.findings.end(), faulty))
            << path << ": " << findings_text(report);
        expect_inside(path);
    }
}

TEST(FileReportsOfBmpsuite, EveryBadFileIsCaughtByItsOwnFault) {
    const std::vector<std::string> paths = files_in("b");
    ASSERT_FALSE(paths.empty()) << "no images in " << PELSCAN_BMPSUITE_DIR;
    std::size_t seen = 0;
    for (const std::string& path : paths) {
        const std::string name = std::filesystem::path(path).filename().string();
        const auto fault = kBadFileFaults.find(name);
        // Has to stop the test, not just record a failure, because the entry is dereferenced
        // below.
        ASSERT_NE(fault, kBadFileFaults.end()) << name << " is not in the table of faults";
        ++seen;
        const CheckReport report = check_bmp_file(path);
        // Further findings beside the expected one are accepted, but the expected one must itself
        // be above info.
        const bool caught =
            std::any_of(report.findings.begin(), report.findings.end(),
                        [&](const Finding& f) { return faulty(f) && f.code == fault->second; });
        EXPECT_TRUE(caught) << name << " should give " << finding_kind(fault->second).name
                            << ", gives: " << findings_text(report);
        expect_inside(path);
    }
    // File names are unique in a folder and each was found in the table, so equal counts mean that
    // no entry lacks its file.
    EXPECT_EQ(seen, kBadFileFaults.size()) << "a file of the table is missing from the suite";
}

TEST(FileReportsOfBmpsuite, EveryQuestionableFileIsNoticed) {
    const std::vector<std::string> paths = files_in("q");
    ASSERT_FALSE(paths.empty()) << "no images in " << PELSCAN_BMPSUITE_DIR;
    for (const std::string& path : paths) {
        // A finding of any severity is enough here, info included.
        EXPECT_FALSE(check_bmp_file(path).findings.empty()) << path;
        expect_inside(path);
    }
    // These files are held only to the bounds, with no demand on their findings; an absent or
    // empty folder passes.
    for (const std::string& path : files_in("x")) expect_inside(path);
}

}  // namespace
}  // namespace pelscan
