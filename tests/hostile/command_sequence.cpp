/*
 * Runs one controller over one bitmap file, from Open through the listings, grey conversion and
 * rotation to Save As, and checks the effects on the view and on disk. The order matters because
 * the steps share the controller, the view and the folders, so a command starts from what the one
 * before left in the preview. Snapshots are taken before a command; afterwards a refusal must
 * match them, and a result must agree with the files written. The answers go back to the caller,
 * while broken rules are recorded as test failures on the way.
 */
#include "command_sequence.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string_view>

#include "allocation_watch.hpp"
#include "bitmap/format/bmp_layout.hpp"
#include "bitmap/text/text_format.hpp"
#include "texts/messages.hpp"

namespace pelscan::testing {

// For a 12-byte core header, the biBitCount of the 40-byte layout starts two bytes past the
// header's end, in whatever follows it. A core header with 8 bits gives 8 from its own field,
// while one with 24 bits falls through to those later bytes.
int listing_bit_count(const Bytes& bytes, const BitmapHeaderInfo& header) {
    if (header.biSize() != 12) return header.biBitCount();
    const int bits = read_bmp_layout(bytes).bit_count;
    return bits == 1 || bits == 4 || bits == 8 ? bits : header.biBitCount();
}

namespace {

using FolderState = std::map<std::string, Bytes>;

// Maps file name to full contents, so comparing two states with == catches a file added, removed
// or changed. The map also makes the order of the directory walk irrelevant.
FolderState folder_state(const std::string& folder) {
    FolderState state;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        state[entry.path().filename().string()] = read_bytes(entry.path().string());
    }
    return state;
}

std::set<std::string> names_in(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

struct timespec modification_time(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mtim;
}

// A core header's entries are listed without the reserved value.
bool three_byte_listing(const Bytes& bytes, const BitmapHeaderInfo& header) {
    return header.biSize() == 12 && listing_bit_count(bytes, header) != header.biBitCount();
}

// Tries the fixed messages as whole-string matches, then checks a table's layout from the title
// down. `entries` is set once the length divides evenly, before the index and limit checks, so it
// means something only together with the answer `table`.
ListingAnswer classify_listing(const std::string& text, int bits, bool three_values,
                               std::int64_t& entries) {
    if (text == messages::kNoColourTable) return ListingAnswer::no_table;
    if (text == messages::kListingError) return ListingAnswer::error;
    if (text == messages::kUnreadableColourTable) return ListingAnswer::unreadable;
    const std::size_t title_end = text.find("\r\n");
    const std::string title = text.substr(0, title_end);
    if (title != messages::kTitleMonochrome && title != messages::kTitle16Colours &&
        title != messages::kTitle256Colours) {
        return ListingAnswer::unexpected;
    }
    // Four spaces, two spaces, then R, G and B right-aligned to 4.
    const std::string head = title + "\r\n" + "    " + "  " + "   R   G   B";
    // Passing this also proves that the text is at least as long as the head, so the subtraction
    // below can't wrap around.
    if (text.compare(0, head.size(), head) != 0) return ListingAnswer::unexpected;
    // Each entry: CR LF, the index right-aligned to 4, two spaces, four (or three) values of 4.
    const std::size_t kLine = 2 + 4 + 2 + (three_values ? 12 : 16);
    const std::size_t rest = text.size() - head.size();
    // A line is 24 characters with four values and 20 with three, so 16 four-value entries leave
    // 384. A table with no entries passes too.
    if (rest % kLine != 0) return ListingAnswer::unexpected;
    entries = static_cast<std::int64_t>(rest / kLine);
    for (std::int64_t i = 0; i < entries; ++i) {
        const std::string line =
            text.substr(head.size() + static_cast<std::size_t>(i) * kLine, kLine);
        if (line.compare(0, 8, "\r\n" + right_aligned(decimal_text(i), 4) + "  ") != 0) {
            return ListingAnswer::unexpected;
        }
    }
    // The range test on bits comes first and keeps the shift defined. Fewer entries than 2^bits
    // are accepted, more are not: 4 bits allow 16, and a 17th makes the listing unexpected.
    if (bits < 1 || bits > 8 || entries > (std::int64_t{1} << bits))
        return ListingAnswer::unexpected;
    return ListingAnswer::table;
}

// The sum of the counts in a frequency listing of 256 lines, or -1 when its shape is wrong.
std::int64_t listed_pixel_total(const std::string& listing) {
    std::int64_t total = 0;
    std::size_t at = 0;
    for (int v = 0; v < 256; ++v) {
        const std::size_t end = listing.find("\r\n", at);
        if (end == std::string::npos) return -1;
        const std::string line = listing.substr(at, end - at);
        // Requiring 12 characters leaves at least 8 after the index for the count. The index must
        // match the line's position, so a missing or swapped line gives -1.
        if (line.size() < 12 || line.substr(0, 4) != right_aligned(spaced_decimal_text(v), 4))
            return -1;
        total += std::stoll(line.substr(4));
        at = end + 2;
    }
    return at == listing.size() ? total : -1;
}

}  // namespace

const char* answer_name(ListingAnswer answer) {
    switch (answer) {
        case ListingAnswer::table:
            return "table";
        case ListingAnswer::no_table:
            return "no-table text";
        case ListingAnswer::error:
            return "error text";
        case ListingAnswer::unreadable:
            return "unreadable-table text";
        case ListingAnswer::unexpected:
            break;
    }
    return "unexpected listing";
}

SequenceAnswers CommandSequenceTest::run_every_command(const Bytes& bytes,
                                                       const std::string& angle) {
    SequenceAnswers answers;
    const std::string opened = files.file("opened.bmp");
    const std::string saved = files.file("saved.bmp");
    write_bytes(opened, bytes);
    // A modification time long past, so any write to the file shows.
    const struct timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
    EXPECT_EQ(::utimensat(AT_FDCWD, opened.c_str(), past, 0), 0);
    // Read back instead of reusing the constant, so the comparison at the end holds even if the
    // file system stores times more coarsely.
    const struct timespec opened_time = modification_time(opened);
    view.angle = angle;
    // Reset after the input is written, so the peak checked at the end covers what happens from
    // Open on, the copies made by these checks included. For a 2048-byte file the limit there is
    // 65536 + 131072 = 196608 bytes.
    reset_largest_allocation();

    view.clear_calls();
    view.open_answers.push_back(opened);
    controller.open_file();
    EXPECT_TRUE(view.messages().empty()) << "Open shows every file as its bytes are";
    EXPECT_EQ(view.count("show_header"), 1);
    EXPECT_TRUE(controller.preview().empty()) << "Open reads the headers only";
    EXPECT_EQ(view.shown_file, opened);
    // The bytes of the picture the preview shows: the opened file's, drawn
    // from the file until a command reads them, or a working copy's.
    const auto previewed = [&]() -> Bytes {
        return view.shown_file == opened ? bytes : controller.preview().bytes;
    };
    const BitmapHeaderInfo header = controller.header();
    // The height is widened before it is negated, since -INT_MIN does not fit in 32 bits. A
    // top-down picture 5 wide with height -3 gives 15.
    const std::int64_t pixels =
        std::int64_t{header.biWidth()} * (header.biHeight() < 0 ? -std::int64_t{header.biHeight()}
                                                                : std::int64_t{header.biHeight()});

    // Runs one command; a refusal must leave the working files, the preview and the listing alone.
    auto run = [&](const char* name, const std::function<void()>& command) {
        const FolderState work_before = folder_state(work.path());
        const Bytes preview_before = previewed();
        const std::string listing_before = view.listing;
        view.clear_calls();
        command();
        const CommandAnswer answer = answer_of(view.calls);
        EXPECT_FALSE(answer.unexpected) << name << ": " << ::testing::PrintToString(view.ops())
                                        << " " << ::testing::PrintToString(view.messages());
        if (!answer.is_result()) {
            EXPECT_EQ(folder_state(work.path()), work_before) << name << " refused but wrote";
            EXPECT_EQ(previewed(), preview_before) << name;
            EXPECT_EQ(view.listing, listing_before) << name;
            EXPECT_EQ(view.count("show_preview"), 0) << name;
        }
        return answer;
    };

    {
        // This step does not go through `run`: its answer, refusals included, is text in the
        // listing box and not a message, so the box is classified instead.
        const FolderState work_before = folder_state(work.path());
        view.clear_calls();
        controller.list_colour_table();
        EXPECT_TRUE(view.messages().empty()) << ::testing::PrintToString(view.messages());
        EXPECT_EQ(folder_state(work.path()), work_before) << "the listing writes nothing";
        answers.listing =
            classify_listing(view.listing, listing_bit_count(bytes, header),
                             three_byte_listing(bytes, header), answers.listed_entries);
        EXPECT_NE(answers.listing, ListingAnswer::unexpected) << view.listing;
    }

    // Copied before the command because previewed() depends on which file the view shows, and the
    // command may change that. Counting leaves the picture as it was, but its bytes must then be
    // in the working copy.
    const Bytes before_frequency = previewed();
    answers.frequency = run("frequency", [&] { controller.list_index_frequency(); });
    if (answers.frequency.is_result()) {
        EXPECT_EQ(listed_pixel_total(view.listing), pixels) << "counts add up to W x |H|";
        EXPECT_EQ(read_bytes(working_copy()), before_frequency);
        EXPECT_EQ(previewed(), before_frequency);
    }

    const Bytes before_grey = previewed();
    answers.grey = run("grey", [&] { controller.convert_to_grey(); });
    if (answers.grey.is_result()) {
        EXPECT_EQ(previewed().size(), before_grey.size());
        EXPECT_EQ(read_bytes(working_copy()), previewed());
        EXPECT_EQ(view.shown.bytes, previewed());
    }

    const Bytes before_rotation = previewed();
    answers.rotation = run("rotation", [&] { controller.rotate(); });
    if (answers.rotation.is_result()) {
        const Bytes turned = previewed();
        EXPECT_EQ(turned.size(), before_rotation.size());
        EXPECT_EQ(read_bytes(rotation_file()), turned);
        EXPECT_EQ(read_bytes(working_copy()), before_rotation);
        EXPECT_EQ(view.shown.bytes, turned);
        // Headers and colour table: everything before the pixels stays as it was.
        const auto off = static_cast<std::size_t>(header.bfOffBits());
        // A negative offset turns into a huge size_t and fails here. EXPECT_LE does not stop the
        // function, so the next check repeats the bound before it moves an iterator that far.
        EXPECT_LE(off, turned.size());
        EXPECT_TRUE(off <= turned.size() &&
                    std::equal(turned.begin(), turned.begin() + static_cast<std::ptrdiff_t>(off),
                               before_rotation.begin()));
    }

    view.save_answers.push_back(saved);
    answers.save = run("Save As", [&] { controller.save_as(); });
    if (answers.save.is_result()) {
        EXPECT_EQ(read_bytes(saved), previewed());
    }

    // Nothing lost: the opened file as it was; only the files the commands own appear.
    EXPECT_EQ(read_bytes(opened), bytes) << "the opened file was written";
    const struct timespec opened_after = modification_time(opened);
    EXPECT_EQ(opened_after.tv_sec, opened_time.tv_sec);
    EXPECT_EQ(opened_after.tv_nsec, opened_time.tv_nsec);
    for (const std::string& name : names_in(work.path())) {
        EXPECT_TRUE(name == "PELSCAN.BMP" || name == "PELSCANR.BMP") << name;
    }
    // This set must match exactly: after a refused Save As, even an empty saved.bmp would fail.
    std::set<std::string> user_files = {"opened.bmp"};
    if (answers.save.is_result()) user_files.insert("saved.bmp");
    EXPECT_EQ(names_in(files.path()), user_files);

    // Copies of the file and matrices no larger than it; the fake view's record of
    // progress captions (one per row) is the largest thing that grows with the input.
    EXPECT_LE(largest_allocation(), 64 * 1024 + 64 * bytes.size())
        << "an allocation larger than the file can justify";
    return answers;
}

}  // namespace pelscan::testing
