#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pelscan::cli {

// A usage error: one line naming the mistake (under the subcommand's name when
// there is one), one pointing to the help that applies.
std::string usage_error_text(std::string_view subcommand, std::string_view mistake);

// `text` in double quotes, as a usage error names what it was given.
std::string in_quotes(std::string_view text);

// The help of one subcommand: its lines of the whole help's English usage,
// then a line for each of `options` (their long names, as CLI11 gives them).
std::string subcommand_usage(std::string_view subcommand, const std::vector<std::string>& options);

}  // namespace pelscan::cli
