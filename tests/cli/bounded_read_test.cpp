// The reports that show a file's headers, table or a few of its bytes read
// those and not the rest, however large the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "bitmap/files/file_access.hpp"
#include "cli/cli_run.hpp"
#include "support/bmp_writer.hpp"
#include "support/report_fixtures.hpp"
#include "support/temp_folder.hpp"

namespace pelscan {
namespace {

using testing::BmpFields;
using testing::Bytes;

// 65536 x 65535 pixels of 8 bits: the largest picture whose size still fits bfSize.
constexpr std::int64_t kBigWidth = 65536;
constexpr std::int64_t kBigHeight = 65535;
constexpr std::int64_t kBigFileSize = 1078 + kBigWidth * kBigHeight;

// Headers and a table only: the pixels are the zeros of a sparse file.
Bytes big_plain_head() {
    BmpFields bmp;
    bmp.width = static_cast<std::int32_t>(kBigWidth);
    bmp.height = static_cast<std::int32_t>(kBigHeight);
    bmp.palette = testing::sample_palette(256);
    bmp.file_size = static_cast<std::int32_t>(static_cast<std::uint32_t>(kBigFileSize));
    bmp.size_image = static_cast<std::int32_t>(static_cast<std::uint32_t>(kBigWidth * kBigHeight));
    return make_bmp(bmp);
}

// A small run-length picture whose header leaves its length to the codes, in
// front of gigabytes of trailing bytes: only a walk of the codes finds their end.
Bytes rle_head() {
    BmpFields bmp = testing::rle8_picture();
    bmp.size_image = 0;
    return make_bmp(bmp);
}

// Writes `head` and makes the file `size` bytes long without writing the rest;
// false where the file system cannot hold such a file.
bool make_sparse_file(const std::string& path, const Bytes& head, std::int64_t size) {
    testing::write_bytes(path, head);
    std::error_code error;
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(size), error);
    return !error;
}

TEST(BoundedRead, HeaderReportsReadTheirBytesOnly) {
    // What a command may read: its bytes, and a few windows of a walk.
    constexpr std::uint64_t kBound = std::uint64_t{4} << 20;
    const std::vector<std::vector<std::string>> commands = {
        {"header"},
        {"header", "--json"},
        {"fields"},
        {"fields", "--json"},
        {"layout"},
        {"layout", "--json"},
        {"palette"},
        {"palette", "--json"},
        {"palette", "--format", "gpl"},
        {"dump"},
        {"dump", "--offset", "1000000", "--length", "256"},
        {"dump", "--json", "--offset", "4000000000", "--length", "64"},
    };
    struct File {
        const char* name;
        Bytes head;
    };
    const testing::TempFolder folder;
    for (const File& file : {File{"plain", big_plain_head()}, File{"rle", rle_head()}}) {
        SCOPED_TRACE(file.name);
        const std::string path = folder.file(std::string(file.name) + ".bmp");
        if (!make_sparse_file(path, file.head, kBigFileSize)) {
            GTEST_SKIP() << "no sparse files of 4 GiB here";
        }
        for (std::vector<std::string> args : commands) {
            SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
            args.insert(args.begin() + 1, path);
            std::ostringstream out;
            std::ostringstream err;
            const std::uint64_t before = bytes_read_from_files();
            EXPECT_EQ(cli::run_cli(args, out, err, false), 0) << err.str();
            EXPECT_LT(bytes_read_from_files() - before, kBound);
            EXPECT_FALSE(out.str().empty());
        }
        std::filesystem::remove(path);
    }
}

}  // namespace
}  // namespace pelscan
