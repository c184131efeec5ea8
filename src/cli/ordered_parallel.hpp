#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace pelscan::cli {

// The inputs in flight between run_in_order's caller and its worker threads:
// a ring of `window` slots, filled in input order and emptied in the same order.
template <typename Input, typename Result>
class OrderedSlots {
  public:
    explicit OrderedSlots(std::size_t window) : slots_(window) {}

    // A worker thread's loop: runs work on each submitted input until close().
    // An exception from work is kept in the input's slot.
    template <typename Work>
    void serve(Work& work) {
        std::unique_lock lock(mutex_);
        while (true) {
            work_ready_.wait(lock, [&] { return taken_ < submitted_ || closing_; });
            if (taken_ >= submitted_) return;
            Slot& slot = slots_[taken_++ % slots_.size()];
            Input input = std::move(*slot.input);
            lock.unlock();
            std::optional<Result> result;
            std::exception_ptr failure;
            try {
                result.emplace(work(input));
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            slot.result = std::move(result);
            slot.failure = failure;
            slot.done = true;
            result_ready_.notify_one();
        }
    }

    // Wakes the workers and lets them end once nothing is left to take.
    void close() {
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
        }
        work_ready_.notify_all();
    }

    // The caller's loop: submits what next() gives while a slot is free and
    // hands the results to emit in input order, until both run out.
    template <typename Next, typename Emit>
    void feed_and_emit(Next& next, Emit& emit) {
        std::optional<Input> pending = next();
        std::unique_lock lock(mutex_);
        while (pending || emitted_ < submitted_) {
            if (pending && submitted_ - emitted_ < slots_.size()) {
                Slot& slot = slots_[submitted_++ % slots_.size()];
                slot = Slot{std::move(pending), std::nullopt, nullptr, false};
                work_ready_.notify_one();
                lock.unlock();
                pending = next();
                lock.lock();
                continue;
            }
            result_ready_.wait(lock, [&] { return slots_[emitted_ % slots_.size()].done; });
            Slot slot = std::move(slots_[emitted_++ % slots_.size()]);
            lock.unlock();
            if (slot.failure) std::rethrow_exception(slot.failure);
            emit(std::move(*slot.result));
            lock.lock();
        }
    }

  private:
    struct Slot {
        std::optional<Input> input;
        std::optional<Result> result;
        std::exception_ptr failure;
        bool done = false;
    };
    std::vector<Slot> slots_;
    std::mutex mutex_;
    std::condition_variable work_ready_;
    std::condition_variable result_ready_;
    std::size_t submitted_ = 0, taken_ = 0, emitted_ = 0;
    bool closing_ = false;
};

// Runs work(input) for each input on `jobs` threads and hands each result
// to emit in input order, on the calling thread. At most `window` inputs
// are in flight, so memory stays the same however many inputs there are.
// An exception from work is thrown again by emit's thread, in its place.
template <typename Input, typename Result, typename Next, typename Work, typename Emit>
void run_in_order(Next next, Work work, Emit emit, unsigned jobs, std::size_t window) {
    // One job needs no thread: handing each input over would cost more than small files take.
    if (jobs <= 1) {
        while (std::optional<Input> input = next()) emit(work(*input));
        return;
    }
    OrderedSlots<Input, Result> slots(window);
    std::vector<std::jthread> threads;
    for (unsigned i = 0; i < jobs; ++i) threads.emplace_back([&] { slots.serve(work); });
    // Wakes the workers and lets them end, however this function is left.
    struct Closer {
        OrderedSlots<Input, Result>& slots;
        ~Closer() { slots.close(); }
    } closer{slots};
    slots.feed_and_emit(next, emit);
}

}  // namespace pelscan::cli
