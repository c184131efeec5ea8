// pelscan-cli repair, run as the real program: what it prints, its exit
// status, and that OUT is written only when the repair leaves no error.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_fixture.hpp"
#include "support/report_fixtures.hpp"

namespace pelscan::testing {
namespace {

// Adds one faulty input to what CliTest offers; the tests use its run, file_with and files.
class RepairCliTest : public CliTest {
  protected:
    // 4 x 2, 8 bits, bfSize 10 bytes short.
    std::string faulty_file() {
        BmpFields bmp = clean_8bit();
        // The file is really 78 bytes long, the value the repair is expected to put in place of
        // 68. Since nothing else differs from clean_8bit(), exactly one change is due.
        bmp.file_size = 68;
        return file_with(make_bmp(bmp));
    }
};

TEST_F(RepairCliTest, WritesTheRepairedCopyAndListsTheChange) {
    const std::string in = faulty_file();
    // Kept from before the run to show that the repair writes a copy and leaves its input alone.
    const Bytes before = read_bytes(in);
    const std::string out = files.file("out.bmp");
    const ProgramResult result = run({"repair", in, out});
    EXPECT_EQ(result.status, 0) << result.err;
    // The whole report is compared: the input with the number of changes, a line per change with
    // field, offset, old and new value and finding code, and last where the copy went. Offset 2 is
    // where bfSize stands in the file header.
    EXPECT_EQ(result.out, in +
                              ": 1 change\n"
                              "  bfSize at 2: 68 -> 78 [file-size-mismatch]\n"
                              "  written to " +
                              out + "\n");
    // Equality with the clean file shows that only the size field was altered. The check run below
    // then confirms that the program itself finds nothing more in its result.
    EXPECT_EQ(read_bytes(out), make_bmp(clean_8bit()));
    EXPECT_EQ(read_bytes(in), before);
    EXPECT_EQ(run({"check", out}).out, out + ": no findings\n");
}

TEST_F(RepairCliTest, ALargeFileIsCopiedWithItsHeaderMended) {
    // 2 MiB of rows that the check leaves unread and the copy never reads.
    BmpFields bmp = clean_8bit();
    bmp.width = 1024;
    bmp.height = 2048;
    bmp.palette = sample_palette(256);
    // For 8 bits a count of 0 stands for the full table of 256 entries, which matches the palette
    // set above.
    bmp.clr_used = 0;
    bmp.pixels = Bytes(std::size_t{1024} * 2048);
    // The values run through all 256 bytes before they repeat (i = 37 gives 259, stored as 3), so
    // zeroed or slightly shifted data in the copy would not compare equal.
    for (std::size_t i = 0; i < bmp.pixels.size(); ++i)
        bmp.pixels[i] = static_cast<std::uint8_t>(i * 7);
    // Must be built before file_size is overridden below, or the expected file would carry the
    // wrong size too.
    const Bytes correct = make_bmp(bmp);
    // This gives 2097206, while the file with its 256 * 4 = 1024 bytes of table is 2098230 bytes
    // long.
    bmp.file_size = 54 + 1024 * 2048;  // without the table, as some writers count
    const std::string in = file_with(make_bmp(bmp));
    const std::string out = files.file("out.bmp");
    const ProgramResult result = run({"repair", in, out});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read_bytes(out), correct) << result.out;
}

TEST_F(RepairCliTest, JsonAndDryRunWriteNothing) {
    const std::string in = faulty_file();
    const std::string out = files.file("out.bmp");
    // A dry run still works out and lists the changes and exits with 0; "written" is false, and
    // the file must indeed be absent afterwards.
    const ProgramResult result = run({"repair", "--dry-run", "--json", in, out});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "{\"file\":\"" + in + "\",\"schema\":1,\"out\":\"" + out +
                  "\",\"written\":false,\"changes\":[{\"field\":\"bfSize\",\"offset\":2,"
                  "\"old\":68,\"new\":78,\"code\":\"file-size-mismatch\"}],"
                  "\"not_repaired\":[]}\n");
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(RepairCliTest, NothingWrittenWhenNothingToRepairOrAnErrorRemains) {
    BmpFields zero_width = clean_8bit();
    zero_width.width = 0;
    BmpFields stale_and_wide = clean_8bit();
    // A plane count of 2 is something the repair can change, but a bit count of 7 is not, so an
    // error is left and the output is withheld. The zero width alone offers nothing to change,
    // hence the other message.
    stale_and_wide.planes = 2;
    stale_and_wide.bits = 7;
    struct Case {
        Bytes bytes;
        const char* last_line;
    };
    const Case cases[] = {
        {make_bmp(clean_8bit()), "  nothing to repair: "},
        {make_bmp(zero_width), "  nothing to repair: "},
        {make_bmp(stale_and_wide), "  an error remains (bad-bit-count): "},
    };
    for (const Case& c : cases) {
        const std::string in = file_with(c.bytes);
        const std::string out = files.file("out.bmp");
        const ProgramResult result = run({"repair", in, out});
        EXPECT_EQ(result.status, 1) << result.out;
        // Searches for the last line instead of comparing everything, because the lines before it
        // differ from case to case.
        EXPECT_NE(result.out.find(std::string(c.last_line) + out + " not written\n"),
                  std::string::npos)
            << result.out;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

// Status 1 is for a well-formed call that cannot be carried out, such as output onto the input or
// a missing file. Status 2 is for a wrong call: no output named, or an unknown option.
TEST_F(RepairCliTest, RefusesOutThatIsTheInputAndBadUsage) {
    const std::string in = faulty_file();
    const Bytes before = read_bytes(in);
    EXPECT_EQ(run({"repair", in, in}).status, 1);
    EXPECT_EQ(read_bytes(in), before);
    EXPECT_EQ(run({"repair", in}).status, 2);
    EXPECT_EQ(run({"repair", in, files.file("o.bmp"), "--fix-all"}).status, 2);
    EXPECT_EQ(run({"repair", files.file("missing.bmp"), files.file("o.bmp")}).status, 1);
}

}  // namespace
}  // namespace pelscan::testing
