#include "cli/read_input.hpp"

#include "bitmap/files/file_access.hpp"
#include "bitmap/files/file_error.hpp"
#include "cli/console_view.hpp"
#include "texts/messages.hpp"

namespace pelscan::cli {

std::optional<std::vector<std::uint8_t>> read_input(const std::string& path,
                                                    const Terminal& terminal) {
    try {
        return read_whole_file(path);
    } catch (const FileError&) {
        terminal.err << console_lines(messages::file_message(messages::kCannotRead, path));
        return std::nullopt;
    }
}

std::unique_ptr<PartialFile> open_partial_input(const std::string& path, const Terminal& terminal) {
    try {
        return std::make_unique<PartialFile>(path);
    } catch (const FileError&) {
        terminal.err << console_lines(messages::file_message(messages::kCannotRead, path));
        return nullptr;
    }
}

}  // namespace pelscan::cli
