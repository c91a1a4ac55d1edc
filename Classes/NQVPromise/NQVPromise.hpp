#pragma once
// A promise: pending, then fulfilled once with one value (a std::any, empty for none) or
// rejected once with one error (possibly none). Consumers register callbacks that are delivered
// as tasks on the queue they name (by default the queue they registered from); each registration
// returns a handle whose `cancel` withdraws it. When a withdrawal leaves a pending promise without
// done or finally callbacks, the promise cancels itself.
//
// State and callback lists are guarded by the promise's own lock, held only for a few list
// operations and for posting delivery tasks, never while consumer or producer code runs.
// Registering, settling and withdrawing take effect at once on the calling thread; every
// callback still runs as a task on its queue, never inside the call that registered it. Tasks of
// one settlement are posted in the stated order (done, observer, finally; or fail, finally)
// before any registration that comes after it posts its own. Any thread.

#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "Classes/NQVPromise/NQVPromiseCancelable.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/Error.hpp"

namespace nqv {

class NQVPromiseProvider;
using NQVPromiseProviderPtr = std::shared_ptr<NQVPromiseProvider>;

// The current queue of the calling code: the default delivery queue of short forms.
platform::DispatchQueuePtr nqv_getCurrentQueue();

class NQVPromise : public NQVPromiseCancelable {
public:
    using DoneBlock = std::function<void(const std::any&)>;
    using FailBlock = std::function<void(const platform::ErrorPtr&)>;
    using FinallyBlock = std::function<void()>;
    // A step returns a value, an ErrorPtr (rejects) or a promise (followed); empty for none.
    using StepBlock = std::function<std::any(const std::any&)>;
    using FailStepBlock = std::function<std::any(const platform::ErrorPtr&)>;

    enum State : std::int64_t { Pending = 0, Fulfilled = 1, Rejected = 2 };

    ~NQVPromise() override;

    // The registration primitive; any callback may be empty, the queue is required.
    NQVPromiseCancelablePtr done(DoneBlock done, DoneBlock observer, FailBlock fail, FinallyBlock finally,
                                 platform::DispatchQueuePtr queue);
    NQVPromiseCancelablePtr done(DoneBlock done);
    NQVPromiseCancelablePtr observe(DoneBlock observer);
    NQVPromiseCancelablePtr observe(DoneBlock observer, FailBlock fail);
    NQVPromiseCancelablePtr done(DoneBlock done, platform::DispatchQueuePtr queue);
    NQVPromiseCancelablePtr done(DoneBlock done, FailBlock fail);
    NQVPromiseCancelablePtr done(DoneBlock done, FailBlock fail, platform::DispatchQueuePtr queue);
    NQVPromiseCancelablePtr done(DoneBlock done, FinallyBlock finally);
    NQVPromiseCancelablePtr fail(FailBlock fail);
    NQVPromiseCancelablePtr fail(FailBlock fail, platform::DispatchQueuePtr queue);
    NQVPromiseCancelablePtr finally(FinallyBlock finally);
    NQVPromiseCancelablePtr finally(FinallyBlock finally, platform::DispatchQueuePtr queue);

    NQVPromiseProviderPtr then(StepBlock step, FailStepBlock failStep, platform::DispatchQueuePtr queue);
    NQVPromiseProviderPtr then(StepBlock step, FailStepBlock failStep);
    NQVPromiseProviderPtr then(StepBlock step, platform::DispatchQueuePtr queue);
    NQVPromiseProviderPtr then(StepBlock step);

    // One promise of the members' values in input order (empty std::any for a member fulfilled
    // with none), or rejected with the first member error. An empty list fulfils at once.
    static NQVPromiseProviderPtr join(const std::vector<std::shared_ptr<NQVPromise>>& promises);

    // Read from any thread.
    std::int64_t promiseState() const { return state_.load(std::memory_order_acquire); }

    // A settled promise is never cancelled: work installed after it settled (a follower's delivery
    // can win the race with its own set-up) is dropped at once instead of keeping what it holds.
    void cancelled(Work work) override;

protected:
    NQVPromise();

    struct Registration;
    using RegistrationPtr = std::shared_ptr<Registration>;

    // Settlement: only the first one changes the promise; later ones do nothing.
    void settleFulfilled(std::any value);
    void settleRejected(platform::ErrorPtr error);
    // Runs after the first settlement, outside the lock.
    virtual void didSettle() {}

private:
    struct Callbacks;
    class Handle;
    class Step;

    void add(const RegistrationPtr& registration);
    void withdraw(const Registration* registration);
    // Under mutex_: posts one kind of callback of a registration to its queue.
    void postLocked(const RegistrationPtr& registration, int kind);
    std::shared_ptr<NQVPromise> self();

    // Written under mutex_; read without it by promiseState().
    std::atomic<std::int64_t> state_{Pending};
    // Guards the list, the value and the error.
    std::mutex mutex_;
    // The pending registrations in registration order, linked through each registration (no
    // allocation per entry); each kind of callback is delivered in this order.
    RegistrationPtr firstRegistration_;
    Registration* lastRegistration_ = nullptr;
    // Set once by settlement, read-only afterwards: delivery tasks read them without the lock.
    std::any value_;
    platform::ErrorPtr error_;
};

using NQVPromisePtr = std::shared_ptr<NQVPromise>;

}  // namespace nqv
