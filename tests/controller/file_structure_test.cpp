// The structure window's content for a large file read as it is shown: once
// its pixels are counted, the very content the whole file's decode gives.
#include "controller/structure_counting.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bitmap/decoding/alpha_picture.hpp"
#include "controller/colour_managed_image.hpp"
#include "controller/structure_model_builder.hpp"
#include "controller/structure_texts.hpp"
#include "support/alpha_bmp.hpp"
#include "support/controller_fixture.hpp"

namespace pelscan {
namespace {

using testing::Bytes;

// Everything a model shows but its pictures and bytes, as text, so that a
// difference reads as one.
std::string shown_text(const StructureModel& m) {
    // Each field, finding, region and swatch gets a line of its own, so a failed comparison of two
    // models points at the line that differs. A new member of the model is not compared until it
    // is written out here.
    std::ostringstream out;
    out << m.file_name << ' ' << m.file_size << '\n';
    for (const StructureGroup& g : m.groups) {
        out << "# " << g.title << '\n';
        for (const StructureField& f : g.fields) {
            out << f.name << '|' << f.offset << '|' << f.size << '|' << f.raw << '|' << f.value
                << '|' << f.meaning << '|' << f.missing << '|' << f.finding << '\n';
        }
    }
    out << m.check_summary << '\n';
    for (const StructureFinding& f : m.findings) {
        out << f.severity << '|' << f.code << '|' << f.offset << '|' << f.length << '\n';
    }
    for (const StructureRegion& r : m.regions) {
        out << "region " << static_cast<int>(r.kind) << ' ' << r.start << ' ' << r.end << '\n';
    }
    for (const StructureOverlap& o : m.overlaps)
        out << "overlap " << o.start << ' ' << o.end << '\n';
    out << "from table " << m.swatches_from_table << '\n';
    for (const StructureSwatch& s : m.swatches) {
        // The int conversions make the stream write numbers; a byte-sized value would come out as
        // a character, and 16 as an unprintable one.
        out << s.index << ' ' << int{s.red} << ' ' << int{s.green} << ' ' << int{s.blue} << ' '
            << s.count << ' ' << s.share << ' ' << s.unused << ' ' << s.counted << '\n';
    }
    return out.str();
}

// Shared ownership matters: model_of_file returns while its count has still to run, so the file
// must outlive the local handle.
std::shared_ptr<const ReadOnlyFile> opened(const std::string& path) {
    return std::make_shared<const ReadOnlyFile>(path);
}

// The model read as shown, counted; null for a file the window reads whole.
std::shared_ptr<const StructureModel> counted_model(const std::string& path,
                                                    StructureModel* first = nullptr) {
    const auto file = opened(path);
    std::shared_ptr<const FilePictureRows> picture = FilePictureRows::open(file);
    if (!picture) return nullptr;
    StructureModel model = build_file_structure_model(file, picture, "a.bmp");
    // These are EXPECT and not ASSERT, because a fatal assertion returns without a value and does
    // not compile in a function that returns one.
    EXPECT_TRUE(model.counting);
    EXPECT_FALSE(model.image);
    // The model must hold the very picture it was given, not one opened again. The neighbouring
    // lines check that neither a decoded image nor the file's bytes are in memory yet.
    EXPECT_EQ(model.file_picture, picture);
    EXPECT_TRUE(model.bytes.in_memory().empty());
    // The callback receives the share done and answers whether to go on; true lets the count run
    // to its end.
    std::shared_ptr<const StructureModel> done = model.counting->run([](double) { return true; });
    // Moved out after the count has run. The finished model is a separate object, so the caller
    // can compare the state before and after.
    if (first != nullptr) *first = std::move(model);
    return done;
}

// Files of more than 1 MiB, whose plain rows are left unread for the check.
struct LargeCase {
    const char* name;
    Bytes bytes;
};

std::vector<LargeCase> large_cases() {
    std::vector<LargeCase> cases;
    {
        // 8-bit with a table of 16: an index past it is a finding of the pixels.
        testing::BmpFields bmp;
        // 1100 * 1000 is 1,100,000 bytes of rows, just over the 1,048,576 of 1 MiB. A smaller
        // picture would fail the size assertion in the test that uses these.
        bmp.width = 1100;
        bmp.height = 1000;
        bmp.bits = 8;
        for (int i = 0; i < 16; ++i) {
            // The first byte of an entry is blue, so entry 1 is blue 16, which the swatch text
            // further down shows as #000010.
            bmp.palette.push_back({static_cast<std::uint8_t>(16 * i), 0, 0, 0});
        }
        Bytes rows(1100 * 1000);
        // The indices run from 0 to 12, which leaves entries 13 to 15 of the table unused.
        for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<std::uint8_t>(i % 13);
        // The one index past the table of 16. 777777 = 707 * 1100 + 77, so it lies deep in the
        // rows and is not found by reading just the first of them.
        rows[777777] = 200;
        bmp.pixels = testing::pad_rows(rows, 1100, 1000, 8);
        cases.push_back({"8-bit, index past the table", testing::make_bmp(bmp)});
    }
    {
        // 32-bit with an alpha mask: the alpha group counts the pixels' alpha.
        std::vector<testing::Bgra> pixels(300000);
        // Every third pixel is opaque and the others take i % 251, so the alpha group has opaque,
        // partly transparent and fully transparent pixels to count: pixel 0 has 255, pixel 1 has 1
        // and pixel 251 has 0. 300000 pixels of four bytes make 1,200,000 bytes.
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8), 9,
                         static_cast<std::uint8_t>(i % 3 == 0 ? 255 : i % 251)};
        }
        cases.push_back({"32-bit v5 with alpha",
                         testing::bgra_row_bmp(testing::AlphaHeader::v5_bitfields, pixels)});
    }
    {
        testing::BmpFields bmp;
        bmp.width = 700;
        bmp.height = 600;
        bmp.bits = 24;
        // Three bytes a pixel give 1,260,000 bytes. There is no table, so the model's content must
        // come out right without indices to count.
        Bytes rows(700 * 600 * 3);
        for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<std::uint8_t>(i / 7);
        bmp.pixels = testing::pad_rows(rows, 700, 600, 24);
        cases.push_back({"24-bit", testing::make_bmp(bmp)});
    }
    return cases;
}

TEST(FileStructureModel, OnceCountedItIsTheWholeDecodesModel) {
    const testing::TempFolder folder;
    std::vector<std::pair<std::string, std::string>> files;  // name, path
    for (const LargeCase& c : large_cases()) {
        // Guards the cases themselves: if one shrank below 1 MiB, the test would no longer be
        // about large files.
        ASSERT_GT(c.bytes.size(), std::size_t{1} << 20) << c.name;
        // The number of files so far serves as the name, which keeps the paths apart: 0.bmp,
        // 1.bmp, 2.bmp.
        const std::string path = folder.file(std::to_string(files.size()) + ".bmp");
        testing::write_bytes(path, c.bytes);
        files.emplace_back(c.name, path);
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(PELSCAN_BMPSUITE_DIR)) {
        if (entry.path().extension() == ".bmp")
            files.emplace_back(entry.path().string(), entry.path().string());
    }
    int counted = 0;
    for (const auto& [name, path] : files) {
        SCOPED_TRACE(name);
        StructureModel first;
        const std::shared_ptr<const StructureModel> done = counted_model(path, &first);
        // A null result means the window reads this file whole, so there is no count to compare.
        if (!done) continue;
        ++counted;
        const Bytes bytes = testing::read_bytes(path);
        // Takes the same name as counted_model does, because shown_text prints the name and a
        // different one would fail every file.
        const StructureModel whole = build_structure_model(bytes, "a.bmp");
        EXPECT_EQ(shown_text(*done), shown_text(whole));
        // A counted model has nothing left to count, but it keeps the picture of the model it came
        // from.
        EXPECT_FALSE(done->counting);
        EXPECT_EQ(done->file_picture, first.file_picture);
        // Before the count: the same fields, as far as the pixels do not make them.
        if (first.groups.size() == whole.groups.size()) {
            for (std::size_t g = 0; g < whole.groups.size(); ++g) {
                EXPECT_EQ(first.groups[g].title, whole.groups[g].title);
            }
        }
        // The regions follow from the headers, so their number is already right before any pixel
        // is counted.
        EXPECT_EQ(first.regions.size(), whole.regions.size());
        // A second run takes what the first made.
        EXPECT_EQ(first.counting->run([](double) { return false; }), done);
    }
    // Without this floor the test would pass with nothing compared, if the folder were empty or
    // the files were all read whole.
    EXPECT_GT(counted, 40);
}

TEST(FileStructureModel, ItsPictureDrawnEveryWayIsTheWholeDecodesDrawnSo) {
    int managed_files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(PELSCAN_BMPSUITE_DIR)) {
        if (entry.path().extension() != ".bmp") continue;
        SCOPED_TRACE(entry.path().string());
        const std::shared_ptr<const FilePictureRows> rows =
            FilePictureRows::open(opened(entry.path().string()));
        if (!rows) continue;
        const Bytes bytes = testing::read_bytes(entry.path().string());
        // The reference is a decode of the whole file; the rows read one at a time are held
        // against it.
        const auto image = std::make_shared<const DecodedImage>(decode_bmp(bytes));
        const std::shared_ptr<const DecodedImage> managed = colour_managed_image(*image, bytes);
        // The rows have to say that a colour managed picture is available exactly when the
        // conversion of the whole picture yields one.
        EXPECT_EQ(rows->colour_managed_available(), managed != nullptr);
        if (managed) ++managed_files;
        // Two colour settings times four alpha modes: each file is drawn eight ways.
        for (const bool colour_managed : {false, true}) {
            for (const AlphaMode mode : {AlphaMode::automatic, AlphaMode::ignore, AlphaMode::use,
                                         AlphaMode::premultiplied}) {
                SCOPED_TRACE(std::to_string(colour_managed) + " " +
                             std::to_string(static_cast<int>(mode)));
                // Where the file has no managed picture, asking for one is expected to give the
                // plain picture, so the reference falls back to image.
                WholePictureRows whole(
                    picture_with_alpha(colour_managed && managed ? managed : image, bytes, mode));
                // Gives another set of rows and leaves the one it is called on usable, which the
                // next turns of the loop depend on.
                const std::shared_ptr<FilePictureRows> drawn = rows->drawn_as(mode, colour_managed);
                EXPECT_EQ(drawn->picture().palette, whole.picture().palette);
                for (std::int64_t y = 0; y < image->height; ++y) {
                    const PictureRow a = drawn->row(y);
                    const PictureRow b = whole.row(y);
                    // A row carries table indices or colours; both are compared, so a row of the
                    // wrong kind fails too. The assertion ends the test at the first bad row
                    // instead of reporting thousands.
                    ASSERT_EQ(Bytes(a.indices.begin(), a.indices.end()),
                              Bytes(b.indices.begin(), b.indices.end()));
                    ASSERT_EQ(Bytes(a.rgba.begin(), a.rgba.end()),
                              Bytes(b.rgba.begin(), b.rgba.end()));
                }
            }
        }
    }
    // Makes sure that at least one file really went through the colour managed branch.
    EXPECT_GT(managed_files, 0);
}

// The model, read as shown, of `bytes` written as a file in `folder`.
StructureModel model_of_file(const testing::TempFolder& folder, const Bytes& bytes) {
    // The name is fixed: the test that changes the file behind the model finds it as a.bmp in the
    // same folder.
    const std::string path = folder.file("a.bmp");
    testing::write_bytes(path, bytes);
    const auto file = opened(path);
    return build_file_structure_model(file, FilePictureRows::open(file), "a.bmp");
}

TEST(FileStructureModel, ACountStoppedGivesNothingAndAnotherRunFinishes) {
    const testing::TempFolder folder;
    // The first case is the 8-bit one with a table of 16 and an index of 200, so its check depends
    // on the pixels.
    StructureModel model = model_of_file(folder, large_cases()[0].bytes);
    // Pixels that can hold a finding: the check waits for the count.
    EXPECT_TRUE(model.findings.empty());
    EXPECT_EQ(model.check_summary, "画素を数えています…");
    // Nor are the table's counts known: the swatches say so rather than show 0.
    ASSERT_EQ(model.swatches.size(), 16u);
    EXPECT_TRUE(std::none_of(model.swatches.begin(), model.swatches.end(),
                             [](const StructureSwatch& s) { return s.counted; }));
    EXPECT_EQ(swatch_tooltip_text(model.swatches[1], true),
              "番号 1  #000010\r\n画素を数えています…");
    std::vector<double> shares;
    // Goes on after the first and second reports and stops at the third.
    EXPECT_FALSE(model.counting->run([&](double share) {
        shares.push_back(share);
        return shares.size() < 3;
    }));
    // Exactly three: after the answer false the callback is not called again.
    EXPECT_EQ(shares.size(), 3u);
    // A stopped count leaves no partial model behind.
    EXPECT_FALSE(model.counting->result());
    shares.clear();
    const std::shared_ptr<const StructureModel> done = model.counting->run([&](double share) {
        shares.push_back(share);
        return true;
    });
    ASSERT_TRUE(done);
    // The shares of the second run must not fall and must end at 1, as a progress bar fed from
    // them needs.
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    EXPECT_DOUBLE_EQ(shares.back(), 1.0);
    EXPECT_EQ(model.counting->result(), done);
    // The finding held back above is there once the pixel with index 200 has been read.
    EXPECT_TRUE(
        std::any_of(done->findings.begin(), done->findings.end(),
                    [](const StructureFinding& f) { return f.code == "index-past-table"; }));
}

TEST(FileStructureModel, AFileChangedBeforeItsCountGivesNoModel) {
    const testing::TempFolder folder;
    StructureModel model = model_of_file(folder, large_cases()[2].bytes);
    // The stream is a temporary, destroyed at the end of the statement, so the four added bytes
    // are on disk before the count starts.
    std::ofstream(folder.file("a.bmp"), std::ios::binary | std::ios::app) << "more";
    EXPECT_FALSE(model.counting->run([](double) { return true; }));
    // Tells this failure from a count that was stopped, which also gives a null model.
    EXPECT_TRUE(model.counting->file_changed());
    // Offset 600000 lies well inside the 1,260,000 bytes of rows, so the empty answer comes from
    // the change and not from the end of the file.
    EXPECT_TRUE(model.bytes.read(600000, 4).empty());
}

// Through the controller: a file from the size on which the window reads as it shows.
class LargeStructureTest : public testing::ControllerTest {
  protected:
    // Lowers the limit to 1000, so that small pictures take the path of large ones: 64 by 40
    // pixels at 8 bits are already 2560 bytes.
    void SetUp() override { controller.set_structure_read_as_shown_from(1000); }
};

TEST_F(LargeStructureTest, TheWindowGetsTheFileReadAsShownAndNothingIsReadWhole) {
    const Bytes bytes = large_cases()[0].bytes;
    open_bytes(bytes);
    // The counter runs on across reads, so what showing the window costs is the difference from
    // here.
    const std::uint64_t before = bytes_read_from_files();
    controller.show_structure();
    ASSERT_EQ(view.count("show_structure"), 1);
    EXPECT_TRUE(view.structure.file_picture);
    EXPECT_FALSE(view.structure.image);
    EXPECT_TRUE(view.structure.counting);
    // The headers and the table, not the rows.
    EXPECT_LT(bytes_read_from_files() - before, 64u << 10);
    EXPECT_FALSE(controller.analysis());
    // Shown again: the same model, its count made once.
    const std::shared_ptr<StructureCounting> counting = view.structure.counting;
    controller.show_structure();
    EXPECT_EQ(view.structure.counting, counting);
    const std::shared_ptr<const StructureModel> done = counting->run([](double) { return true; });
    ASSERT_TRUE(done);
    std::int64_t counted = 0;
    // Adding up the swatches covers every pixel with an index inside the table.
    for (const StructureSwatch& swatch : done->swatches) counted += swatch.count;
    EXPECT_EQ(counted, 1100 * 1000 - 1);  // one index lies past the table
    // The check reads the file whole, as before; the window keeps its model.
    controller.check_file();
    EXPECT_TRUE(controller.analysis());
    controller.show_structure();
    EXPECT_EQ(view.structure.counting, counting);
}

TEST_F(LargeStructureTest, AFileChangedSinceOpenIsRefused) {
    const std::string path = open_bytes(testing::make_8bit_bmp(64, 40, Bytes(64 * 40, 3)));
    // Appending changes the size of the file after the controller has opened it.
    std::ofstream(path, std::ios::binary | std::ios::app) << "more";
    controller.show_structure();
    EXPECT_EQ(view.count("show_structure"), 0);
    ASSERT_EQ(view.messages().size(), 1u);
    // Searches for the sentence instead of comparing the whole message, which may say more around
    // it.
    EXPECT_NE(view.messages()[0].find("ファイルが開いた後で変更されています。"), std::string::npos);
}

TEST_F(LargeStructureTest, PicturesOfCodesAreReadWholeWhateverTheirSize) {
    // The length of a run-length coded row depends on its codes, so the place of a row cannot be
    // computed from its number as it can for plain rows.
    const Bytes bytes = testing::read_bytes(std::string(PELSCAN_BMPSUITE_DIR) + "/g/pal8rle.bmp");
    open_bytes(bytes);
    controller.show_structure();
    ASSERT_EQ(view.count("show_structure"), 1);
    EXPECT_FALSE(view.structure.file_picture);
    EXPECT_TRUE(view.structure.image);
    EXPECT_FALSE(view.structure.counting);
}

TEST_F(LargeStructureTest, OpenBesideTheWindowGivesItTheNewFileReadAsShown) {
    open_bytes(testing::make_8bit_bmp(64, 40, Bytes(64 * 40, 3)));
    controller.show_structure();
    // Tells the controller that the window is on screen, so the next open has to hand it the new
    // model without show_structure being called here.
    view.structure_open = true;
    open_bytes(testing::make_8bit_bmp(32, 50, Bytes(32 * 50, 9)), "other.bmp");
    ASSERT_TRUE(view.structure.file_picture);
    // The two pictures differ in width, 64 and 32, so a window still holding the first one fails.
    EXPECT_EQ(view.structure.file_picture->picture().width, 32);
    // The preview is drawn from the file, not from a whole copy.
    EXPECT_EQ(view.shown_file, files.file("other.bmp"));
}

TEST_F(LargeStructureTest, CompareMarksTheDifferencesOverThePictureReadAsShown) {
    Bytes pixels(64 * 40, 3);
    open_bytes(testing::make_8bit_bmp(64, 40, pixels));
    // Changed after the first file was written, so the two files differ in one pixel. Rows are
    // stored from the bottom up: stored row 5 of 40 is 40 - 1 - 5 = 34 from the top.
    pixels[5 * 64 + 7] = 4;  // stored row 5: picture row 34
    const std::string other = files.file("other.bmp");
    testing::write_bytes(other, testing::make_8bit_bmp(64, 40, pixels));
    // The compare command asks for the second file through the same dialog as Open, so its answer
    // goes into the same queue.
    view.open_answers.push_back(other);
    controller.compare_with_file();
    ASSERT_TRUE(view.file_diff);
    EXPECT_FALSE(controller.analysis());  // nothing decoded whole
    ASSERT_TRUE(view.file_diff->file_picture);
    ASSERT_TRUE(view.file_diff->mask);
    EXPECT_EQ(view.file_diff->mask->width, 64);
    EXPECT_TRUE(view.file_diff->mask->differs(7, 34));
    // Row 5 is where the mark would land if the stored order were taken for the picture's.
    EXPECT_FALSE(view.file_diff->mask->differs(7, 5));
    controller.show_structure();
    // The window shares the picture that the comparison opened, so the mask and the picture under
    // it belong together.
    EXPECT_EQ(view.structure.file_picture, view.file_diff->file_picture);
}

}  // namespace
}  // namespace pelscan
