// Every command over every image of the bmpsuite collection (good, questionable,
// bad and extra files), each opened from a copy in a temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bitmap/decoding/decode_outcome_text.hpp"
#include "command_sequence.hpp"
#include "controller/structure_model_builder.hpp"
#include "reports/file_analysis.hpp"

namespace pelscan::testing {
namespace {

const char* const kSuiteFolders[] = {"g", "q", "b", "x"};

struct SuiteFile {
    std::string folder;  // g, q, b or x
    std::string path;
};

void PrintTo(const SuiteFile& file, std::ostream* out) {
    *out << file.path;
}

std::vector<SuiteFile> suite_files() {
    std::vector<SuiteFile> found;
    std::error_code ignored;
    for (const char* folder : kSuiteFolders) {
        const std::filesystem::path dir = std::filesystem::path(PELSCAN_BMPSUITE_DIR) / folder;
        std::vector<std::string> paths;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ignored)) {
            if (entry.is_regular_file()) paths.push_back(entry.path().string());
        }
        std::sort(paths.begin(), paths.end());
        for (const std::string& path : paths) found.push_back({folder, path});
    }
    return found;
}

std::string test_name(const SuiteFile& file) {
    std::string name = file.folder + "_" + std::filesystem::path(file.path).stem().string();
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

TEST(Bmpsuite, EveryFolderHoldsImages) {
    for (const char* folder : kSuiteFolders) {
        const auto files = suite_files();
        EXPECT_TRUE(std::any_of(files.begin(), files.end(),
                                [&](const SuiteFile& f) { return f.folder == folder; }))
            << "no images in " << PELSCAN_BMPSUITE_DIR << "/" << folder;
    }
}

class BmpsuiteTest : public CommandSequenceTest, public ::testing::WithParamInterface<SuiteFile> {};

TEST_P(BmpsuiteTest, EveryCommandGivesADefinedAnswer) {
    const SuiteFile& file = GetParam();
    const SequenceAnswers answers = run_every_command(read_bytes(file.path));
    const BitmapHeaderInfo& header = controller.header();
    const int bits = header.biBitCount();
    const bool has_table = bits == 1 || bits == 4 || bits == 8;
    const bool good = file.folder == "g";
    const bool uncompressed = header.compression_is(bmp::Compression::rgb);
    // Headers shorter than 40 bytes have 3-byte colour entries, which no command reads.
    const bool long_header = header.biSize() >= bmp::kInfoHeaderSize;

    // Listing: the bit count decides between a table and the two texts; a core
    // header's table is found by its own bit count.
    const int listed_bits = listing_bit_count(read_bytes(file.path), header);
    const bool core_table = listed_bits != bits;
    if (listed_bits == 24) {
        EXPECT_EQ(answers.listing, ListingAnswer::no_table);
    } else if (!has_table && !core_table) {
        EXPECT_EQ(answers.listing, ListingAnswer::error);
    } else if (good && (long_header || core_table)) {
        EXPECT_EQ(answers.listing, ListingAnswer::table);
    } else {
        EXPECT_TRUE(answers.listing == ListingAnswer::table ||
                    answers.listing == ListingAnswer::unreadable)
            << answer_name(answers.listing);
    }

    // Frequency and rotation: 8-bit index matrices only.
    for (const CommandAnswer& answer : {answers.frequency, answers.rotation}) {
        if (bits != 8) {
            EXPECT_EQ(answer, Refusal::not_256_colours) << answer_name(answer);
        } else if (!uncompressed) {
            EXPECT_EQ(answer, Refusal::pixels_unreadable) << answer_name(answer);
        } else if (good) {
            EXPECT_EQ(answer, kResult) << answer_name(answer);
        } else {
            EXPECT_TRUE(answer == kResult || answer == Refusal::pixels_unreadable)
                << answer_name(answer);
        }
    }

    // Grey: the table, or the pixels of uncompressed 24- and 32-bit pictures.
    const bool greyable_in_good =
        (has_table && long_header) || ((bits == 24 || bits == 32) && uncompressed);
    if (good && greyable_in_good) {
        EXPECT_EQ(answers.grey, kResult) << answer_name(answers.grey);
    } else {
        EXPECT_TRUE(answers.grey == kResult || answers.grey == Refusal::cannot_grey)
            << answer_name(answers.grey);
    }
    EXPECT_EQ(answers.save, kResult) << answer_name(answers.save);
}

// The one decode that the window's reports share answers as each report does
// on its own: the same findings and the same counts.
TEST_P(BmpsuiteTest, SharedDecodeAnswersAsEachReportAlone) {
    const Bytes bytes = read_bytes(GetParam().path);
    const FileAnalysis analysis = analyse_file(bytes);
    const CheckReport alone = check_bmp(bytes);
    ASSERT_EQ(analysis.check.findings.size(), alone.findings.size());
    for (std::size_t i = 0; i < alone.findings.size(); ++i) {
        EXPECT_EQ(analysis.check.findings[i].code, alone.findings[i].code) << i;
        EXPECT_EQ(analysis.check.findings[i].offset, alone.findings[i].offset) << i;
    }
    const PictureStatistics stats = picture_statistics(bytes);
    EXPECT_EQ(analysis.statistics.report.decoded, stats.report.decoded);
    EXPECT_EQ(analysis.statistics.kind, stats.kind);
    EXPECT_EQ(analysis.statistics.undefined, stats.undefined);
    EXPECT_EQ(analysis.statistics.counts, stats.counts);
    EXPECT_EQ(analysis.statistics.unused, stats.unused);
    EXPECT_EQ(analysis.statistics.direct.defined_pixels, stats.direct.defined_pixels);
    EXPECT_EQ(analysis.statistics.direct.distinct, stats.direct.distinct);
    EXPECT_EQ(analysis.statistics.direct.top.size(), stats.direct.top.size());
}

// The structure window's content: every byte mapped once from 0 to the end,
// every field and region inside the file, a count for every swatch, and a
// picture or the decoder's reason for none.
TEST_P(BmpsuiteTest, StructureModelStaysInsideTheFile) {
    const SuiteFile& file = GetParam();
    const Bytes bytes = read_bytes(file.path);
    const StructureModel model =
        build_structure_model(bytes, std::filesystem::path(file.path).filename().string());
    const auto size = static_cast<std::int64_t>(bytes.size());
    std::int64_t covered = 0;
    for (const StructureRegion& region : model.regions) {
        EXPECT_LE(region.start, covered) << region_kind_name(region.kind);
        EXPECT_LE(region.end, size) << region_kind_name(region.kind);
        covered = std::max(covered, region.end);
    }
    EXPECT_EQ(covered, size);
    for (const StructureGroup& group : model.groups) {
        for (const StructureField& field : group.fields) {
            if (!field.missing) {
                EXPECT_LE(field.offset + field.size, size) << field.name;
            }
        }
    }
    for (const StructureSwatch& swatch : model.swatches) EXPECT_GE(swatch.count, 0);
    ASSERT_TRUE(model.image);
    if (model.image->decoded) {
        // Indices for an indexed picture, RGBA for another: one plane, whole.
        const auto pixels = static_cast<std::size_t>(model.image->width * model.image->height);
        if (model.image->indexed()) {
            EXPECT_EQ(model.image->indices.size(), pixels);
            EXPECT_TRUE(model.image->rgba.empty());
        } else {
            EXPECT_EQ(model.image->rgba.size(), 4 * pixels);
        }
    } else {
        EXPECT_FALSE(decode_outcome_text(*model.image).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Suite, BmpsuiteTest, ::testing::ValuesIn(suite_files()),
                         [](const ::testing::TestParamInfo<SuiteFile>& info) {
                             return test_name(info.param);
                         });

}  // namespace
}  // namespace pelscan::testing
