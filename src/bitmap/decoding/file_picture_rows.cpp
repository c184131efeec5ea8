/*
 * Serves the rows of a picture from its file on demand, through a cache that drops the least
 * recently used rows first. A request missing from the cache checks the file, has the reader
 * decode the row and passes it to keep(), which converts colours, rewrites alpha and stores the
 * result. Views made by drawn_as() share the file and the conversion but have a cache of their
 * own. The map, the use list and the byte count describe the same rows and must change together.
 */
#include "bitmap/decoding/file_picture_rows.hpp"

namespace pelscan {

namespace {

// Rows are read where the view is, one at a time: each read reads what it asks for.
constexpr std::int64_t kRowWindow = 1;

}  // namespace

std::shared_ptr<FilePictureRows> FilePictureRows::open(std::shared_ptr<const ReadOnlyFile> file) {
    std::shared_ptr<FilePictureRows> rows(
        new FilePictureRows(std::move(file), nullptr, AlphaMode::automatic, false));
    if (!rows->reader_.readable()) return nullptr;
    FileSource source(rows->file_);
    // Found only now because it depends on the layout the constructor has read; this first view
    // itself stays unconverted.
    rows->conversion_ = srgb_conversion_for(source, rows->picture_.layout);
    return rows;
}

// The initialisers lean on the order of the members in the class: managed_ tests conversion_,
// reader_ is built on source_, and rewriter_ takes its values from the reader's report.
FilePictureRows::FilePictureRows(std::shared_ptr<const ReadOnlyFile> file,
                                 std::shared_ptr<const SrgbConversion> conversion, AlphaMode mode,
                                 bool managed)
    : file_(std::move(file)),
      conversion_(std::move(conversion)),
      managed_(managed && conversion_ != nullptr),
      source_(file_, kRowWindow),
      reader_(source_),
      rewriter_(mode, reader_.report().alpha, reader_.report().layout.bit_count) {
    static_cast<DecodeReport&>(picture_) = reader_.report();
    picture_.palette = reader_.palette();
    indexed_ = picture_.decoded && pixel_form_traits(picture_.form).indexed;
    // A colour-managed indexed picture is its table converted.
    if (managed_ && indexed_) {
        // Each palette word is treated as one four-byte pixel. Converting the table once lets
        // keep() store indices untouched.
        conversion_->convert(reinterpret_cast<std::uint8_t*>(picture_.palette.data()),
                             static_cast<std::int64_t>(picture_.palette.size()));
    }
}

std::shared_ptr<FilePictureRows> FilePictureRows::drawn_as(AlphaMode mode,
                                                           bool colour_managed) const {
    return std::shared_ptr<FilePictureRows>(
        new FilePictureRows(file_, conversion_, mode, colour_managed));
}

void FilePictureRows::keep(std::int64_t y, const DecodedRow& decoded) {
    std::vector<std::uint8_t> pixels;
    if (indexed_) {
        pixels.assign(decoded.indices.begin(), decoded.indices.end());
    } else {
        pixels.assign(decoded.rgba.begin(), decoded.rgba.end());
        if (managed_) {
            // Colours are converted before alpha is rewritten. The count is in pixels, so 400
            // bytes are 100.
            conversion_->convert(pixels.data(), static_cast<std::int64_t>(pixels.size() / 4));
        }
        if (rewriter_.changes_pictures()) {
            const std::vector<std::uint8_t> defined(pixels.size() / 4, 1);
            const bool stored = pixel_form_traits(picture_.form).masked();
            rewriter_.rewrite(pixels, defined,
                              stored ? decoded.stored : std::span<const std::uint8_t>{});
        }
    }
    // Rows go, least recently used first, to make room.
    const auto size = static_cast<std::int64_t>(pixels.size());
    // The test for an empty list lets a row larger than the whole budget be kept alone. With rows
    // of 16000 bytes, 4194 fit in 64 MiB, and the next one pushes out the oldest.
    while (!uses_.empty() && kept_bytes_ + size > kKeptBytes) {
        const auto old = kept_.find(uses_.back());
        kept_bytes_ -= static_cast<std::int64_t>(old->second.pixels.size());
        kept_.erase(old);
        uses_.pop_back();
    }
    // Comes before the emplace, which stores the iterator to this new front entry.
    uses_.push_front(y);
    kept_bytes_ += size;
    kept_.emplace(y, Kept{std::move(pixels), uses_.begin()});
}

PictureRow FilePictureRows::row(std::int64_t y) {
    PictureRow row;
    if (changed_ || !picture_.decoded || y < 0 || y >= picture_.height) return row;
    auto found = kept_.find(y);
    if (found == kept_.end()) {
        // Asked only when a row has to be read. Once the file has changed, the cache is dropped
        // and changed_ stays set, so later calls return an empty row at once.
        if (!file_->unchanged()) {
            changed_ = true;
            kept_.clear();
            uses_.clear();
            kept_bytes_ = 0;
            return row;
        }
        reader_.read_row(y, [&](const DecodedRow& decoded) { keep(y, decoded); });
        found = kept_.find(y);
        // The reader may not have delivered the row; the result is then empty and nothing is
        // cached.
        if (found == kept_.end()) return row;
    } else if (found->second.use != uses_.begin()) {
        // Splicing moves the list node without invalidating the iterator stored with the row.
        uses_.splice(uses_.begin(), uses_, found->second.use);
    }
    const std::vector<std::uint8_t>& pixels = found->second.pixels;
    if (indexed_) {
        row.indices = pixels;
    } else {
        row.rgba = pixels;
    }
    return row;
}

}  // namespace pelscan
