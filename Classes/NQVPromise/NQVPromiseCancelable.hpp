#pragma once
// The registration handle of a promise and the base of every promise: `cancel` withdraws what
// the handle stands for. The cancelled flag is atomic (delivery tasks on other queues read it);
// the cancellation-work slot is guarded by a small lock, since producers install it, cancellers
// take it and settlement clears it from different threads. Any thread.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace nqv {

class NQVPromiseCancelable : public std::enable_shared_from_this<NQVPromiseCancelable> {
public:
    using Work = std::function<void()>;

    NQVPromiseCancelable() = default;
    virtual ~NQVPromiseCancelable() = default;
    NQVPromiseCancelable(const NQVPromiseCancelable&) = delete;
    NQVPromiseCancelable& operator=(const NQVPromiseCancelable&) = delete;

    // Installs the cancellation work, replacing any earlier work. Not run if already cancelled.
    virtual void cancelled(Work work);
    // Takes the installed work, runs onCanceled, then runs the work taken on this thread.
    void cancel();

    bool canceled() const { return canceled_.load(std::memory_order_acquire); }
    Work onCancel() const;

protected:
    // Base behaviour: marks the object cancelled and drops the installed work.
    virtual void onCanceled();
    void markCanceled() { canceled_.store(true, std::memory_order_release); }
    void dropCancellationWork();
    // Takes the installed work out of its slot, leaving none; the caller destroys it.
    Work takeCancellationWork();
    // Installs the work and hands back the one it replaces; the caller destroys that.
    Work exchangeCancellationWork(Work work);

private:
    std::atomic<bool> canceled_{false};
    mutable std::mutex workMutex_;
    Work onCancel_;
};

using NQVPromiseCancelablePtr = std::shared_ptr<NQVPromiseCancelable>;

}  // namespace nqv
