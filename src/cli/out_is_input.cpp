#include "cli/out_is_input.hpp"

#include "bitmap/files/file_access.hpp"
#include "cli/console_view.hpp"
#include "texts/messages.hpp"

namespace pelscan::cli {

bool refuse_out_is_input(const std::string& file, const std::string& out, std::ostream& err) {
    if (out.empty() || !same_file(file, out)) return false;
    err << console_lines(messages::file_message(messages::kCliOutIsInput, out)) << std::flush;
    return true;
}

}  // namespace pelscan::cli
