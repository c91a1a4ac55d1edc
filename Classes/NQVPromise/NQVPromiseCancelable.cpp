#include "Classes/NQVPromise/NQVPromiseCancelable.hpp"

namespace nqv {

void NQVPromiseCancelable::cancelled(Work work) {
    Work previous;
    {
        std::lock_guard lock(workMutex_);
        previous = std::exchange(onCancel_, std::move(work));
    }
    // `previous` is destroyed outside the lock: it may own objects whose destruction re-enters.
}

NQVPromiseCancelable::Work NQVPromiseCancelable::onCancel() const {
    std::lock_guard lock(workMutex_);
    return onCancel_;
}

void NQVPromiseCancelable::dropCancellationWork() {
    Work dropped;
    std::lock_guard lock(workMutex_);
    dropped = std::move(onCancel_);
    onCancel_ = nullptr;
}

NQVPromiseCancelable::Work NQVPromiseCancelable::takeCancellationWork() {
    std::lock_guard lock(workMutex_);
    return std::exchange(onCancel_, nullptr);
}

NQVPromiseCancelable::Work NQVPromiseCancelable::exchangeCancellationWork(Work work) {
    std::lock_guard lock(workMutex_);
    return std::exchange(onCancel_, std::move(work));
}

void NQVPromiseCancelable::cancel() {
    // Keep ourselves alive while the work runs: it may drop the last outside reference.
    auto keepAlive = weak_from_this().lock();
    Work work;
    {
        // Taking the work and raising the flag together means work installed concurrently is
        // either taken here or finds the flag raised (see NQVPromiseProvider::when).
        std::lock_guard lock(workMutex_);
        work = std::exchange(onCancel_, nullptr);
        markCanceled();
    }
    onCanceled();
    if (work) work();
}

void NQVPromiseCancelable::onCanceled() {
    markCanceled();
    dropCancellationWork();
}

}  // namespace nqv
