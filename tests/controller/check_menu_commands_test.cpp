#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <set>

#include "controller/structure_texts.hpp"
#include "reports/byte_annotations.hpp"
#include "reports/check_report_text.hpp"
#include "reports/model_colour_table.hpp"
#include "reports/palette_file.hpp"
#include "support/bmp_writer.hpp"
#include "support/controller_fixture.hpp"
#include "support/report_fixtures.hpp"
#include "texts/compression_names.hpp"

namespace pelscan {
namespace {

using testing::BmpFields;
using testing::Bytes;
using testing::ControllerTest;
using testing::make_bmp;

Bytes four_bit_picture() {
    return make_bmp(testing::four_bit_picture());
}

TEST_F(ControllerTest, CheckListsEachFindingInJapaneseOrSaysTheFileIsClean) {
    open_bytes(four_bit_picture());
    controller.check_file();
    EXPECT_EQ(view.listing, "問題は見つかりませんでした。\r\n");
    // The listing box is emptied and repainted first, as for the colour table.
    EXPECT_EQ(view.ops(), (std::vector<std::string>{"clear_listing", "show_check_report"}));

    BmpFields planes;
    planes.planes = 2;
    planes.palette = testing::sample_palette(256);
    planes.pixels = Bytes(8, 0);
    open_bytes(make_bmp(planes), "planes.bmp");
    controller.check_file();
    EXPECT_NE(view.listing.find(
                  "エラー @26\r\n  biPlanes が 1 ではありま\r\n  せん。\r\n  [bad-planes]\r\n"),
              std::string::npos)
        << view.listing;
}

// The window's 意味 column speaks Japanese; constant names stay as they are.
TEST(StructureTexts, MeaningsInTheWindowsWords) {
    const struct {
        const char* english;
        const char* japanese;
    } cases[] = {
        {"Windows bitmap", "Windows ビットマップ"},
        {"bottom-up rows", "下の行から"},
        {"bits 24-31 (8 bits)", "ビット 24-31 (8 ビット)"},
        {"bits 0-0 (1 bit)", "ビット 0-0 (1 ビット)"},
        {"3 bits, not contiguous", "3 ビット (連続していない)"},
        {"file offset 1234", "ファイル内の位置 1234"},
        {"LCS_GM_IMAGES (perceptual)", "LCS_GM_IMAGES (知覚的)"},
        {"BI_RGB", "BI_RGB"},
        {"BITMAPINFOHEADER", "BITMAPINFOHEADER"},
        {"72.0 dpi", "72.0 dpi"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(meaning_in_japanese(c.english), c.japanese) << c.english;
    EXPECT_EQ(region_kind_text(RegionKind::colour_table), "カラーテーブル");
}

// Every compression method the rules know has a Japanese name, read the way
// the header's kind reads the code; a code that names no method has none.
TEST(CompressionNames, OneForEachMethodOfEachHeaderKind) {
    for (const HeaderKind kind : {HeaderKind::info, HeaderKind::v5, HeaderKind::os2}) {
        for (std::uint32_t code = 0; code < 64; ++code) {
            EXPECT_EQ(compression_rule(code, kind) != nullptr,
                      !messages::compression_name(code, kind).empty())
                << code << " " << header_kind_name(kind);
        }
    }
    EXPECT_EQ(messages::compression_name(3, HeaderKind::info), "ビットフィールド");
    EXPECT_EQ(messages::compression_name(3, HeaderKind::os2), "OS/2 ハフマン 1D");
    EXPECT_EQ(messages::compression_name(0xFFFFFFFF, HeaderKind::info), "");
}

// Every kind of region has a name of its own: in the window, in pelscan-cli
// dump and in JSON. An OS/2 bitmap array's headers once showed as trailing bytes.
TEST(RegionNames, EachKindHasItsOwnName) {
    const RegionKind kinds[] = {
        RegionKind::file_header,  RegionKind::info_header, RegionKind::bit_masks,
        RegionKind::colour_table, RegionKind::gap,         RegionKind::pixels,
        RegionKind::icc_profile,  RegionKind::trailing,    RegionKind::array_header};
    std::set<std::string_view> japanese, english, json;
    for (const RegionKind kind : kinds) {
        EXPECT_TRUE(japanese.insert(region_kind_text(kind)).second) << region_kind_text(kind);
        EXPECT_TRUE(english.insert(region_text_name(kind)).second) << region_text_name(kind);
        EXPECT_TRUE(json.insert(region_kind_name(kind)).second) << region_kind_name(kind);
    }
    EXPECT_EQ(region_kind_text(RegionKind::array_header), "配列ヘッダ");
    EXPECT_EQ(region_text_name(RegionKind::array_header), "array header");
}

// Laid out for the listing box: the message wrapped between characters (a
// space never starts a line), the code on its own line even when longer than
// the box, and a gap's size after its offset.
TEST(CheckListing, WrapsMessagesKeepsCodesWholeAndSaysGapSizes) {
    const std::vector<Finding> findings{{FindingCode::gap, 1062, 100},
                                        {FindingCode::bad_planes, 26},
                                        {FindingCode::colour_table_in_direct_colour, -1}};
    const std::string text = check_listing_text(findings, 16);
    EXPECT_EQ(
        text.substr(0, text.find("[gap]")),
        "情報 @1062 100 バイト\r\n  どの構造にも属\r\n  さないバイトが\r\n  あります。\r\n  ");
    EXPECT_NE(
        text.find(
            "エラー @26\r\n  biPlanes が 1\r\n  ではありません\r\n  。\r\n  [bad-planes]\r\n"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("\r\n  [colour-table-in-direct-colour]\r\n"), std::string::npos) << text;
    // Nothing found: the one line, as before.
    EXPECT_EQ(check_listing_text({}, 16), "問題は見つかりませんでした。\r\n");
}

// A line above the findings counts them by severity; a clean file has only its one line.
TEST(CheckListing, SummaryCountsEachSeverity) {
    const std::vector<Finding> findings{{FindingCode::gap, 1062, 100},
                                        {FindingCode::bad_planes, 26},
                                        {FindingCode::colour_table_in_direct_colour, -1},
                                        {FindingCode::file_size_mismatch, 2}};
    EXPECT_EQ(check_summary_text(findings, 80), "エラー 1 件・警告 1 件・情報 2 件\r\n");
    EXPECT_EQ(check_summary_text(std::span(findings).first(1), 80),
              "エラー 0 件・警告 0 件・情報 1 件\r\n");
    // A narrow box breaks the line after a count, never inside one.
    EXPECT_EQ(check_summary_text(findings, 26), "エラー 1 件・警告 1 件・\r\n  情報 2 件\r\n");
    EXPECT_EQ(check_summary_text({}, 80), "");
}

TEST_F(ControllerTest, CheckListingStartsWithTheSummary) {
    BmpFields planes;
    planes.planes = 2;
    planes.palette = testing::sample_palette(256);
    planes.pixels = Bytes(8, 0);
    open_bytes(make_bmp(planes), "planes.bmp");
    controller.check_file();
    ASSERT_TRUE(view.check_report.has_value());
    constexpr int kColumns = testing::FakeViewerView::kListingColumns;
    EXPECT_EQ(view.listing, check_summary_text(view.check_report->findings, kColumns) +
                                check_listing_text(view.check_report->findings, kColumns));
    EXPECT_TRUE(view.listing.starts_with("エラー 1 件・")) << view.listing;
}

TEST_F(ControllerTest, StructureCarriesTheWholeCheckReport) {
    // bfSize wrong and four bytes between the table and the pixels.
    BmpFields bmp = testing::clean_8bit();
    bmp.file_size = 9999;
    bmp.gap = 4;
    open_bytes(make_bmp(bmp), "gap.bmp");
    controller.show_structure();
    const StructureModel& model = view.structure;
    ASSERT_EQ(model.findings.size(), 2u);
    EXPECT_EQ(model.findings[0].severity, "警告");
    EXPECT_EQ(model.findings[0].code, "file-size-mismatch");
    EXPECT_EQ(model.findings[0].offset, 2);
    EXPECT_EQ(model.findings[1].severity, "情報");
    EXPECT_EQ(model.findings[1].code, "gap");
    EXPECT_EQ(model.findings[1].length, 4);  // the whole gap
    EXPECT_EQ(model.check_summary, "エラー 0 件・警告 1 件・情報 1 件");
}

TEST_F(ControllerTest, StructureShowsFieldsMapPaletteCountsAndPicture) {
    const Bytes bytes = four_bit_picture();
    open_bytes(bytes, "four.bmp");
    controller.show_structure();
    ASSERT_EQ(view.count("show_structure"), 1);
    const StructureModel& model = view.structure;
    EXPECT_EQ(model.file_name, "four.bmp");
    EXPECT_EQ(model.file_size, static_cast<std::int64_t>(bytes.size()));

    // File header, information header and colour table, each with its fields.
    ASSERT_EQ(model.groups.size(), 3u);
    EXPECT_EQ(model.groups[0].fields.front().name, "bfType");
    EXPECT_EQ(model.groups[1].fields.front().name, "biSize");
    EXPECT_EQ(model.groups[1].fields.front().offset, 14);
    ASSERT_EQ(model.groups[2].fields.size(), 16u);
    EXPECT_EQ(model.groups[2].fields[1].offset, 58);

    // The byte map covers the file from 0 to its end without a hole.
    std::int64_t at = 0;
    for (const StructureRegion& region : model.regions) {
        EXPECT_EQ(region.start, at) << region_kind_name(region.kind);
        at = region.end;
    }
    EXPECT_EQ(at, model.file_size);

    // Indices 0..7 once each; 8..15 unused.
    ASSERT_EQ(model.swatches.size(), 16u);
    EXPECT_TRUE(model.swatches_from_table);
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(model.swatches[static_cast<std::size_t>(i)].count, i < 8 ? 1 : 0);
        EXPECT_EQ(model.swatches[static_cast<std::size_t>(i)].unused, i >= 8);
    }
    EXPECT_DOUBLE_EQ(model.swatches[0].share, 12.5);
    ASSERT_TRUE(model.image);
    EXPECT_TRUE(model.image->decoded);
    EXPECT_EQ(model.image->width, 4);

    // A second request shows the same content without decoding again.
    const DecodedImage* first = model.image.get();
    controller.show_structure();
    EXPECT_EQ(view.structure.image.get(), first);
}

// Open's bytes are decoded once for the structure window and the check
// together: both come from the same analysis, the window's picture is its
// picture, and the file need not be read again.
TEST_F(ControllerTest, StructureAndCheckShareOneDecodeOfTheFile) {
    const std::string path = open_bytes(four_bit_picture());
    EXPECT_FALSE(controller.analysis());  // nothing decoded until asked for
    controller.show_structure();
    ASSERT_EQ(view.count("show_structure"), 1);
    const std::shared_ptr<const FileAnalysis> analysis = controller.analysis();
    ASSERT_TRUE(analysis);
    EXPECT_EQ(view.structure.image.get(), analysis->image.get());
    // Kept as indices and the table, without an RGBA plane.
    EXPECT_TRUE(view.structure.image->rgba.empty());
    EXPECT_EQ(view.structure.image->indices.size(), 8u);

    std::filesystem::remove(path);  // the check reads nothing again
    controller.check_file();
    EXPECT_EQ(view.listing, "問題は見つかりませんでした。\r\n");
    EXPECT_EQ(controller.analysis().get(), analysis.get());
    EXPECT_EQ(analysis.use_count(), 2);  // this test and the controller: nothing decoded again

    // Another file opened while the window shows: the window gets its one
    // decode, and nothing but this test holds the first file's any more.
    open_bytes(four_bit_picture(), "other.bmp");
    ASSERT_TRUE(controller.analysis());
    EXPECT_NE(controller.analysis().get(), analysis.get());
    EXPECT_EQ(view.structure.image.get(), controller.analysis()->image.get());
    EXPECT_EQ(analysis.use_count(), 1);
}

// The structure window shows the opened file, not the grey working copy that
// the preview shows after モノクロ.
TEST_F(ControllerTest, StructureAfterGreyShowsTheOpenedFile) {
    open_bytes(four_bit_picture());
    controller.convert_to_grey();
    controller.show_structure();
    const std::vector<testing::ColourEntry> table = testing::sample_palette(16);
    ASSERT_EQ(view.structure.swatches.size(), 16u);
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(view.structure.swatches[i].blue, table[i][0]);
        EXPECT_EQ(view.structure.swatches[i].green, table[i][1]);
        EXPECT_EQ(view.structure.swatches[i].red, table[i][2]);
    }
}

TEST_F(ControllerTest, OpenGivesAnOpenStructureWindowTheNewFile) {
    open_bytes(four_bit_picture(), "first.bmp");
    controller.open_file();  // cancelled: the window is not open, nothing to show
    EXPECT_EQ(view.count("show_structure"), 0);
    open_bytes(four_bit_picture(), "first.bmp");
    controller.show_structure();
    view.clear_calls();
    const std::string second = files.file("second.bmp");
    testing::write_bytes(second, testing::make_8bit_bmp(2, 2, Bytes{1, 2, 3, 4}));
    view.open_answers.push_back(second);
    controller.open_file();
    EXPECT_EQ(view.structure.file_name, "second.bmp");
    // Only its content changes: Open neither raises it nor gives it the focus.
    EXPECT_EQ(view.count("show_structure"), 0);
    EXPECT_EQ(view.count("refresh_structure"), 1);
    EXPECT_EQ(view.structure.swatches.size(), 256u);
}

TEST_F(ControllerTest, PaletteExportWritesTheChosenFormat) {
    const std::string path = open_bytes(four_bit_picture(), "four.bmp");
    struct Case {
        PaletteFormat format;
        const char* name;
    };
    for (const Case& c :
         {Case{PaletteFormat::gpl, "out.gpl"}, Case{PaletteFormat::jasc, "out.pal"},
          Case{PaletteFormat::riff, "riff.pal"}, Case{PaletteFormat::act, "out.act"},
          Case{PaletteFormat::csv, "out.csv"}}) {
        SCOPED_TRACE(c.name);
        const std::string out = files.file(c.name);
        view.export_answers.push_back({out, c.format});
        controller.export_palette();
        EXPECT_TRUE(view.messages().empty());
        // The same bytes as pelscan-cli palette --format writes.
        const Bytes picture = testing::read_bytes(path);
        const ListedColourTable table = model_colour_table(picture, read_bmp_layout(picture));
        EXPECT_EQ(testing::read_bytes(out), *palette_file(c.format, table, "four.bmp", picture));
    }
    const std::string csv = [&] {
        const Bytes bytes = testing::read_bytes(files.file("out.csv"));
        return std::string(bytes.begin(), bytes.end());
    }();
    EXPECT_NE(csv.find("\r\n0,"), std::string::npos);
    EXPECT_NE(csv.find(",1,12.50\r\n"), std::string::npos) << csv;

    // Cancelled: nothing written, nothing said.
    view.clear_calls();
    controller.export_palette();
    EXPECT_EQ(view.count("ask_palette_export_path"), 1);
    EXPECT_TRUE(view.messages().empty());
    EXPECT_EQ(view.count("beep"), 0);
}

TEST_F(ControllerTest, PaletteExportOfAPictureWithoutTableBeepsAndSaysSo) {
    BmpFields rgb;
    rgb.bits = 24;
    rgb.pixels = Bytes(2 * 12, 0x40);
    open_bytes(make_bmp(rgb));
    controller.export_palette();
    EXPECT_EQ(view.ops(), (std::vector<std::string>{"beep", "show_message"}));
    EXPECT_EQ(view.messages(), std::vector<std::string>{"パレットはありません｡"});
    EXPECT_FALSE(view.calls.back().critical);
}

// The 12-byte OS/2 header keeps its width and height in 16 bits: the box
// follows them, not the 40-byte layout's reading of those bytes.
TEST_F(ControllerTest, CoreHeaderPictureSizesTheBoxByItsOwnWidthAndHeight) {
    BmpFields core;
    core.header_size = 12;
    core.os2_layout = true;
    core.width = 100;
    core.height = 50;
    core.palette = testing::sample_palette(256);
    core.pixels = Bytes(100 * 50, 1);
    const std::string path = files.file("core.bmp");
    testing::write_bytes(path, make_bmp(core));
    view.open_answers.push_back(path);
    controller.open_file();
    EXPECT_DOUBLE_EQ(view.preview_width, 240);
    EXPECT_DOUBLE_EQ(view.preview_height, 120);
}

TEST(StructureTexts, CountsUnderSwatchesStayShort) {
    EXPECT_EQ(compact_count_text(0), "0");
    EXPECT_EQ(compact_count_text(9999), "9999");
    EXPECT_EQ(compact_count_text(12345), "12.3k");
    EXPECT_EQ(compact_count_text(67108864), "67.1M");
    EXPECT_EQ(structure_window_title("a.bmp"), "a.bmp の構造 - pelscan");
}

TEST(StructureTexts, ProbeNamesPositionIndexColourAndByte) {
    WholePictureRows image(std::make_shared<const DecodedImage>(decode_bmp(four_bit_picture())));
    ASSERT_TRUE(image.picture().decoded);
    // Top row first: the picture's top row is the file's second row (indices 4..7).
    // Pixel (1, 0) is index 5, the low half of the byte at 118 + 4.
    const std::string text = pixel_probe_text(image, 1, 0);
    EXPECT_NE(text.find("x 1, y 0"), std::string::npos) << text;
    EXPECT_NE(text.find("番号 5"), std::string::npos) << text;
    // Bits counted from the byte's lowest, as masks count them: the low nibble is 0-3.
    EXPECT_NE(text.find("オフセット 122 (0x7A) ビット 0-3"), std::string::npos) << text;
    EXPECT_EQ(pixel_probe_text(image, 4, 0), "");
}

TEST(StructureTexts, PixelBitsCountFromTheLowBit) {
    // Pixel 3 of a 1-bit row, packed from the top bit down, is bit 4.
    const Bytes one_bit = testing::read_bytes(std::string(PELSCAN_BMPSUITE_DIR) + "/g/pal1.bmp");
    const auto decoded = std::make_shared<const DecodedImage>(decode_bmp(one_bit));
    const DecodedImage& image = *decoded;
    ASSERT_TRUE(image.decoded);
    EXPECT_EQ(pixel_bits_text(pixel_origin(image, 3, 0)), "ビット 4-4");
    WholePictureRows rows(decoded);
    EXPECT_NE(pixel_probe_text(rows, 3, 0).find("ビット 4-4"), std::string::npos);
    EXPECT_EQ(pixel_bits_text(pixel_origin(image, 0, 0)), "ビット 7-7");
    // The byte in binary, bit 7 first, with the pixel's bits in brackets.
    EXPECT_EQ(byte_bits_text(0xA8, pixel_origin(image, 3, 0)), "101[0]1000");
    EXPECT_EQ(byte_bits_text(0x67, PixelOrigin{0, 0, 4, 1}), "0110[0111]");
    EXPECT_EQ(byte_bits_text(0x67, PixelOrigin{0, 4, 4, 1}), "[0110]0111");
    // 8-bit and wider pixels are whole bytes: no bits to name.
    EXPECT_EQ(pixel_bits_text(PixelOrigin{54, 0, 8, 1}), "");
}

TEST(StructureTexts, FindingCountsOfEverySeverity) {
    EXPECT_EQ(finding_counts_text({}), "エラー 0 件・警告 0 件・情報 0 件");
    const std::vector<Finding> findings = {{FindingCode::pixels_past_end, 54, -1},
                                           {FindingCode::gap, 60, 4},
                                           {FindingCode::top_down, -1, -1},
                                           {FindingCode::file_size_mismatch, 2, -1}};
    EXPECT_EQ(finding_counts_text(findings), "エラー 1 件・警告 1 件・情報 2 件");
}

}  // namespace
}  // namespace pelscan
