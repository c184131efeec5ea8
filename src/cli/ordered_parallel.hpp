#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace pelscan::cli {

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
    struct Slot {
        std::optional<Input> input;
        std::optional<Result> result;
        std::exception_ptr failure;
        bool done = false;
    };
    std::vector<Slot> slots(window);
    std::mutex mutex;
    std::condition_variable work_ready;
    std::condition_variable result_ready;
    std::size_t submitted = 0, taken = 0, emitted = 0;
    bool closing = false;

    auto worker = [&] {
        std::unique_lock lock(mutex);
        while (true) {
            work_ready.wait(lock, [&] { return taken < submitted || closing; });
            if (taken >= submitted) return;
            Slot& slot = slots[taken++ % window];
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
            result_ready.notify_one();
        }
    };
    std::vector<std::jthread> threads;
    for (unsigned i = 0; i < jobs; ++i) threads.emplace_back(worker);
    // Wakes the workers and lets them end, however this function is left.
    struct Closer {
        std::mutex& mutex;
        bool& closing;
        std::condition_variable& work_ready;
        ~Closer() {
            {
                std::lock_guard lock(mutex);
                closing = true;
            }
            work_ready.notify_all();
        }
    } closer{mutex, closing, work_ready};

    std::optional<Input> pending = next();
    std::unique_lock lock(mutex);
    while (pending || emitted < submitted) {
        if (pending && submitted - emitted < window) {
            Slot& slot = slots[submitted++ % window];
            slot = Slot{std::move(pending), std::nullopt, nullptr, false};
            work_ready.notify_one();
            lock.unlock();
            pending = next();
            lock.lock();
            continue;
        }
        result_ready.wait(lock, [&] { return slots[emitted % window].done; });
        Slot slot = std::move(slots[emitted++ % window]);
        lock.unlock();
        if (slot.failure) std::rethrow_exception(slot.failure);
        emit(std::move(*slot.result));
        lock.lock();
    }
}

}  // namespace pelscan::cli
