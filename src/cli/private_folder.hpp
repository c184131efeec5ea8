#pragma once

#include <string>

namespace pelscan::cli {

// A fresh folder of this run's own under the system's temporary folder, the
// controller's working folder; removed with everything in it when the run ends.
class PrivateFolder {
  public:
    PrivateFolder();  // throws FileError
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    // Without a trailing separator.
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace pelscan::cli
