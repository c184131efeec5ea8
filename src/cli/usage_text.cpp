/*
 * Builds the text for usage errors and for one subcommand's --help. The help of a subcommand is
 * cut out of the whole program's help: lines are picked by their indentation and leading name,
 * then option lines are added from a table. The layout of that help text is therefore an input
 * here, and changing its indents or its "Usage:" line changes what each subcommand prints.
 */
#include "cli/usage_text.hpp"

#include <algorithm>

#include "texts/cli_usage_texts.hpp"
#include "texts/messages.hpp"

namespace pelscan::cli {

std::string usage_error_text(std::string_view subcommand, std::string_view mistake) {
    const std::string program(messages::kCliName);
    std::string help = program;
    std::string text = program + ": ";
    if (!subcommand.empty()) {
        help += " " + std::string(subcommand);
        text += std::string(subcommand) + ": ";
    }
    return text + std::string(mistake) + "\nSee '" + help + " --help'.\n";
}

std::string in_quotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

namespace {

// The English half of the whole help: what follows its "Usage:" line.
std::string_view english_usage() {
    const std::string_view all = messages::kCliUsage;
    // The result still begins with the "Usage:" line itself, which subcommand_usage drops because
    // it starts no entry.
    const std::size_t start = all.find("\nUsage:\n");
    return start == std::string_view::npos ? all : all.substr(start + 1);
}

}  // namespace

std::string subcommand_usage(std::string_view subcommand, const std::vector<std::string>& options) {
    // A subcommand's entries start with "  pelscan-cli NAME"; the deeper
    // indented lines under an entry continue it.
    const std::string entry =
        "  " + std::string(messages::kCliName) + " " + std::string(subcommand);
    std::string text = "Usage:\n";
    bool in_entry = false;
    std::string_view rest = english_usage();
    while (!rest.empty()) {
        // A last line without a newline gives npos, so both the line's end and the step past it
        // are capped at what is left.
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        // Tested before the entry match, so a continuation line keeps in_entry as the entry above
        // it left it.
        if (line.starts_with("    ")) {
            if (in_entry) text.append(line).append("\n");
            continue;
        }
        // The name must end here or be followed by a space, otherwise a subcommand would also
        // collect entries of a longer name that begins with it.
        in_entry =
            line.starts_with(entry) && (line.size() == entry.size() || line[entry.size()] == ' ');
        if (in_entry) text.append(line).append("\n");
    }
    text += messages::kCliOptionsHeading;
    const auto& all = messages::kCliOptionHelp;
    for (const messages::CliOptionHelp& option : all) {
        // The lines follow the table's order, not the order of `options`.
        if (std::find(options.begin(), options.end(), option.name) == options.end()) continue;
        if (option.subcommand.empty()) {
            // A line for no particular subcommand gives way to one of the same name written for
            // this subcommand, so an option is not explained twice.
            const bool replaced = std::any_of(all.begin(), all.end(), [&](const auto& other) {
                return other.name == option.name && other.subcommand == subcommand;
            });
            if (!replaced) text += option.line;
        } else if (option.subcommand == subcommand) {
            text += option.line;
        }
    }
    return text;
}

}  // namespace pelscan::cli
