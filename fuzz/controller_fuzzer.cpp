// Opens the input as the user's file and runs every command that reads or
// writes pictures over it, through a fake window: Open, the colour table
// listing, the frequency listing, the grey conversion, the rotation and Save As,
// then a second rotation, frequency listing and grey conversion on the result;
// then the repair into a new file and the comparison of the file with itself
// and with the saved one. Each command must answer with its result or one of
// the controller's refusals it may give, the opened file must stay as it was,
// and only the working files, the saved file and the repaired copy may appear.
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

#include "controller/viewer_controller.hpp"
#include "reports/check_report.hpp"
#include "scratch_folder.hpp"
#include "support/command_answer.hpp"
#include "support/fake_viewer_view.hpp"
#include "texts/messages.hpp"

namespace {

using namespace pelscan;
using pelscan::testing::answer_name;
using pelscan::testing::answer_of;
using pelscan::testing::CommandAnswer;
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

// Whether a command may answer so. Only the working files and the saved file
// are written; nothing but the opened file, which is there, is read after Open.
bool allowed(const CommandAnswer& answer, const std::string& working_dir,
             const std::string& save_path, bool empty_file) {
    if (answer.unexpected) return false;
    if (!answer.refusal) return true;
    switch (*answer.refusal) {
        // An empty file leaves an empty preview: nothing to work on or save.
        case Refusal::no_file:
        case Refusal::nothing_saved:
            return empty_file;
        case Refusal::not_256_colours:
        case Refusal::cannot_grey:
        case Refusal::pixels_unreadable:
        case Refusal::no_palette:
            return true;
        case Refusal::cannot_write:
            return answer.path == working_dir + "/PELSCAN.BMP" ||
                   answer.path == working_dir + "/PELSCANR.BMP" || answer.path == save_path;
        // Nothing changes the opened file while the commands run.
        case Refusal::file_changed:
        case Refusal::cannot_read:
        case Refusal::out_of_memory:
            return false;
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
    require(view.shown_file == opened && controller.preview().empty(),
            "the preview draws the file from the file, holding none of its bytes");
    require(view.messages().empty(), "Open shows every file without a message");

    // Runs one command; it must answer with its result or a refusal it may give.
    auto run = [&](const char* name, void (ViewerController::*command)()) {
        view.clear_calls();
        (controller.*command)();
        const CommandAnswer answer = answer_of(view.calls);
        if (!allowed(answer, work, saved, size == 0)) {
            std::fprintf(stderr, "%s: unexpected answer: %s %s\n", name,
                         answer_name(answer).c_str(), answer.path.c_str());
            std::abort();
        }
        return answer;
    };
    run("listing", &ViewerController::list_colour_table);
    run("frequency", &ViewerController::list_index_frequency);
    run("grey", &ViewerController::convert_to_grey);
    run("rotation", &ViewerController::rotate);
    view.save_answers.push_back(saved);
    const CommandAnswer save = run("Save As", &ViewerController::save_as);
    const std::vector<std::uint8_t> saved_picture = controller.preview().bytes;
    // Commands chain: each later one starts from the picture the last result left.
    view.angle = "90";
    run("second rotation", &ViewerController::rotate);
    run("second frequency", &ViewerController::list_index_frequency);
    run("second grey", &ViewerController::convert_to_grey);

    if (size > 0) {
        require(save.is_result() && file_bytes(saved) == saved_picture,
                "Save As writes the previewed bytes");
    } else {
        require(!std::filesystem::exists(saved), "Save As of an empty preview writes nothing");
    }

    // The repair answers with one message of its own and writes the copy only
    // when it says so, and then with no error left in it.
    const std::string repaired = user + "/repaired.bmp";
    view.clear_calls();
    view.save_answers.push_back(repaired);
    controller.repair_and_save();
    require(view.messages().size() == 1 && view.count("beep") == 0, "repair shows one message");
    const std::string said = view.messages()[0];
    const bool repair_saved = said.starts_with(messages::kRepairSaved);
    require(repair_saved || said.starts_with(messages::kRepairNothing) ||
                said.starts_with(messages::kRepairNoneRepairable) ||
                said.starts_with(messages::kRepairErrorRemains),
            "repair says what it did");
    require(std::filesystem::exists(repaired) == repair_saved, "repair writes only when it saves");
    if (repair_saved) {
        require(!check_bmp(file_bytes(repaired)).has_at_least(Severity::error),
                "the repaired copy has no error left");
    }

    // A file compared with itself is the same; compared with the saved
    // picture, the comparison is shown whatever it finds.
    view.clear_calls();
    view.open_answers.push_back(opened);
    controller.compare_with_file();
    require(view.count("show_file_diff") == 1 && view.messages().empty() && view.file_diff &&
                view.file_diff->diff.same(),
            "a file compared with itself is the same");
    if (size > 0) {
        view.clear_calls();
        view.open_answers.push_back(saved);
        controller.compare_with_file();
        require(view.count("show_file_diff") == 1 && view.messages().empty(),
                "the comparison with the saved file is shown");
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
    if (repair_saved) expected_user.insert("repaired.bmp");
    require(names_in(user) == expected_user, "only the saved file next to the opened one");
    return 0;
}
