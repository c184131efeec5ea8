// The repair plan: files with the usual writers' mistakes come back byte for
// byte as the writer should have made them; what cannot be proved is left
// alone and named; over the public images the pixels keep their colours.
#include "reports/repair_plan.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "bitmap/decoding/bmp_decoder.hpp"
#include "support/bmp_writer.hpp"
#include "support/report_fixtures.hpp"

namespace pelscan {
namespace {

using testing::BmpFields;
using testing::Bytes;

// The plan is made from the findings of check_bmp on the same bytes, so a test needs only the
// file. Padding is off unless asked for, as most cases must not invent data.
RepairPlan plan_for(const Bytes& bytes, bool pad = false) {
    return plan_repair(bytes, check_bmp(bytes), pad);
}

// "field:code" of each change, in order.
std::string changes_text(const RepairPlan& plan) {
    std::string text;
    for (const RepairChange& c : plan.changes) {
        // The separator goes in front of every entry but the first, so a plan without changes
        // gives an empty string, which the tests compare against.
        text += (text.empty() ? "" : " ") + c.field + ":" + std::string(finding_kind(c.code).name);
    }
    return text;
}

// Writes the findings in the order they come, so the expected texts fix the order as well as the
// codes. No findings give an empty string.
std::string codes_text(const std::vector<Finding>& findings) {
    std::string text;
    for (const Finding& f : findings) {
        text += (text.empty() ? "" : " ") + std::string(f.kind().name);
    }
    return text;
}

// The fields are taken by value: the change works on a copy and the caller's correct picture stays
// as it was. Optional fields the change leaves unset are computed again by make_bmp, so bfSize
// follows when the pixels get shorter.
Bytes with(BmpFields bmp, const std::function<void(BmpFields&)>& change) {
    change(bmp);
    return make_bmp(bmp);
}

// 3 x 2, 8 bits: rows of 3 pixels padded to 4 bytes.
BmpFields padded_8bit() {
    BmpFields bmp = testing::clean_8bit();
    bmp.width = 3;
    // A row of 3 bytes gets one zero byte, so the pixel data is 0 1 2 0 3 2 1 0: 8 bytes, of which
    // 6 are pixels. The tests below cut and miscount by these numbers.
    bmp.pixels = testing::pad_rows({0, 1, 2, 3, 2, 1}, 3, 2, 8, 0);
    return bmp;
}

// One mistake applied to a correct picture. The correct fields serve twice: they are the base for
// the faulty file and the exact bytes the repair must give back. The last member is the expected
// text of changes_text.
struct WriterMistake {
    const char* name;
    BmpFields correct;
    std::function<void(BmpFields&)> mistake;
    const char* changes;
};

TEST(RepairPlan, WritersMistakesComeBackAsTheCorrectFile) {
    const BmpFields rle = testing::rle8_picture();
    // The first two cases leave out the padding: with 16 bytes of table the file is 14 + 40 + 16 +
    // 8 = 78 bytes long, but bfSize says 76, and biSizeImage says 6 for 8.
    const WriterMistake cases[] = {
        {"bfSize without the row padding", padded_8bit(),
         [](BmpFields& b) { b.file_size = 14 + 40 + 16 + 6; }, "bfSize:file-size-mismatch"},
        {"biSizeImage stale", padded_8bit(), [](BmpFields& b) { b.size_image = 6; },
         "biSizeImage:size-image-mismatch"},
        {"biSizeImage 0 for RLE", rle, [](BmpFields& b) { b.size_image = 0; },
         "biSizeImage:size-image-missing"},
        {"colour count past the bit count", testing::clean_8bit(),
         [](BmpFields& b) { b.clr_used = 300; }, "biClrUsed:clr-used-too-large"},
        {"colour count past the table", testing::clean_8bit(),
         [](BmpFields& b) { b.clr_used = 16; }, "biClrUsed:colour-table-cut-short"},
        {"biPlanes not 1", testing::clean_8bit(), [](BmpFields& b) { b.planes = 3; },
         "biPlanes:bad-planes"},
        {"resolution negative and absurd",
         [] {
             // The resolution before the mistake cannot be found out from the faulty file. The
             // repair writes 0, so the correct picture must have 0 here for the bytes to match.
             BmpFields b = testing::clean_8bit();
             b.x_pels = 0;
             b.y_pels = 0;
             return b;
         }(),
         [](BmpFields& b) {
             b.x_pels = -5;
             b.y_pels = 2'000'000'000;
         },
         "biXPelsPerMeter:bad-resolution biYPelsPerMeter:bad-resolution"},
        {"bfOffBits inside the header", padded_8bit(), [](BmpFields& b) { b.off_bits = 20; },
         "bfOffBits:pixel-offset-in-headers"},
        {"bfOffBits past the end", padded_8bit(), [](BmpFields& b) { b.off_bits = 5000; },
         "bfOffBits:pixel-offset-past-end"},
        {"RLE without its end code", rle,
         [](BmpFields& b) {
             // Drops the two bytes of the end code. The image size is set to the shorter length,
             // so that the missing code is the only finding; putting it back then changes both
             // sizes as well, hence three changes.
             b.pixels.resize(b.pixels.size() - 2);
             b.size_image = static_cast<std::int32_t>(b.pixels.size());
         },
         "bfSize:rle-missing-end biSizeImage:rle-missing-end end-of-bitmap code:rle-missing-end"},
    };
    for (const WriterMistake& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes correct = make_bmp(c.correct);
        // A finding in the correct file would make it unclear what the mistake itself causes, so
        // the case stops here if there is one.
        ASSERT_TRUE(check_bmp(correct).findings.empty());
        const Bytes faulty = with(c.correct, c.mistake);
        const RepairPlan plan = plan_for(faulty);
        EXPECT_EQ(changes_text(plan), c.changes);
        EXPECT_EQ(codes_text(plan.not_repaired), "");
        const Bytes repaired = apply_repair(faulty, plan);
        EXPECT_EQ(repaired, correct);
        EXPECT_EQ(codes_text(check_bmp(repaired).findings), "");
    }
}

TEST(RepairPlan, PaddingInventsZeroRowsOnlyWhenAskedAndNamesThem) {
    const Bytes whole = make_bmp(padded_8bit());
    // Of the 8 pixel bytes 3 are left, the pixels of the bottom row, which is stored first.
    Bytes cut(whole.begin(), whole.end() - 5);  // the top row and one byte of the bottom one
    // bfSize keeps the size the file should have: it is the truncation that is wrong.
    testing::put_i32(cut, 2, static_cast<std::int32_t>(whole.size()));
    const RepairPlan without = plan_for(cut);
    EXPECT_EQ(changes_text(without), "");
    EXPECT_EQ(codes_text(without.not_repaired), "pixels-past-end file-size-mismatch");

    const RepairPlan plan = plan_for(cut, true);
    ASSERT_EQ(changes_text(plan), "pixel data:pixels-past-end");
    // The new bytes go in at the old end of the file, and new_value holds how many there are, not
    // a value to be written.
    EXPECT_EQ(plan.changes[0].offset, static_cast<std::int64_t>(cut.size()));
    EXPECT_EQ(plan.changes[0].new_value, 5);
    // Both stored rows are cut (the bottom one by a padding byte).
    EXPECT_EQ(plan.changes[0].first_row, 0);
    EXPECT_EQ(plan.changes[0].last_row, 1);
    Bytes expected = whole;
    // The lost pixels 3 2 1 come back as zeros, not as they were; only the padding bytes are the
    // same as in the whole file.
    std::fill(expected.end() - 5, expected.end(), 0);
    EXPECT_EQ(apply_repair(cut, plan), expected);
}

TEST(RepairPlan, PaddingCompletesALastRowThatLacksOnlyItsPadding) {
    const Bytes whole = make_bmp(padded_8bit());
    Bytes cut(whole.begin(), whole.end() - 1);  // the top row's padding byte
    testing::put_i32(cut, 2, static_cast<std::int32_t>(whole.size()));
    EXPECT_EQ(codes_text(check_bmp(cut).findings), "file-size-mismatch last-row-padding-missing");
    // Even where no pixel is lost, the file is not extended unless padding was asked for.
    EXPECT_EQ(changes_text(plan_for(cut)), "");
    const RepairPlan plan = plan_for(cut, true);
    ASSERT_EQ(changes_text(plan), "pixel data:last-row-padding-missing");
    EXPECT_EQ(codes_text(plan.not_repaired), "");
    // The added zero equals the byte that was cut, so here the result is the whole file again.
    EXPECT_EQ(apply_repair(cut, plan), whole);
}

TEST(RepairPlan, GuessesNothingAndNamesWhatItLeaves) {
    const BmpFields clean = testing::clean_8bit();
    struct Case {
        const char* name;
        Bytes bytes;
        const char* left;
    };
    Bytes cut_literal = make_bmp(testing::rle8_picture());
    cut_literal.resize(54 + 16 + 3);  // inside the literal run
    // Both sizes are set to the cut length, bfSize at offset 2 and biSizeImage at 34. Otherwise
    // they would give findings of their own, with changes to match, and the case would not show
    // that the cut run alone is left untouched.
    testing::put_i32(cut_literal, 2, static_cast<std::int32_t>(cut_literal.size()));
    testing::put_i32(cut_literal, 34, 3);
    const Case cases[] = {
        {"zero width", with(clean, [](BmpFields& b) { b.width = 0; }), "bad-width"},
        {"bit count", with(clean, [](BmpFields& b) { b.bits = 7; }), "bad-bit-count"},
        {"RLE cut inside a code", cut_literal, "rle-missing-end"},
        // The table and the rows leave two places for the rows: no guess.
        {"offset with two places",
         with(padded_8bit(),
              [](BmpFields& b) {
                  // Offset 20 lies inside the headers. With 4 bytes between table and rows, the 8
                  // bytes of rows could start at 70, right after the table, or at 74, so that they
                  // end with the file.
                  b.off_bits = 20;
                  b.gap = 4;
              }),
         "pixel-offset-in-headers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RepairPlan plan = plan_for(c.bytes);
        EXPECT_EQ(changes_text(plan), "");
        EXPECT_EQ(codes_text(plan.not_repaired), c.left);
    }
}

// The order of a directory listing is not specified, so the paths are sorted to make runs alike. A
// folder that cannot be opened gives an empty list.
std::vector<std::filesystem::path> suite_files(const char* folder) {
    std::vector<std::filesystem::path> paths;
    std::error_code ignored;
    for (const auto& e : std::filesystem::directory_iterator(
             std::filesystem::path(PELSCAN_BMPSUITE_DIR) / folder, ignored)) {
        if (e.is_regular_file()) paths.push_back(e.path());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Pixels defined before the repair have the same colour after it; findings
// answered by a change are gone; the repair of a repaired file changes nothing.
void expect_repair_keeps_pixels(const Bytes& bytes, bool pad) {
    const RepairPlan plan = plan_for(bytes, pad);
    const Bytes repaired = apply_repair(bytes, plan);
    const CheckReport after = check_bmp(repaired);
    // A change must remove its finding from the whole file, not just from one of several places,
    // as the new check is asked for the code alone.
    for (const RepairChange& change : plan.changes) {
        EXPECT_FALSE(after.has(change.code)) << finding_kind(change.code).name;
    }
    // A second repair may find something to do only if an error is still left in the file.
    EXPECT_TRUE(plan_for(repaired, pad).empty() || after.has_at_least(Severity::error));
    // A new bfOffBits makes the decoder read from another place, so the pixels before and after
    // cannot be compared one by one.
    const bool moved = std::any_of(plan.changes.begin(), plan.changes.end(),
                                   [](const RepairChange& c) { return c.field == "bfOffBits"; });
    const DecodedImage before = decode_bmp(bytes);
    if (!before.decoded || moved) return;
    const DecodedImage now = decode_bmp(repaired);
    // A failed ASSERT leaves only this helper; the calling test goes on with its next file.
    ASSERT_TRUE(now.decoded);
    ASSERT_EQ(now.pixel_count(), before.pixel_count());
    for (std::size_t i = 0; i < before.pixel_count(); ++i) {
        // Pixels that were undefined may take any colour, such as index 0 from rows added by
        // padding.
        if (!before.defined(i)) continue;
        ASSERT_TRUE(now.defined(i)) << "pixel " << i;
        ASSERT_EQ(now.colour(i), before.colour(i)) << "pixel " << i;
    }
}

TEST(RepairPlan, PublicImagesKeepTheirDefinedPixels) {
    for (const char* folder : {"b", "q", "g"}) {
        for (const auto& path : suite_files(folder)) {
            SCOPED_TRACE(path.string());
            const Bytes bytes = testing::read_bytes(path.string());
            expect_repair_keeps_pixels(bytes, false);
            expect_repair_keeps_pixels(bytes, true);
        }
    }
}

// What the repair does to each bad file of the public suite, and what it leaves.
TEST(RepairPlan, BadPublicImages) {
    // For each file name, first the expected changes, then the codes left alone. An empty first
    // text means that the repair must not touch the file.
    const std::map<std::string, std::pair<std::string, std::string>> expected = {
        {"badbitcount.bmp", {"", "bad-bit-count"}},
        {"badbitssize.bmp", {"biSizeImage:size-image-mismatch", ""}},
        {"baddens1.bmp", {"biXPelsPerMeter:bad-resolution", ""}},
        {"baddens2.bmp", {"biYPelsPerMeter:bad-resolution", ""}},
        {"badfilesize.bmp", {"bfSize:file-size-mismatch", ""}},
        {"badheadersize.bmp", {"", "unknown-header-size"}},
        {"badpalettesize.bmp", {"biClrUsed:clr-used-too-large", ""}},
        {"badplanes.bmp", {"biPlanes:bad-planes", ""}},
        {"badrle.bmp", {"", "rle-overrun rle-delta-outside"}},
        {"badrle4.bmp", {"", "rle-overrun rle-delta-outside"}},
        {"badrle4bis.bmp", {"", "rle-delta-outside rle-overrun"}},
        {"badrle4ter.bmp", {"", "rle-delta-outside rle-overrun"}},
        {"badrlebis.bmp", {"", "rle-delta-outside rle-overrun"}},
        {"badrleter.bmp", {"", "rle-delta-outside rle-overrun"}},
        {"badwidth.bmp", {"", "bad-width"}},
        {"pal8badindex.bmp", {"", "index-past-table"}},
        {"reallybig.bmp",
         {"", "dimensions-too-large pixels-past-end file-size-mismatch size-image-mismatch"}},
        {"rgb16-880.bmp", {"", "mask-zero"}},
        {"rletopdown.bmp", {"", "rle-top-down"}},
        {"shortfile.bmp", {"", "pixels-past-end file-size-mismatch"}},
    };
    const auto paths = suite_files("b");
    // Equal numbers here and the lookup of each name below together mean that table and folder
    // hold the same files. An empty list from suite_files fails here too.
    ASSERT_EQ(paths.size(), expected.size()) << "the table names every file of b/";
    for (const auto& path : paths) {
        const std::string name = path.filename().string();
        SCOPED_TRACE(name);
        // Stops before expected.at, which would throw for a name that is not in the table.
        ASSERT_TRUE(expected.count(name));
        const RepairPlan plan = plan_for(testing::read_bytes(path.string()));
        EXPECT_EQ(changes_text(plan), expected.at(name).first);
        EXPECT_EQ(codes_text(plan.not_repaired), expected.at(name).second);
    }
}

}  // namespace
}  // namespace pelscan
