// A picture and a file read as they are shown: the rows and bytes a viewer
// asks for, equal to the whole decode's and the whole file's.
#include "bitmap/decoding/file_picture_rows.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "bitmap/decoding/alpha_picture.hpp"
#include "bitmap/files/file_bytes.hpp"
#include "support/bmp_writer.hpp"
#include "support/temp_folder.hpp"

namespace pelscan {
namespace {

using testing::Bytes;

// A directory is walked in no set order; sorting makes each run visit the pictures alike. The
// extension is compared exactly, so ".BMP" would be passed over.
std::vector<std::filesystem::path> suite_files() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(PELSCAN_BMPSUITE_DIR)) {
        if (entry.path().extension() == ".bmp") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Keeps the last folder and the file name, as in "g/pal1.bmp", the form in which the lists of
// expected names are written. The folder is needed to tell which part of the suite a picture is
// from.
std::string suite_name(const std::filesystem::path& path) {
    return path.parent_path().filename().string() + "/" + path.filename().string();
}

std::shared_ptr<const ReadOnlyFile> opened(const std::string& path) {
    return std::make_shared<const ReadOnlyFile>(path);
}

// Every row of `rows` against the same row of the whole picture.
void expect_rows_equal(PictureRows& rows, PictureRows& whole) {
    // Sizes come first because the loops below run over the whole picture's. A failed ASSERT
    // leaves only this function, so the caller goes on with its next mode.
    ASSERT_EQ(rows.picture().width, whole.picture().width);
    ASSERT_EQ(rows.picture().height, whole.picture().height);
    ASSERT_EQ(rows.indexed(), whole.indexed());
    EXPECT_EQ(rows.picture().palette, whole.picture().palette);
    EXPECT_EQ(rows.picture().has_alpha, whole.picture().has_alpha);
    for (std::int64_t y = 0; y < whole.picture().height; ++y) {
        const PictureRow expected = whole.row(y);
        const Bytes expected_indices(expected.indices.begin(), expected.indices.end());
        const Bytes expected_rgba(expected.rgba.begin(), expected.rgba.end());
        const PictureRow row = rows.row(y);
        // Indices and colours are both compared, whichever the picture uses, so a row that fills
        // the wrong one fails too.
        ASSERT_EQ(Bytes(row.indices.begin(), row.indices.end()), expected_indices) << "row " << y;
        ASSERT_EQ(Bytes(row.rgba.begin(), row.rgba.end()), expected_rgba) << "row " << y;
        // No pixel may be undefined here, since the caller expects pictures with undefined pixels
        // to be refused by open.
        for (std::int64_t x = 0; x < whole.picture().width; ++x) ASSERT_TRUE(row.defined(x));
    }
}

TEST(FilePictureRows, EveryRowOfEverySuitePictureOfPlainRowsIsTheWholeDecodes) {
    std::set<std::string> read_as_shown;
    for (const std::filesystem::path& path : suite_files()) {
        SCOPED_TRACE(suite_name(path));
        const std::shared_ptr<FilePictureRows> rows = FilePictureRows::open(opened(path));
        const Bytes bytes = testing::read_bytes(path);
        const auto image = std::make_shared<const DecodedImage>(decode_bmp(bytes));
        // A null result is accepted only for a reason that the whole decode confirms, so open
        // can't quietly turn away a picture it ought to read row by row.
        if (!rows) {
            // Codes, streams, short files: the window decodes those whole.
            EXPECT_TRUE(!image->decoded || image->rle_origins.size() != 0 ||
                        image->form == PixelForm::embedded || image->undefined_pixels > 0 ||
                        image->form == PixelForm::huffman1d)
                << "a picture of plain rows that the file holds whole";
            continue;
        }
        read_as_shown.insert(suite_name(path));
        // One opened picture is drawn in four alpha modes, each against a whole picture made with
        // the same mode. What drawn_as returns is a temporary that lives until expect_rows_equal
        // is done.
        for (const AlphaMode mode :
             {AlphaMode::automatic, AlphaMode::ignore, AlphaMode::use, AlphaMode::premultiplied}) {
            SCOPED_TRACE(static_cast<int>(mode));
            WholePictureRows whole(picture_with_alpha(image, bytes, mode));
            expect_rows_equal(*rows->drawn_as(mode, false), whole);
        }
    }
    // Each form of plain rows is among them; run-length pictures are not.
    for (const char* name :
         {"g/pal1.bmp", "g/pal4.bmp", "g/pal8.bmp", "g/pal8topdown.bmp", "g/rgb16.bmp",
          "g/rgb24.bmp", "g/rgb32bf.bmp", "q/rgba32.bmp", "q/pal2.bmp", "q/rgb32h52.bmp"}) {
        // Without named pictures the loop above would also pass on a folder that holds none.
        EXPECT_TRUE(read_as_shown.count(name)) << name;
    }
    for (const char* name : {"g/pal8rle.bmp", "g/pal4rle.bmp", "b/shortfile.bmp", "q/rgb24jpeg.bmp",
                             "q/rgb24png.bmp"}) {
        EXPECT_FALSE(read_as_shown.count(name)) << name;
    }
}

TEST(FilePictureRows, RowsReadInAnyOrderAndAgainAreTheSame) {
    const testing::TempFolder folder;
    const std::string path = folder.file("a.bmp");
    Bytes indices(37 * 23);
    // Neighbouring rows differ: a row starts 37 x 7 = 259 further on, which is 3 more modulo 256,
    // so a row taken from the wrong place shows. At 37 pixels a stored row also needs 3 bytes of
    // padding, which must not turn up among the indices.
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint8_t>(i * 7);
    testing::write_bytes(path, testing::make_8bit_bmp(37, 23, indices));
    const std::shared_ptr<FilePictureRows> rows = FilePictureRows::open(opened(path));
    ASSERT_TRUE(rows);
    EXPECT_TRUE(rows->indexed());
    // The order goes back and forth and asks for 22 and 0 twice. Row 22 is the first stored, at
    // index 0; row 0 is the last, at 22 x 37 = 814.
    for (const std::int64_t y : {22, 0, 11, 22, 5, 0}) {
        const PictureRow row = rows->row(y);
        ASSERT_EQ(row.indices.size(), 37u);
        // The file keeps its rows bottom up.
        const auto stored = static_cast<std::size_t>((22 - y) * 37);
        EXPECT_EQ(Bytes(row.indices.begin(), row.indices.end()),
                  Bytes(indices.begin() + stored, indices.begin() + stored + 37));
    }
    // Rows outside the picture are empty, not read.
    EXPECT_TRUE(rows->row(-1).empty());
    EXPECT_TRUE(rows->row(23).empty());
    // Four different rows were read, 148 indices together; the whole picture has 851. Keeping the
    // entire picture would fail here.
    EXPECT_LE(rows->kept_bytes(), 4 * 37);
}

TEST(FilePictureRows, AFileChangedUnderItGivesNoRowItHadNotRead) {
    const testing::TempFolder folder;
    const std::string path = folder.file("a.bmp");
    testing::write_bytes(path, testing::make_8bit_bmp(4, 3, Bytes(12, 5)));
    const std::shared_ptr<FilePictureRows> rows = FilePictureRows::open(opened(path));
    ASSERT_TRUE(rows);
    // Row 0 is read before the change so that there is something kept to be dropped afterwards.
    EXPECT_FALSE(rows->row(0).empty());
    // The stream is a temporary, closed at the end of this statement, so the longer file is on
    // disk before the next row is asked for. Appending leaves the pixels untouched: it is the
    // change itself that counts, not damaged rows.
    std::ofstream(path, std::ios::binary | std::ios::app) << "more";
    EXPECT_TRUE(rows->row(1).empty());
    EXPECT_TRUE(rows->file_changed());
    // What was kept goes too: nothing of a changed file is shown.
    EXPECT_TRUE(rows->row(0).empty());
}

TEST(FileBytes, ReadsOfTheFileEqualItsBytesAcrossPages) {
    const testing::TempFolder folder;
    const std::string path = folder.file("bytes.bin");
    // The last page is only partly filled, with 123 bytes.
    Bytes bytes(static_cast<std::size_t>(3 * FileBytes::kPage + 123));
    // Alone, i * 31 repeats every 256 bytes. The slow term i / 251 adds 1 or 2 over that distance,
    // so a read from a wrong page whose size is a multiple of 256 can't pass by chance.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 31 + i / 251);
    testing::write_bytes(path, bytes);
    const FileBytes file(opened(path));
    const FileBytes memory{std::span<const std::uint8_t>(bytes)};
    EXPECT_EQ(file.size(), static_cast<std::int64_t>(bytes.size()));
    EXPECT_TRUE(file.in_memory().empty());
    const std::int64_t page = FileBytes::kPage;
    struct Read {
        std::int64_t offset, length;
    };
    // No expected lengths are written down: the source in memory sets them. From page - 1, 2 *
    // page + 5 bytes touch four pages; at 3 * page + 120 only 3 of 16 bytes are left; 3 * page +
    // 123 is the end itself.
    for (const Read& r :
         {Read{0, 16}, Read{page - 3, 8}, Read{page - 1, 2 * page + 5}, Read{3 * page + 120, 16},
          Read{0, 4 * page}, Read{5, 0}, Read{3 * page + 123, 1}, Read{-2, 4}, Read{page, page}}) {
        SCOPED_TRACE(r.offset);
        const std::span<const std::uint8_t> a = file.read(r.offset, r.length);
        const std::span<const std::uint8_t> b = memory.read(r.offset, r.length);
        EXPECT_EQ(Bytes(a.begin(), a.end()), Bytes(b.begin(), b.end()));
    }
    // Copies share what was read.
    const FileBytes copy = file;
    EXPECT_EQ(copy.read(10, 1)[0], bytes[10]);
}

TEST(FileBytes, AFileChangedUnderItReadsAsNoneBeyondWhatWasKept) {
    const testing::TempFolder folder;
    const std::string path = folder.file("bytes.bin");
    testing::write_bytes(path, Bytes(static_cast<std::size_t>(2 * FileBytes::kPage), 7));
    const FileBytes file(opened(path));
    EXPECT_EQ(file.read(0, 4).size(), 4u);
    std::ofstream(path, std::ios::binary | std::ios::app) << "more";
    // This read lies in the second page, which nothing has touched yet. The first page would not
    // do, as its bytes may still come from what was kept.
    EXPECT_TRUE(file.read(FileBytes::kPage + 1, 4).empty());
    EXPECT_TRUE(file.file_changed());
}

}  // namespace
}  // namespace pelscan
