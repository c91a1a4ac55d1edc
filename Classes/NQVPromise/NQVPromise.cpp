#include "Classes/NQVPromise/NQVPromise.hpp"

#include <algorithm>

#include "Categories/NSError+NQV.hpp"
#include "Classes/NQVPromise/NQVPromiseProvider.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace nqv {

using platform::DispatchQueuePtr;
using platform::ErrorPtr;

platform::DispatchQueuePtr nqv_getCurrentQueue() { return platform::DispatchQueue::current(); }

// One registration: the consumer's callbacks (any of them empty) and their delivery queue.
// Delivering a callback only posts a task, which skips the callback if the registration was
// withdrawn by the time it runs. The handle is held weakly: a handle nobody holds can no longer
// be cancelled, so its callbacks simply run.
struct NQVPromise::Registration {
    DoneBlock done;
    DoneBlock observer;
    FailBlock fail;
    FinallyBlock finally;
    DispatchQueuePtr queue;
    std::weak_ptr<NQVPromiseCancelable> handle;

    bool withdrawn() const {
        auto h = handle.lock();
        return h && h->canceled();
    }

    static void deliverDone(const RegistrationPtr& self, const std::any& value) {
        self->queue->async([self, value] {
            if (!self->withdrawn()) self->done(value);
        });
    }
    static void deliverObserver(const RegistrationPtr& self, const std::any& value) {
        self->queue->async([self, value] {
            if (!self->withdrawn()) self->observer(value);
        });
    }
    static void deliverFail(const RegistrationPtr& self, const ErrorPtr& error) {
        self->queue->async([self, error] {
            if (!self->withdrawn()) self->fail(error);
        });
    }
    static void deliverFinally(const RegistrationPtr& self) {
        self->queue->async([self] {
            if (!self->withdrawn()) self->finally();
        });
    }
};

NQVPromise::NQVPromise() = default;

NQVPromise::~NQVPromise() = default;

std::shared_ptr<NQVPromise> NQVPromise::self() {
    return std::static_pointer_cast<NQVPromise>(shared_from_this());
}

NQVPromiseCancelablePtr NQVPromise::done(DoneBlock done, DoneBlock observer, FailBlock fail, FinallyBlock finally,
                                         DispatchQueuePtr queue) {
    platform::requireParameter(queue != nullptr, "queue");
    auto handle = std::make_shared<NQVPromiseCancelable>();
    auto registration = std::make_shared<Registration>(Registration{
        std::move(done), std::move(observer), std::move(fail), std::move(finally), std::move(queue), handle});
    // The withdrawal work keeps this promise alive for as long as the consumer keeps the handle.
    handle->cancelled([promise = self(), registration] { promise->withdraw(registration); });
    add(registration);
    return handle;
}

void NQVPromise::add(const RegistrationPtr& registration) {
    // Delivery tasks are posted under the lock so that a settlement's tasks always precede those
    // of registrations that come after it. Posting runs no consumer code.
    std::lock_guard lock(mutex_);
    switch (state_.load(std::memory_order_relaxed)) {
        case Pending:
            registrations_.push_back(registration);
            break;
        case Fulfilled:
            if (registration->done) Registration::deliverDone(registration, value_);
            if (registration->observer) Registration::deliverObserver(registration, value_);
            if (registration->finally) Registration::deliverFinally(registration);
            break;
        case Rejected:
            if (registration->fail) Registration::deliverFail(registration, error_);
            if (registration->finally) Registration::deliverFinally(registration);
            break;
    }
}

void NQVPromise::withdraw(const RegistrationPtr& registration) {
    bool waitedFor;
    {
        std::lock_guard lock(mutex_);
        auto found = std::find(registrations_.begin(), registrations_.end(), registration);
        if (found != registrations_.end()) registrations_.erase(found);
        waitedFor = std::any_of(registrations_.begin(), registrations_.end(),
                                [](const RegistrationPtr& each) { return each->done || each->finally; });
    }
    // Only done and finally consumers wait for the outcome; without them the work is not needed.
    // Outside the lock: cancelling runs the producer's work.
    if (!waitedFor) cancel();
}

void NQVPromise::settleFulfilled(std::any value) {
    // Taken out under the lock, destroyed after it: they may own anything.
    std::vector<RegistrationPtr> registrations;
    Work dropped;
    std::lock_guard lock(mutex_);
    if (state_.load(std::memory_order_relaxed) != Pending) return;
    value_ = std::move(value);
    state_.store(Fulfilled, std::memory_order_release);
    dropped = takeCancellationWork();
    registrations = std::move(registrations_);
    for (auto& registration : registrations) {
        if (registration->done) Registration::deliverDone(registration, value_);
    }
    for (auto& registration : registrations) {
        if (registration->observer) Registration::deliverObserver(registration, value_);
    }
    for (auto& registration : registrations) {
        if (registration->finally) Registration::deliverFinally(registration);
    }
}

void NQVPromise::settleRejected(ErrorPtr error) {
    std::vector<RegistrationPtr> registrations;
    Work dropped;
    std::lock_guard lock(mutex_);
    if (state_.load(std::memory_order_relaxed) != Pending) return;
    error_ = std::move(error);
    state_.store(Rejected, std::memory_order_release);
    dropped = takeCancellationWork();
    registrations = std::move(registrations_);
    for (auto& registration : registrations) {
        if (registration->fail) Registration::deliverFail(registration, error_);
    }
    for (auto& registration : registrations) {
        if (registration->finally) Registration::deliverFinally(registration);
    }
}

// Short forms.
NQVPromiseCancelablePtr NQVPromise::done(DoneBlock d) { return done(std::move(d), {}, {}, {}, nqv_getCurrentQueue()); }
NQVPromiseCancelablePtr NQVPromise::observe(DoneBlock o) { return done({}, std::move(o), {}, {}, nqv_getCurrentQueue()); }
NQVPromiseCancelablePtr NQVPromise::observe(DoneBlock o, FailBlock f) {
    return done({}, std::move(o), std::move(f), {}, nqv_getCurrentQueue());
}
NQVPromiseCancelablePtr NQVPromise::done(DoneBlock d, DispatchQueuePtr q) { return done(std::move(d), {}, {}, {}, std::move(q)); }
NQVPromiseCancelablePtr NQVPromise::done(DoneBlock d, FailBlock f) {
    return done(std::move(d), {}, std::move(f), {}, nqv_getCurrentQueue());
}
NQVPromiseCancelablePtr NQVPromise::done(DoneBlock d, FailBlock f, DispatchQueuePtr q) {
    return done(std::move(d), {}, std::move(f), {}, std::move(q));
}
NQVPromiseCancelablePtr NQVPromise::done(DoneBlock d, FinallyBlock fin) {
    return done(std::move(d), {}, {}, std::move(fin), nqv_getCurrentQueue());
}
NQVPromiseCancelablePtr NQVPromise::fail(FailBlock f) { return done({}, {}, std::move(f), {}, nqv_getCurrentQueue()); }
NQVPromiseCancelablePtr NQVPromise::fail(FailBlock f, DispatchQueuePtr q) { return done({}, {}, std::move(f), {}, std::move(q)); }
NQVPromiseCancelablePtr NQVPromise::finally(FinallyBlock fin) {
    return done({}, {}, {}, std::move(fin), nqv_getCurrentQueue());
}
NQVPromiseCancelablePtr NQVPromise::finally(FinallyBlock fin, DispatchQueuePtr q) {
    return done({}, {}, {}, std::move(fin), std::move(q));
}

namespace {

// The handle of a registration, known once the registering call returns; read by cancellation
// work that may run on another thread.
class HandleSlot {
public:
    void set(NQVPromiseCancelablePtr handle) {
        std::lock_guard lock(mutex_);
        handle_ = std::move(handle);
    }
    NQVPromiseCancelablePtr get() const {
        std::lock_guard lock(mutex_);
        return handle_;
    }

private:
    mutable std::mutex mutex_;
    NQVPromiseCancelablePtr handle_;
};

// A step that throws rejects the derived promise instead of leaving it pending for ever.
template <typename Step, typename Argument>
std::any runStep(const Step& step, const Argument& argument) {
    try {
        return step(argument);
    } catch (const std::exception& error) {
        platform::logFormat(platform::LogLevel::Error, "Promise step threw: {}", error.what());
        return std::any(nqvExceptionWithReason(error.what()));
    }
}

}  // namespace

NQVPromiseProviderPtr NQVPromise::then(StepBlock step, FailStepBlock failStep, DispatchQueuePtr queue) {
    platform::requireParameter(queue != nullptr, "queue");
    auto derived = NQVPromiseProvider::make();
    auto slot = std::make_shared<HandleSlot>();
    derived->cancelled([queue, slot] {
        queue->async([slot] {
            if (auto handle = slot->get()) handle->cancel();
        });
    });
    auto handle = done(
        [derived, step = std::move(step), queue](const std::any& value) {
            derived->settleWithResult(runStep(step, value), queue);
        },
        {},
        [derived, failStep = std::move(failStep), queue](const ErrorPtr& error) {
            if (failStep) derived->settleWithResult(runStep(failStep, error), queue);
            else derived->rejectWith(error);
        },
        {}, queue);
    slot->set(std::move(handle));
    return derived;
}

NQVPromiseProviderPtr NQVPromise::then(StepBlock step, FailStepBlock failStep) {
    return then(std::move(step), std::move(failStep), nqv_getCurrentQueue());
}
NQVPromiseProviderPtr NQVPromise::then(StepBlock step, DispatchQueuePtr queue) {
    return then(std::move(step), {}, std::move(queue));
}
NQVPromiseProviderPtr NQVPromise::then(StepBlock step) { return then(std::move(step), {}, nqv_getCurrentQueue()); }

NQVPromiseProviderPtr NQVPromise::join(const std::vector<NQVPromisePtr>& promises) {
    auto joined = NQVPromiseProvider::make();
    if (promises.empty()) {
        joined->fulfillWith(std::vector<std::any>{});
        return joined;
    }
    // Results and counter are touched only by member callbacks, all on the join's own serial queue.
    struct JoinState {
        std::vector<std::any> results;
        size_t fulfilled = 0;
        std::mutex handlesMutex;
        std::vector<NQVPromiseCancelablePtr> handles;
    };
    auto state = std::make_shared<JoinState>();
    state->results.resize(promises.size());
    auto queue = platform::DispatchQueue::makeSerial();
    joined->cancelled([state, queue] {
        std::vector<NQVPromiseCancelablePtr> handles;
        {
            std::lock_guard lock(state->handlesMutex);
            handles = state->handles;
        }
        for (auto& handle : handles) queue->async([handle] { handle->cancel(); });
    });
    const size_t count = promises.size();
    // The joined promise's cancellation work owns the state until it settles; member callbacks
    // hold it weakly (the state holds their handles, so a strong hold would be a cycle). Each
    // member's list entry holds the joined promise until that member settles.
    std::weak_ptr<JoinState> weakState = state;
    for (size_t i = 0; i < count; ++i) {
        auto handle = promises[i]->done(
            [weakState, joined, i, count](const std::any& value) {
                auto state = weakState.lock();
                if (!state) return;  // already settled
                if (value.has_value()) state->results[i] = value;
                if (++state->fulfilled == count) joined->fulfillWith(state->results);
            },
            {}, [joined](const ErrorPtr& error) { joined->rejectWith(error); }, {}, queue);
        std::lock_guard lock(state->handlesMutex);
        state->handles.push_back(std::move(handle));
    }
    return joined;
}

// ---- provider ----------------------------------------------------------------------

NQVPromiseProviderPtr NQVPromiseProvider::make() {
    // One allocation for the promise and its count; the constructor stays protected.
    struct Made final : NQVPromiseProvider {};
    return std::make_shared<Made>();
}

NQVPromiseProviderPtr NQVPromiseProvider::fulfilledPromise(std::any value) {
    auto promise = make();
    promise->fulfillWith(std::move(value));
    return promise;
}

NQVPromiseProviderPtr NQVPromiseProvider::rejectedPromise(ErrorPtr error) {
    auto promise = make();
    promise->rejectWith(std::move(error));
    return promise;
}

NQVPromisePtr promiseInAny(const std::any& value) {
    if (auto promise = std::any_cast<NQVPromisePtr>(&value)) return *promise;
    if (auto provider = std::any_cast<NQVPromiseProviderPtr>(&value)) return *provider;
    return nullptr;
}

void NQVPromiseProvider::fulfillWith(std::any value) {
    if (auto other = promiseInAny(value)) {
        when(other);
        return;
    }
    settleFulfilled(std::move(value));
}

void NQVPromiseProvider::reject() { rejectWith(platform::makeError(kNQVPromiseNullRejectionErrorDomain, 0)); }

void NQVPromiseProvider::rejectWith(ErrorPtr error) { settleRejected(std::move(error)); }

void NQVPromiseProvider::settleWithResult(std::any result, const DispatchQueuePtr& queue) {
    if (auto other = promiseInAny(result)) {
        when(other, queue);
    } else if (auto error = std::any_cast<ErrorPtr>(&result); error && *error) {
        rejectWith(*error);
    } else {
        settleFulfilled(std::move(result));
    }
}

void NQVPromiseProvider::when(const NQVPromisePtr& other, DispatchQueuePtr queue) {
    auto self = std::static_pointer_cast<NQVPromiseProvider>(shared_from_this());
    auto handle = other->done([self](const std::any& value) { self->fulfillWith(value); }, {},
                              [self](const ErrorPtr& error) { self->rejectWith(error); }, {}, std::move(queue));
    auto slot = std::make_shared<HandleSlot>();
    slot->set(handle);
    cancelled([slot] {
        nqv_getCurrentQueue()->async([slot] {
            if (auto handle = slot->get()) handle->cancel();
        });
    });
    // Cancelled before the work above was installed: it will never run, so withdraw from the
    // followed promise here, or its producer (a request, say) would go on for nobody.
    if (canceled() && handle) handle->cancel();
}

void NQVPromiseProvider::when(const NQVPromisePtr& other) { when(other, nqv_getCurrentQueue()); }

void NQVPromiseProvider::onCanceled() {
    markCanceled();
    rejectWith(nqvErrorCanceled());
}

}  // namespace nqv
