#pragma once
// Process-wide state filled once, on first use: the first caller builds the value while any
// others wait; afterwards every caller reads it without a lock. A build that throws stores nothing,
// so the next call tries again. Tests may reset it to have it built afresh; values handed out
// before a reset stay alive (and unchanged) until the process ends, so references remain valid.

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

template <typename T>
class ResettableOnce {
public:
    template <typename Build>
    const T& get(Build&& build) {
        if (const T* value = value_.load(std::memory_order_acquire)) return *value;
        std::lock_guard lock(mutex_);
        if (const T* value = value_.load(std::memory_order_relaxed)) return *value;
        auto made = std::make_unique<const T>(build());
        const T* raw = made.get();
        built_.push_back(std::move(made));
        value_.store(raw, std::memory_order_release);
        return *raw;
    }

    void resetForTesting() {
        std::lock_guard lock(mutex_);
        value_.store(nullptr, std::memory_order_release);
    }

private:
    std::atomic<const T*> value_{nullptr};
    std::mutex mutex_;
    std::vector<std::unique_ptr<const T>> built_;
};

}  // namespace platform
