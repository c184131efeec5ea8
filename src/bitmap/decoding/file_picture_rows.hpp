#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "bitmap/decoding/alpha_mode.hpp"
#include "bitmap/decoding/picture_rows.hpp"
#include "bitmap/decoding/srgb_conversion.hpp"
#include "bitmap/files/byte_source.hpp"
#include "bitmap/files/file_access.hpp"

namespace pelscan {

// The picture of a file of plain rows, read from the file as it is shown: a
// row is read and decoded when first asked for and kept while the rows kept
// stay within a budget, so that looking at any part of a picture of any size
// holds a few MiB. Each row is the row decode_bmp gives. Before each read the
// file is asked whether it changed since it was opened; once it has, no row
// is given any more.
class FilePictureRows final : public PictureRows {
  public:
    static constexpr std::int64_t kKeptBytes = std::int64_t{64} << 20;

    // Null unless the file's pixels are plain rows wholly inside it (see StoredRowReader).
    static std::shared_ptr<FilePictureRows> open(std::shared_ptr<const ReadOnlyFile> file);

    // The same picture drawn another way: through the file's colour space
    // (when it declares one to convert by, see colour_managed()), then with
    // its alpha taken as `mode` says, as picture_with_alpha takes it.
    std::shared_ptr<FilePictureRows> drawn_as(AlphaMode mode, bool colour_managed) const;
    // Whether the file declares a colour space the picture converts from.
    bool colour_managed_available() const { return conversion_ != nullptr; }

    const DecodedImage& picture() const override { return picture_; }
    bool indexed() const override { return indexed_; }
    PictureRow row(std::int64_t y) override;
    bool file_changed() const override { return changed_; }
    // The bytes the kept rows take.
    std::int64_t kept_bytes() const { return kept_bytes_; }

  private:
    FilePictureRows(std::shared_ptr<const ReadOnlyFile> file,
                    std::shared_ptr<const SrgbConversion> conversion, AlphaMode mode, bool managed);
    void keep(std::int64_t y, const DecodedRow& decoded);

    std::shared_ptr<const ReadOnlyFile> file_;
    std::shared_ptr<const SrgbConversion> conversion_;  // null: nothing to convert by
    bool managed_ = false;                              // rows converted through conversion_
    FileSource source_;
    StoredRowReader reader_;
    DecodedImage picture_;  // the report and palette, no planes
    bool indexed_ = false;
    AlphaRewriter rewriter_;
    bool changed_ = false;

    struct Kept {
        std::vector<std::uint8_t> pixels;  // indices or RGBA
        std::list<std::int64_t>::iterator use;
    };
    std::unordered_map<std::int64_t, Kept> kept_;
    std::list<std::int64_t> uses_;  // most recently used first
    std::int64_t kept_bytes_ = 0;
};

}  // namespace pelscan
