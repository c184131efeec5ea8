/*
 * Serves byte ranges either as a view straight into the caller's memory or, for an open file,
 * through a small cache of pages. FileBytes::read clips the range, then points into one page or
 * joins several into a shared buffer, and Pages::page finds or loads each page. Copies of a
 * FileBytes share one Pages, so a read through one copy can end the validity of a span obtained
 * from another.
 */
#include "bitmap/files/file_bytes.hpp"

#include <algorithm>
#include <cstring>
#include <list>

namespace pelscan {

struct FileBytes::Pages {
    std::shared_ptr<const ReadOnlyFile> file;
    // Page number and bytes, most recently read first.
    std::list<std::pair<std::int64_t, std::vector<std::uint8_t>>> kept;
    std::vector<std::uint8_t> joined;  // a read across pages
    // Once set it stays set, even if the file later regains its old size and time.
    bool changed = false;

    const std::vector<std::uint8_t>* page(std::int64_t number) {
        const auto found = std::find_if(kept.begin(), kept.end(),
                                        [number](const auto& p) { return p.first == number; });
        if (found != kept.end()) {
            // Moves the list node without copying its bytes, so the front is always the page used
            // last.
            kept.splice(kept.begin(), kept, found);
            return &kept.front().second;
        }
        // Pages already kept are answered above this check, so they stay readable after a change.
        if (changed || !file->unchanged()) {
            changed = true;
            return nullptr;
        }
        const auto size = static_cast<std::int64_t>(file->size());
        const std::int64_t start = number * kPage;
        // The last page is cut at the end of the file: with 150000 bytes, page 2 starts at 131072
        // and holds 18928.
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min(kPage, size - start)));
        bytes.resize(file->read_up_to(static_cast<std::uint64_t>(start), bytes));
        // Dropping the page unused for longest before adding one holds the cache to 64 pages, 4
        // MiB.
        if (kept.size() == kPagesKept) kept.pop_back();
        kept.emplace_front(number, std::move(bytes));
        return &kept.front().second;
    }
};

FileBytes::FileBytes(std::shared_ptr<const ReadOnlyFile> file) : pages_(std::make_shared<Pages>()) {
    pages_->file = std::move(file);
}

std::int64_t FileBytes::size() const {
    if (pages_) return static_cast<std::int64_t>(pages_->file->size());
    return static_cast<std::int64_t>(in_memory_.size());
}

bool FileBytes::file_changed() const {
    return pages_ && pages_->changed;
}

std::span<const std::uint8_t> FileBytes::read(std::int64_t offset, std::int64_t length) const {
    const std::int64_t size = this->size();
    if (offset < 0 || offset >= size || length <= 0) return {};
    // Comparing with what is left after offset avoids adding offset and length, which could
    // overflow.
    const std::int64_t n = std::min(length, size - offset);
    if (!pages_) {
        return in_memory_.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(n));
    }
    // Offset 65530 with 10 bytes spans pages 0 and 1, giving 6 bytes and 4. The - 1 keeps a read
    // that ends exactly at 65536 inside page 0.
    const std::int64_t first = offset / kPage;
    const std::int64_t last = (offset + n - 1) / kPage;
    if (first == last) {
        const std::vector<std::uint8_t>* page = pages_->page(first);
        if (page == nullptr) return {};
        const std::int64_t from = offset - first * kPage;
        const std::int64_t there =
            std::clamp<std::int64_t>(static_cast<std::int64_t>(page->size()) - from, 0, n);
        return {page->data() + from, static_cast<std::size_t>(there)};
    }
    // A read across pages (a long selection) is put together from them.
    std::vector<std::uint8_t>& joined = pages_->joined;
    joined.clear();
    for (std::int64_t number = first; number <= last; ++number) {
        const std::vector<std::uint8_t>* page = pages_->page(number);
        if (page == nullptr) break;
        const std::int64_t page_start = number * kPage;
        const std::int64_t from = std::max(offset, page_start) - page_start;
        const std::int64_t to = std::min<std::int64_t>(offset + n - page_start,
                                                       static_cast<std::int64_t>(page->size()));
        if (to <= from) break;
        joined.insert(joined.end(), page->begin() + from, page->begin() + to);
        if (to < static_cast<std::int64_t>(page->size()) && number < last) break;
    }
    return joined;
}

}  // namespace pelscan
