// Opens the input as the user's file and runs every command that reads or
// writes pictures over it, through a fake window: Open, the colour table
// listing, the frequency listing, the grey conversion, the rotation and Save As,
// then a second rotation, frequency listing and grey conversion on the result.
// Each command must answer with a result or one of its messages, the opened
// file must stay as it was, and only the working files and the saved file may
// appear.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "controller/messages.hpp"
#include "controller/viewer_controller.hpp"
#include "scratch_folder.hpp"
#include "support/fake_viewer_view.hpp"

namespace {

using namespace pelscan;
using pelscan::testing::FakeViewerView;

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

std::vector<std::uint8_t> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> names_in(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// The messages a command may show besides its result.
bool allowed_message(const std::string& text, const std::string& working_dir,
                     const std::string& save_path, bool empty_file) {
    // An empty file leaves an empty preview: nothing to work on.
    if (empty_file && text == messages::kNoFile) return true;
    for (const std::string_view fixed :
         {messages::kNot256Colours, messages::kCannotGrey, messages::kCannotReadPixels}) {
        if (text == fixed) return true;
    }
    // Only the working files and the saved file are written; nothing is read after Open.
    for (const std::string& path :
         {working_dir + "/PELSCAN.BMP", working_dir + "/PELSCANR.BMP", save_path}) {
        if (text == messages::file_message(messages::kCannotWrite, path)) return true;
    }
    return false;
}

// A few angle texts; the last byte picks one so the fuzzer can reach them all.
constexpr std::string_view kAngles[] = {"30",  "90",    "-45.5", "0",
                                        "abc", "1e308", "３０x", "-720.25"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& scratch = fuzzing::scratch_folder();
    const std::string work = scratch + "/work";
    const std::string user = scratch + "/user";
    std::filesystem::create_directories(work);
    std::filesystem::create_directories(user);
    fuzzing::empty_folder(work);
    fuzzing::empty_folder(user);

    const std::string opened = user + "/input.bmp";
    const std::string saved = user + "/saved.bmp";
    {
        std::ofstream out(opened, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    struct stat before {};
    require(::stat(opened.c_str(), &before) == 0, "input written");

    FakeViewerView view;
    view.angle = std::string(kAngles[size == 0 ? 0 : data[size - 1] % std::size(kAngles)]);
    ViewerController controller(view, work);

    view.open_answers.push_back(opened);
    controller.open_file();
    require(controller.current_path() == opened, "Open keeps the path");
    require(controller.preview().bytes == std::vector<std::uint8_t>(data, data + size),
            "the preview holds the file's bytes");
    require(view.messages().empty(), "Open shows every file without a message");

    controller.list_colour_table_command();
    controller.list_index_frequency_command();
    controller.grey_command();
    controller.rotate_command();
    view.save_answers.push_back(saved);
    controller.save_as();
    const std::vector<std::uint8_t> saved_picture = controller.preview().bytes;
    // Commands chain: each later one starts from the picture the last result left.
    view.angle = "90";
    controller.rotate_command();
    controller.list_index_frequency_command();
    controller.grey_command();

    for (const std::string& text : view.messages()) {
        if (!allowed_message(text, work, saved, size == 0)) {
            std::fprintf(stderr, "unexpected message: %s\n", text.c_str());
            std::abort();
        }
    }
    if (size > 0) {
        // Save As has a picture to save, so it writes it.
        require(view.count("beep") == 0 || view.messages().size() > 0,
                "a beep comes with a message");
        require(file_bytes(saved) == saved_picture, "Save As writes the previewed bytes");
    } else {
        require(view.count("beep") == 1 && !std::filesystem::exists(saved),
                "Save As of an empty preview beeps and writes nothing");
    }

    struct stat after {};
    require(::stat(opened.c_str(), &after) == 0, "the opened file is still there");
    require(after.st_mtim.tv_sec == before.st_mtim.tv_sec &&
                after.st_mtim.tv_nsec == before.st_mtim.tv_nsec && after.st_size == before.st_size,
            "the opened file's time and size are unchanged");
    require(file_bytes(opened) == std::vector<std::uint8_t>(data, data + size),
            "the opened file's bytes are unchanged");

    const std::set<std::string> allowed_work = {"PELSCAN.BMP", "PELSCANR.BMP"};
    for (const std::string& name : names_in(work)) {
        require(allowed_work.count(name) == 1, "only the working files in the working folder");
    }
    std::set<std::string> expected_user = {"input.bmp"};
    if (size > 0) expected_user.insert("saved.bmp");
    require(names_in(user) == expected_user, "only the saved file next to the opened one");
    return 0;
}
