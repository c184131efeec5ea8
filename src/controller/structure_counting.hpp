#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "bitmap/decoding/file_picture_rows.hpp"
#include "bitmap/files/file_access.hpp"
#include "controller/structure_model.hpp"

namespace pelscan {

// What the structure window shows of a large file of plain rows before its
// pixels are counted: the fields, byte map and colour table from its
// headers, the findings too when its pixels can hold none, and the picture
// read from the file as it is shown. `counting` makes the rest.
StructureModel build_file_structure_model(std::shared_ptr<const ReadOnlyFile> file,
                                          std::shared_ptr<const FilePictureRows> picture,
                                          std::string file_name);

// The counts and findings of a large file's structure window, made by one
// pass over its pixels, on whatever thread runs it: the colour table's pixel
// counts (or the most used colours), the findings the pixels hold and the
// alpha group. Made once; a window that shows the model again takes the
// result.
class StructureCounting {
  public:
    StructureCounting(std::shared_ptr<const ReadOnlyFile> file, StructureModel first);

    // Runs the pass unless it has run. `progress` is told the share of the
    // rows done (0 to 1) now and then, and stops the pass by returning false.
    // The whole model, or null when stopped or when the file changed
    // (file_changed()).
    std::shared_ptr<const StructureModel> run(const std::function<bool(double)>& progress);
    // The whole model once a run has made it; null before.
    std::shared_ptr<const StructureModel> result() const;
    bool file_changed() const;

  private:
    std::shared_ptr<const ReadOnlyFile> file_;
    const StructureModel first_;
    mutable std::mutex mutex_;
    std::shared_ptr<const StructureModel> result_;
    bool changed_ = false;
};

}  // namespace pelscan
