// Reading a file for its check: the rows of a large plain picture that can
// hold no fault are left unread, and the check must not notice.
#include "reports/check_input.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "bitmap/files/file_error.hpp"
#include "reports/check_report.hpp"
#include "reports/repair_plan.hpp"
#include "support/bmp_writer.hpp"
#include "support/report_fixtures.hpp"
#include "support/temp_folder.hpp"

namespace pelscan {
namespace {

using testing::BmpFields;
using testing::Bytes;
using testing::findings_text;

// The check of `bytes`, and of the same bytes with what the check ignores
// scribbled over: the two must agree.
void expect_blind_to_ignored(const Bytes& bytes, const std::string& name) {
    const ByteRange ignored =
        bytes_the_check_ignores(bytes, static_cast<std::int64_t>(bytes.size()));
    Bytes scribbled = bytes;
    // The filler is 165 as an index, past a 16-entry table but inside a full one, so rows wrongly
    // ignored in a short-table file would add a finding. An empty range changes nothing.
    std::fill(scribbled.begin() + ignored.begin, scribbled.begin() + ignored.end, 0xA5);
    EXPECT_EQ(findings_text(check_bmp(scribbled)), findings_text(check_bmp(bytes))) << name;
}

// 8 bits, 256 x 64: 16 KiB of rows, so whole pages of them can be left unread.
BmpFields large_8bit() {
    BmpFields bmp;
    bmp.width = 256;
    bmp.height = 64;
    bmp.palette = testing::sample_palette(256);
    // The width is a multiple of 4, so rows need no padding. After 14 + 40 + 1024 bytes they run
    // from 1078 to 17462, which holds the whole pages from 4096 to 16384.
    bmp.pixels = Bytes(256 * 64, 7);
    return bmp;
}

TEST(BytesTheCheckIgnores, OnlyRowsThatCannotHoldAFault) {
    BmpFields short_table = large_8bit();
    short_table.palette = testing::sample_palette(16);
    // Index 7 is inside this table, yet the rows must still be read: only their bytes can show
    // that no index reaches 16.
    short_table.clr_used = 16;
    // Any three bytes make a valid colour, so these rows have nothing to check.
    BmpFields rgb24 = large_8bit();
    rgb24.bits = 24;
    rgb24.palette = {};
    rgb24.pixels = Bytes(256 * 64 * 3, 9);
    BmpFields rgb32 = rgb24;  // the fourth byte of each pixel may be set: decoded
    rgb32.bits = 32;
    rgb32.pixels = Bytes(256 * 64 * 4, 9);
    BmpFields masks565 = rgb24;
    masks565.bits = 16;
    masks565.compression = 3;
    // Together these masks cover all 16 bits, so no pixel can set a bit outside them. The 5-5-5
    // masks below leave bit 15 free, and a set one is a finding.
    masks565.masks = {0xF800, 0x07E0, 0x001F};
    masks565.pixels = Bytes(256 * 64 * 2, 9);
    BmpFields masks555 = masks565;
    masks555.masks = {0x7C00, 0x03E0, 0x001F};
    BmpFields top_down_gap = large_8bit();
    top_down_gap.height = -64;
    // Moves the first row from 1078 to 6078, so the ignored range has to follow the pixel offset
    // and not the end of the table.
    top_down_gap.gap = 5000;
    BmpFields table_over_rows = rgb24;  // a 24-bit picture's table runs on into its rows
    table_over_rows.palette = testing::sample_palette(256);
    table_over_rows.clr_used = 256;
    // The rows start at 58 while the table claims bytes up to 1078. With 24 bits no pixel looks up
    // the table, so the overlap gives no reason to read the rows.
    table_over_rows.off_bits = 54 + 4;
    Bytes trailing = make_bmp(large_8bit());
    trailing.insert(trailing.end(), 9000, 0x11);
    struct Case {
        const char* name;
        Bytes bytes;
        bool ignores_some;
    };
    const Case cases[] = {
        {"8-bit, full table", make_bmp(large_8bit()), true},
        {"8-bit, 16 entries", make_bmp(short_table), false},
        {"24-bit", make_bmp(rgb24), true},
        {"32-bit without masks", make_bmp(rgb32), false},
        {"16-bit 5-6-5", make_bmp(masks565), true},
        {"16-bit 5-5-5, top bit free", make_bmp(masks555), false},
        {"top-down after a gap", make_bmp(top_down_gap), true},
        {"pixel offset inside the table", make_bmp(table_over_rows), true},
        {"8-bit, pixel offset inside the table", make_bmp([] {
             BmpFields b = large_8bit();
             // Only one entry fits before the pixels, so index 7 lies past the table and the rows
             // are needed, unlike in the 24-bit case.
             b.off_bits = 54 + 4;
             return b;
         }()),
         false},
        {"trailing bytes", trailing, true},
        {"small file", make_bmp(testing::clean_8bit()), false},
        {"run-length", make_bmp(testing::rle8_picture()), false},
    };
    for (const Case& c : cases) {
        const ByteRange ignored =
            bytes_the_check_ignores(c.bytes, static_cast<std::int64_t>(c.bytes.size()));
        EXPECT_EQ(!ignored.empty(), c.ignores_some) << c.name;
        // Both ends must fall on page boundaries, since whole pages are what is left unread. An
        // empty range must meet this too.
        EXPECT_EQ(ignored.begin % 4096, 0) << c.name;
        EXPECT_EQ(ignored.end % 4096, 0) << c.name;
        expect_blind_to_ignored(c.bytes, c.name);
    }
}

TEST(BytesTheCheckIgnores, NeverAProfileWhereverItLies) {
    // A 124-byte header whose profile lies in the middle of the rows.
    BmpFields bmp = large_8bit();
    bmp.header_size = 124;
    Bytes bytes = make_bmp(bmp);
    // The rows run from 1162 to 17546, so the profile, 9162 to 12162, lies well inside them.
    const std::uint32_t profile_at = 14 + 124 + 1024 + 8000;  // from the start of the file
    testing::put_u32(bytes, 14 + 56, 0x4D424544);             // 'MBED': embedded
    testing::put_u32(bytes, 14 + 112, profile_at - 14);
    testing::put_u32(bytes, 14 + 116, 3000);
    const ByteRange ignored =
        bytes_the_check_ignores(bytes, static_cast<std::int64_t>(bytes.size()));
    // The ignored bytes are one range, so it has to stop before the profile, start after it or be
    // empty; it cannot step over it.
    EXPECT_TRUE(ignored.empty() || ignored.end <= profile_at || ignored.begin >= profile_at + 3000);
    expect_blind_to_ignored(bytes, "profile in the rows");
}

TEST(BytesTheCheckIgnores, EveryPublicImage) {
    for (const char* folder : {"g", "q", "b", "x"}) {
        // Passing an error code makes a folder that cannot be opened yield no entries instead of
        // throwing. Here the name has nothing to do with the ignored bytes.
        std::error_code ignored;
        for (const auto& e : std::filesystem::directory_iterator(
                 std::filesystem::path(PELSCAN_BMPSUITE_DIR) / folder, ignored)) {
            expect_blind_to_ignored(testing::read_bytes(e.path().string()), e.path().string());
        }
    }
}

// A 2 MiB 8-bit file, every pixel index 200, with bytes after the rows.
Bytes two_mib_file() {
    BmpFields bmp = large_8bit();
    bmp.width = 1024;
    bmp.height = 2048;
    // Index 200 is valid in the full table of 256 and becomes a fault once the table is cut to 100
    // entries.
    bmp.pixels = Bytes(std::size_t{1024} * 2048, 200);
    Bytes bytes = make_bmp(bmp);
    bytes.insert(bytes.end(), 100, 0x22);
    return bytes;
}

TEST(CheckInput, ALargeFileIsReadAroundTheRowsItIgnores) {
    testing::TempFolder folder;
    const std::string path = folder.file("big.bmp");
    const Bytes bytes = two_mib_file();
    testing::write_bytes(path, bytes);
    const ReadOnlyFile file(path);
    const CheckInput input(file);
    const ByteRange unread = input.unread();
    // Without an unread range the comparisons below would not show that anything was skipped.
    ASSERT_FALSE(unread.empty());
    const std::span<const std::uint8_t> read = input.bytes();
    // The span covers the whole file, so offsets into it are file offsets. Equal sizes also keep
    // the comparisons below within both buffers.
    ASSERT_EQ(read.size(), bytes.size());
    EXPECT_TRUE(std::equal(read.begin(), read.begin() + unread.begin, bytes.begin()));
    // The bytes between begin and end are left out of both comparisons, as nothing was read there.
    EXPECT_TRUE(std::equal(read.begin() + unread.end, read.end(), bytes.begin() + unread.end));
    EXPECT_EQ(findings_text(check_bmp_file(path)), findings_text(check_bmp(bytes)));
}

TEST(CheckInput, EditedHeadersThatNeedTheRowsGetThemRead) {
    testing::TempFolder folder;
    const std::string path = folder.file("big.bmp");
    Bytes bytes = two_mib_file();
    testing::write_bytes(path, bytes);
    const ReadOnlyFile file(path);
    // Not const, unlike in the test above: checking the edit may have to read the skipped rows
    // into it.
    CheckInput input(file);
    ASSERT_FALSE(input.unread().empty());
    // biClrUsed 100: index 200 now lies past the table, which only the rows show.
    const ByteEdit edit{46, {100, 0, 0, 0}};
    const CheckReport edited = check_edited(input, {&edit, 1});
    std::copy(edit.bytes.begin(), edit.bytes.end(), bytes.begin() + 46);
    EXPECT_TRUE(edited.has(FindingCode::index_past_table)) << findings_text(edited);
    // The shorter table ends at 54 + 400 = 454, well before the pixels at 1078, so the edit
    // changes more than the index finding. Comparing the full text covers that as well.
    EXPECT_EQ(findings_text(edited), findings_text(check_bmp(bytes)));
}

TEST(WriteEditedCopy, CopiesTheFileWithTheEditsMadeAndAppended) {
    testing::TempFolder folder;
    const std::string in = folder.file("in.bmp");
    const std::string out = folder.file("out.bmp");
    Bytes bytes = two_mib_file();
    testing::write_bytes(in, bytes);
    testing::write_bytes(out, Bytes(10, 1));  // an older file is replaced whole
    const ReadOnlyFile file(in);
    // The first edit overwrites bytes 2 to 5. The second starts exactly at the end of the file, so
    // its two bytes lengthen the copy.
    const ByteEdit edits[] = {{2, {1, 2, 3, 4}}, {bytes.size(), {0, 1}}};
    write_edited_copy(out, file, edits);
    std::copy(edits[0].bytes.begin(), edits[0].bytes.end(), bytes.begin() + 2);
    bytes.insert(bytes.end(), {0, 1});
    EXPECT_EQ(testing::read_bytes(out), bytes);
}

TEST(WriteEditedCopy, ASourceChangedSinceItWasOpenedIsNotCopied) {
    testing::TempFolder folder;
    const std::string in = folder.file("in.bmp");
    const std::string out = folder.file("out.bmp");
    testing::write_bytes(in, two_mib_file());
    const ReadOnlyFile file(in);
    // Leaves the access time alone and sets the modification time to one second after the epoch.
    // Contents and size stay the same, so the time is the only sign of a change.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {1, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, in.c_str(), times, 0), 0);
    const ByteEdit edit{2, {1}};
    EXPECT_THROW(write_edited_copy(out, file, {&edit, 1}), FileError);
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.path()))
        ++entries;
    EXPECT_EQ(entries, 1);  // the source alone: no copy, no temporary file
}

}  // namespace
}  // namespace pelscan
