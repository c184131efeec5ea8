#include "cli/profile_command.hpp"

#include <algorithm>
#include <new>

#include "bitmap/files/file_access.hpp"
#include "bitmap/files/file_error.hpp"
#include "bitmap/format/bmp_layout.hpp"
#include "bitmap/format/colour_space.hpp"
#include "cli/cli_run.hpp"
#include "cli/console_view.hpp"
#include "cli/out_is_input.hpp"
#include "texts/messages.hpp"

namespace pelscan::cli {

int run_profile_command(const std::string& file, const std::string& out, std::ostream& err) {
    if (refuse_out_is_input(file, out, err)) return kExitRefused;
    try {
        const ReadOnlyFile input(file);
        const auto size = static_cast<std::int64_t>(input.size());
        const std::vector<std::uint8_t> head =
            input.read_at(0, static_cast<std::uint64_t>(std::min(size, kLayoutHeadSize)));
        const ColourSpace space = read_colour_space(read_bmp_layout(head, size));
        if (space.kind != ColourSpaceKind::embedded || !space.profile.in_file) {
            err << console_lines(messages::kCliNoEmbeddedProfile);
            return kExitRefused;
        }
        const std::vector<std::uint8_t> profile =
            input.read_at(static_cast<std::uint64_t>(space.profile.offset),
                          static_cast<std::uint64_t>(space.profile.size));
        write_file_replacing(out, profile);
        return kExitSuccess;
    } catch (const FileError& e) {
        err << file_error_lines(e);
    } catch (const std::bad_alloc&) {
        err << console_lines(messages::kOutOfMemory);
    }
    return kExitRefused;
}

}  // namespace pelscan::cli
