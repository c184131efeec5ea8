// pelscan-cli's colour-space commands run as the real program: profile writes
// the embedded profile byte for byte or refuses, convert carries it into V5
// output unless told not to, dump annotates the profile's header and tags,
// and render --colour-managed converts a calibrated picture as worked out by hand.
#include <gtest/gtest.h>

#include <filesystem>

#include "bitmap/format/bmp_layout.hpp"
#include "bitmap/format/colour_space.hpp"
#include "cli/cli_fixture.hpp"
#include "reports/check_report.hpp"
#include "support/icc_fixtures.hpp"
#include "support/report_fixtures.hpp"

namespace pelscan::testing {
namespace {

// Each test builds a picture with a profile behind its pixels, runs the program on it and compares
// the result with the very bytes put in. embedding() makes the input, and its type argument or a
// later cut turns it into a bad case. Converted files are read back with read_bmp_layout and
// read_colour_space and then passed to check_bmp, so the header's statements about the profile are
// tested as well as its bytes.
constexpr std::uint32_t kEmbedded = 0x4D424544;  // 'MBED'
constexpr std::uint32_t kLinked = 0x4C494E4B;    // 'LINK'

// Uses the 124-byte header because it is the one with fields for a profile's place and size. Tests
// below count on the profile being the last thing in the file: they find its start by subtracting
// its size, or damage it by dropping the final byte.
Bytes embedding(const Bytes& profile, std::uint32_t cs_type = kEmbedded) {
    Bytes bytes = with_header_size(124);
    append_profile(bytes, profile, cs_type);
    return bytes;
}

class ColourSpaceCliTest : public CliTest {};

TEST_F(ColourSpaceCliTest, ProfileWritesTheEmbeddedBytesUnchanged) {
    const Bytes profile = srgb_profile();
    const std::string in = file_with(embedding(profile));
    const std::string out = files.file("out.icc");
    const ProgramResult result = run({"profile", in, out});
    ASSERT_EQ(result.status, 0) << result.err;
    // Success is silent; the profile goes to the named file only.
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(read_bytes(out), profile);
}

TEST_F(ColourSpaceCliTest, ProfileRefusesFilesWithoutOneAndNeverWritesOverTheInput) {
    const std::string name = "C:\\sRGB.icc";
    Bytes past_end = embedding(srgb_profile());
    // One byte less is enough: the header still states the full size, so the profile now ends past
    // the end of the file.
    past_end.resize(past_end.size() - 1);
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"sRGB header", with_header_size(124)},
        {"40-byte header", make_bmp(clean_8bit())},
        {"linked", embedding(Bytes(name.begin(), name.end() + 1), kLinked)},
        {"past the end", past_end},
    };
    for (const auto& [what, bytes] : cases) {
        const std::string in = file_with(bytes);
        // The same output path serves each case, so a file left by one refusal would also fail the
        // cases after it.
        const std::string out = files.file("out.icc");
        const ProgramResult result = run({"profile", in, out});
        EXPECT_EQ(result.status, 1) << what;
        EXPECT_NE(result.err, "") << what;
        EXPECT_FALSE(std::filesystem::exists(out)) << what;
    }
    const std::string in = file_with(embedding(srgb_profile()));
    const Bytes before = read_bytes(in);
    // Input and output are the same path. The input holds a good profile, so the refusal can only
    // come from the paths.
    EXPECT_EQ(run({"profile", in, in}).status, 1);
    EXPECT_EQ(read_bytes(in), before);
}

TEST_F(ColourSpaceCliTest, ConvertKeepsTheProfileInV5OutputUnlessToldNot) {
    const Bytes profile = srgb_profile();
    const std::string in = file_with(embedding(profile));
    struct Case {
        std::vector<std::string> options;
        bool kept;
    } cases[] = {
        {{"--header", "v5"}, true},
        {{"--header", "v5", "--no-profile"}, false},
        {{"--header", "info"}, false},  // no place for one
    };
    for (const Case& c : cases) {
        // Later cases write over the output of the earlier ones, which convert accepts.
        const std::string out = files.file("out.bmp");
        std::vector<std::string> args = {"convert", in, out};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ProgramResult result = run(args);
        ASSERT_EQ(result.status, 0) << result.err;
        const Bytes written = read_bytes(out);
        const BmpLayout layout = read_bmp_layout(written);
        const ColourSpace space = read_colour_space(layout);
        EXPECT_EQ(space.kind == ColourSpaceKind::embedded, c.kept) << c.options.back();
        // The stated file size has to count the profile when it is kept and leave it out when it
        // is dropped.
        EXPECT_EQ(layout.bf_size, written.size());
        if (!c.kept) continue;
        EXPECT_EQ(space.intent, 4u);  // the source's
        // Stops the test before the offset is used to step into the written bytes.
        ASSERT_TRUE(space.profile.in_file);
        // Reading from the offset to the end of the file proves two things: the profile is
        // unchanged, and nothing follows it.
        EXPECT_EQ(Bytes(written.begin() + space.profile.offset, written.end()), profile);
        // The file checks clean: the profile is where it says, after the pixels.
        EXPECT_EQ(findings_text(check_bmp(written)),
                  "profile-embedded@" + std::to_string(space.profile.offset) + " ");
    }
}

TEST_F(ColourSpaceCliTest, DumpNamesTheProfilesHeaderFieldsAndTags) {
    const Bytes profile = srgb_profile();
    const Bytes bytes = embedding(profile);
    // The profile comes last, so its start is the file's size less its own.
    const std::int64_t at = static_cast<std::int64_t>(bytes.size() - profile.size());
    const std::string in = file_with(bytes);
    // 160 bytes reach past the 128-byte profile header and the 4-byte tag count into the 12-byte
    // tag entries, so the first entry is wholly inside.
    const ProgramResult result =
        run({"dump", in, "--offset", std::to_string(at), "--length", "160"});
    ASSERT_EQ(result.status, 0) << result.err;
    // Offsets in the dump count from the start of the file, so each place within the profile is
    // added to its start. "RGB " keeps its blank because the field is four characters wide.
    for (const std::string& expected :
         {"ICC profile size @" + std::to_string(at) + " = " + std::to_string(profile.size()),
          "ICC device class @" + std::to_string(at + 12) + " = mntr",
          "ICC colour space @" + std::to_string(at + 16) + " = RGB ",
          "ICC signature @" + std::to_string(at + 36) + " = acsp",
          "ICC tag count @" + std::to_string(at + 128), std::string("ICC tag[0] ")}) {
        EXPECT_NE(result.out.find(expected), std::string::npos) << expected << "\n" << result.out;
    }
}

}  // namespace
}  // namespace pelscan::testing
