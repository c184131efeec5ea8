#pragma once

#include <stdexcept>
#include <string>

namespace pelscan {

// The one error type for file trouble inside the core. Commands catch it at
// their boundary and show a message that names the file.
class FileError : public std::runtime_error {
  public:
    enum class Kind { read, write };

    FileError(Kind kind, std::string path, const std::string& detail)
        : std::runtime_error(detail), kind_(kind), path_(std::move(path)) {}

    Kind kind() const { return kind_; }
    const std::string& path() const { return path_; }

  private:
    Kind kind_;
    std::string path_;
};

}  // namespace pelscan
