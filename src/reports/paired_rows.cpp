#include "reports/paired_rows.hpp"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace pelscan {

namespace {

struct QueuedRow {
    std::int64_t y = 0;
    std::vector<std::uint8_t> rgba;
    std::vector<std::uint8_t> defined;
};

// Thrown inside a decoder thread when the reader has stopped listening.
struct Cancelled {};

// The rows one decoder thread hands over, a few at a time.
class RowQueue {
  public:
    static constexpr std::size_t kCapacity = 32;

    void start(const DecodeReport& report) {
        std::lock_guard lock(mutex_);
        report_ = report;
        started_ = true;
        changed_.notify_all();
    }
    void push(const DecodedRow& row) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return rows_.size() < kCapacity || cancelled_; });
        if (cancelled_) throw Cancelled{};
        QueuedRow queued;
        if (!spare_.empty()) {
            queued = std::move(spare_.back());
            spare_.pop_back();
        }
        queued.y = row.y;
        queued.rgba.assign(row.rgba.begin(), row.rgba.end());
        queued.defined.assign(row.defined.begin(), row.defined.end());
        rows_.push_back(std::move(queued));
        // Only a reader that found the queue empty waits for this row.
        if (rows_.size() == 1) changed_.notify_all();
    }
    void finish(const DecodeReport& report, std::exception_ptr error) {
        std::lock_guard lock(mutex_);
        if (!started_) report_ = report;
        final_ = report;
        error_ = std::move(error);
        done_ = true;
        changed_.notify_all();
    }
    void cancel() {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
        changed_.notify_all();
    }
    // What is known before the first row: whether there is a picture, its size.
    DecodeReport wait_start() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return started_ || done_; });
        return report_;
    }
    // The next row, or false when the decoder is done.
    bool pop(QueuedRow& row) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !rows_.empty() || done_; });
        if (rows_.empty()) return false;
        row = std::move(rows_.front());
        rows_.pop_front();
        // A decoder that found the queue full sleeps until half of it is
        // read: waking it for every row costs more than the rows.
        if (rows_.size() == kCapacity / 2) changed_.notify_all();
        return true;
    }
    void recycle(QueuedRow row) {
        std::lock_guard lock(mutex_);
        if (spare_.size() < kCapacity) spare_.push_back(std::move(row));
    }
    DecodeReport final_report() {
        std::lock_guard lock(mutex_);
        if (error_) std::rethrow_exception(error_);
        return final_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<QueuedRow> rows_;
    std::vector<QueuedRow> spare_;
    DecodeReport report_;
    DecodeReport final_;
    std::exception_ptr error_;
    bool started_ = false;
    bool done_ = false;
    bool cancelled_ = false;
};

void decode_into(ByteSource& source, RowQueue& queue) {
    DecodeReport report;
    std::exception_ptr error;
    try {
        report = decode_bmp_rows(
            source, [&](const DecodeReport& r) { queue.start(r); },
            [&](const DecodedRow& row) { queue.push(row); });
    } catch (const Cancelled&) {
    } catch (...) {
        error = std::current_exception();
    }
    queue.finish(report, error);
}

// Stops both decoders and waits for them, however the reading ends.
struct Decoders {
    RowQueue a, b;
    std::thread a_thread, b_thread;
    ~Decoders() {
        a.cancel();
        b.cancel();
        if (a_thread.joinable()) a_thread.join();
        if (b_thread.joinable()) b_thread.join();
    }
};

// Matches the rows of both sides by their y, holding the rows whose partner
// has not come yet.
class RowMatcher {
  public:
    RowMatcher(std::int64_t width, std::int64_t height,
               const std::function<void(const RowPair&)>& pair)
        : width_(static_cast<std::size_t>(width)), height_(height), pair_(pair) {}

    // A row from side a (`from_a`) or b; returns what can be reused.
    void take(QueuedRow row, bool from_a, RowQueue& queue, RowQueue& other_queue) {
        if (row.y >= height_) {
            queue.recycle(std::move(row));
            return;
        }
        auto& mine = from_a ? waiting_a_ : waiting_b_;
        auto& theirs = from_a ? waiting_b_ : waiting_a_;
        const auto partner = theirs.find(row.y);
        if (partner == theirs.end()) {
            mine.emplace(row.y, std::move(row));
            return;
        }
        QueuedRow other = std::move(partner->second);
        theirs.erase(partner);
        const QueuedRow& a = from_a ? row : other;
        const QueuedRow& b = from_a ? other : row;
        pair_({row.y, std::span(a.rgba).first(4 * width_), std::span(a.defined).first(width_),
               std::span(b.rgba).first(4 * width_), std::span(b.defined).first(width_)});
        queue.recycle(std::move(row));
        other_queue.recycle(std::move(other));
    }

  private:
    std::size_t width_;
    std::int64_t height_;
    const std::function<void(const RowPair&)>& pair_;
    std::map<std::int64_t, QueuedRow> waiting_a_, waiting_b_;
};

}  // namespace

PairedDecode decode_row_pairs(ByteSource& a, ByteSource& b,
                              const std::function<void(const RowPair&)>& pair) {
    Decoders decoders;
    decoders.a_thread = std::thread([&] { decode_into(a, decoders.a); });
    decoders.b_thread = std::thread([&] { decode_into(b, decoders.b); });
    PairedDecode result;
    const DecodeReport a_start = decoders.a.wait_start();
    const DecodeReport b_start = decoders.b.wait_start();
    if (a_start.decoded && b_start.decoded) {
        result.width = std::min(a_start.width, b_start.width);
        result.height = std::min(a_start.height, b_start.height);
    }
    RowMatcher matcher(result.width, result.height, pair);
    bool a_open = true, b_open = true;
    QueuedRow row;
    while (a_open || b_open) {
        if (a_open && (a_open = decoders.a.pop(row))) {
            matcher.take(std::move(row), true, decoders.a, decoders.b);
        }
        if (b_open && (b_open = decoders.b.pop(row))) {
            matcher.take(std::move(row), false, decoders.b, decoders.a);
        }
    }
    decoders.a_thread.join();
    decoders.b_thread.join();
    result.a = decoders.a.final_report();
    result.b = decoders.b.final_report();
    if (!result.a.decoded || !result.b.decoded) result.width = result.height = 0;
    return result;
}

}  // namespace pelscan
