#include "cli/out_is_input.hpp"

#include <filesystem>

#include "cli/console_view.hpp"
#include "texts/messages.hpp"

namespace pelscan::cli {

bool refuse_out_is_input(const std::string& file, const std::string& out, std::ostream& err) {
    std::error_code ignored;
    if (out.empty() || !std::filesystem::equivalent(file, out, ignored)) return false;
    err << console_lines(messages::file_message(messages::kCliOutIsInput, out)) << std::flush;
    return true;
}

}  // namespace pelscan::cli
