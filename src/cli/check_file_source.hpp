#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelscan::cli {

// Where check finds its files: the FILE operands, then the names of a list
// (--files-from, "-" for standard input), then each folder walked for BMP
// files (-r). Names are handed out one at a time, so that a list of any
// length costs the same memory.
struct CheckFileSources {
    std::vector<std::string> files;
    std::string files_from;  // empty: none
    bool null_separated = false;
    std::vector<std::string> folders;
};

class CheckFileSource {
  public:
    // Throws FileError when the list cannot be opened.
    explicit CheckFileSource(const CheckFileSources& sources, std::istream& standard_input);

    std::optional<std::string> next();

    // Whether every name is known from the start (only FILE operands).
    bool count_known() const { return sources_.files_from.empty() && sources_.folders.empty(); }

  private:
    std::optional<std::string> next_listed();
    std::optional<std::string> next_walked();
    void enter_folder(const std::filesystem::path& folder);

    // One folder being walked: its entries in name order and how far the walk is.
    struct Level {
        std::vector<std::filesystem::directory_entry> entries;
        std::size_t at = 0;
    };

    CheckFileSources sources_;
    std::size_t next_file_ = 0;
    std::unique_ptr<std::ifstream> list_file_;
    std::istream* list_ = nullptr;
    std::size_t next_folder_ = 0;
    std::vector<Level> walk_;
};

// Whether a walked file is a BMP file by its name (.bmp in any case).
bool has_bmp_extension(const std::filesystem::path& path);

}  // namespace pelscan::cli
