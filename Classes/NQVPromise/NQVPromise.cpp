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

namespace {

enum CallbackKind { kDone = 1, kObserver = 2, kFail = 4, kFinally = 8 };

}  // namespace

// One entry of a promise's list: which kinds of callback it has, their delivery queue, and the
// callbacks behind a virtual call each. Delivering a callback only posts a task, which skips it
// if the registration was withdrawn by the time it runs.
struct NQVPromise::Registration {
    Registration(DispatchQueuePtr queue, int kinds) : queue(std::move(queue)), kinds(kinds) {}
    virtual ~Registration() = default;

    virtual bool withdrawn() const = 0;
    virtual void runDone(const std::any&) {}
    virtual void runObserver(const std::any&) {}
    virtual void runFail(const ErrorPtr&) {}
    virtual void runFinally() {}

    const DispatchQueuePtr queue;
    const int kinds;
    RegistrationPtr next;  // under the promise's lock
};

// The consumer's callbacks (any of them empty), withdrawn through their handle.
struct NQVPromise::Callbacks final : Registration {
    Callbacks(DoneBlock done, DoneBlock observer, FailBlock fail, FinallyBlock finally, DispatchQueuePtr queue)
        : Registration(std::move(queue),
                       (done ? kDone : 0) | (observer ? kObserver : 0) | (fail ? kFail : 0) | (finally ? kFinally : 0)),
          done(std::move(done)), observer(std::move(observer)), fail(std::move(fail)), finally(std::move(finally)) {}

    bool withdrawn() const override { return isWithdrawn.load(std::memory_order_acquire); }
    void runDone(const std::any& value) override { done(value); }
    void runObserver(const std::any& value) override { observer(value); }
    void runFail(const ErrorPtr& error) override { fail(error); }
    void runFinally() override { finally(); }

    DoneBlock done;
    DoneBlock observer;
    FailBlock fail;
    FinallyBlock finally;
    std::atomic<bool> isWithdrawn{false};
};

// The handle `done` returns. It keeps the promise alive for as long as the consumer keeps it, so
// that a cancellation still reaches the promise's producer; the registration does not hold it, so
// a handle nobody holds can no longer be cancelled and its callbacks simply run.
class NQVPromise::Handle final : public NQVPromiseCancelable {
public:
    Handle(std::shared_ptr<NQVPromise> promise, std::shared_ptr<Callbacks> registration)
        : promise_(std::move(promise)), registration_(std::move(registration)) {}

protected:
    void onCanceled() override {
        NQVPromiseCancelable::onCanceled();
        if (withdrawn_.exchange(true, std::memory_order_acq_rel)) return;
        // Let go of both once withdrawn: whoever keeps the handle (a follower's cancellation
        // work, say) would otherwise keep the callbacks and what they hold.
        auto promise = std::move(promise_);
        auto registration = std::move(registration_);
        registration->isWithdrawn.store(true, std::memory_order_release);
        promise->withdraw(registration.get());
    }

private:
    std::atomic<bool> withdrawn_{false};
    // Touched only by the first cancellation.
    std::shared_ptr<NQVPromise> promise_;
    std::shared_ptr<Callbacks> registration_;
};

namespace {

// A step that throws rejects the derived promise instead of leaving it pending for ever.
template <typename StepFunction, typename Argument>
std::any runStep(const StepFunction& step, const Argument& argument) {
    try {
        return step(argument);
    } catch (const std::exception& error) {
        platform::logFormat(platform::LogLevel::Error, "Promise step threw: {}", error.what());
        return std::any(nqvExceptionWithReason(error.what()));
    }
}

}  // namespace

// The promise `then` makes, which is also its own registration on the promise it follows: one
// object per step. Until the step runs it holds the followed promise, so that cancelling it
// withdraws the step there (on the step's queue), which cancels that promise if nothing else
// waits for it.
class NQVPromise::Step final : public NQVPromiseProvider, public NQVPromise::Registration {
public:
    Step(StepBlock step, FailStepBlock failStep, DispatchQueuePtr queue)
        : NQVPromise::Registration(std::move(queue), kDone | kFail), step_(std::move(step)), failStep_(std::move(failStep)) {}

    void follow(std::shared_ptr<NQVPromise> source) {
        source_ = std::move(source);
        linked_.store(true, std::memory_order_release);
    }

    bool withdrawn() const override { return canceled(); }
    void runDone(const std::any& value) override {
        detach();
        settleWithResult(runStep(step_, value), queue);
    }
    void runFail(const ErrorPtr& error) override {
        detach();
        if (failStep_) settleWithResult(runStep(failStep_, error), queue);
        else rejectWith(error);
    }

protected:
    // Settled by someone other than the step: the followed promise is no longer needed either.
    void didSettle() override {
        if (linked_.load(std::memory_order_acquire)) detach();
    }

    void onCanceled() override {
        // Taken first: the rejection below settles this promise, which lets the source go.
        auto source = detach();
        NQVPromiseProvider::onCanceled();
        if (!source) return;
        auto self = std::static_pointer_cast<Step>(shared_from_this());
        queue->async([source = std::move(source), self = std::move(self)] { source->withdraw(self.get()); });
    }

private:
    std::shared_ptr<NQVPromise> detach() {
        std::lock_guard lock(sourceMutex_);
        linked_.store(false, std::memory_order_relaxed);
        return std::move(source_);
    }

    StepBlock step_;
    FailStepBlock failStep_;
    std::mutex sourceMutex_;
    std::shared_ptr<NQVPromise> source_;  // under sourceMutex_
    std::atomic<bool> linked_{false};     // written under sourceMutex_
};

NQVPromise::NQVPromise() = default;

NQVPromise::~NQVPromise() {
    // Unlinked one by one: a long list must not be destroyed recursively.
    while (firstRegistration_) firstRegistration_ = std::move(firstRegistration_->next);
}

std::shared_ptr<NQVPromise> NQVPromise::self() {
    return std::static_pointer_cast<NQVPromise>(shared_from_this());
}

NQVPromiseCancelablePtr NQVPromise::done(DoneBlock done, DoneBlock observer, FailBlock fail, FinallyBlock finally,
                                         DispatchQueuePtr queue) {
    platform::requireParameter(queue != nullptr, "queue");
    auto registration = std::make_shared<Callbacks>(std::move(done), std::move(observer), std::move(fail),
                                                    std::move(finally), std::move(queue));
    auto handle = std::make_shared<Handle>(self(), registration);
    add(registration);
    return handle;
}

void NQVPromise::postLocked(const RegistrationPtr& registration, int kind) {
    // The task holds the promise rather than a copy of its value, which is read-only by now.
    registration->queue->async([registration, promise = self(), kind] {
        if (registration->withdrawn()) return;
        switch (kind) {
            case kDone: registration->runDone(promise->value_); break;
            case kObserver: registration->runObserver(promise->value_); break;
            case kFail: registration->runFail(promise->error_); break;
            default: registration->runFinally(); break;
        }
    });
}

void NQVPromise::add(const RegistrationPtr& registration) {
    // Delivery tasks are posted under the lock so that a settlement's tasks always precede those
    // of registrations that come after it. Posting runs no consumer code.
    std::lock_guard lock(mutex_);
    switch (state_.load(std::memory_order_relaxed)) {
        case Pending:
            if (lastRegistration_) lastRegistration_->next = registration;
            else firstRegistration_ = registration;
            lastRegistration_ = registration.get();
            break;
        case Fulfilled:
            for (int kind : {kDone, kObserver, kFinally}) {
                if (registration->kinds & kind) postLocked(registration, kind);
            }
            break;
        case Rejected:
            for (int kind : {kFail, kFinally}) {
                if (registration->kinds & kind) postLocked(registration, kind);
            }
            break;
    }
}

void NQVPromise::withdraw(const Registration* registration) {
    RegistrationPtr removed;  // destroyed after the lock: it may own anything
    bool waitedFor = false;
    {
        std::lock_guard lock(mutex_);
        Registration* previous = nullptr;
        for (Registration* each = firstRegistration_.get(); each; previous = each, each = each->next.get()) {
            if (each != registration) continue;
            RegistrationPtr& link = previous ? previous->next : firstRegistration_;
            removed = std::move(link);
            link = std::move(removed->next);
            if (lastRegistration_ == registration) lastRegistration_ = previous;
            break;
        }
        for (Registration* each = firstRegistration_.get(); each && !waitedFor; each = each->next.get()) {
            waitedFor = (each->kinds & (kDone | kFinally)) != 0;
        }
    }
    // Only done and finally consumers wait for the outcome; without them the work is not needed.
    // Outside the lock: cancelling runs the producer's work.
    if (!waitedFor) cancel();
}

void NQVPromise::cancelled(Work work) {
    Work unused;
    {
        std::lock_guard lock(mutex_);
        if (state_.load(std::memory_order_relaxed) == Pending) {
            unused = exchangeCancellationWork(std::move(work));
        } else {
            unused = std::move(work);
        }
    }
}

void NQVPromise::settleFulfilled(std::any value) {
    // Taken out under the lock, destroyed after it: they may own anything.
    RegistrationPtr registrations;
    Work dropped;
    {
        std::lock_guard lock(mutex_);
        if (state_.load(std::memory_order_relaxed) != Pending) return;
        value_ = std::move(value);
        state_.store(Fulfilled, std::memory_order_release);
        dropped = takeCancellationWork();
        registrations = std::move(firstRegistration_);
        lastRegistration_ = nullptr;
        for (int kind : {kDone, kObserver, kFinally}) {
            for (auto* each = &registrations; *each; each = &(*each)->next) {
                if ((*each)->kinds & kind) postLocked(*each, kind);
            }
        }
    }
    while (registrations) registrations = std::move(registrations->next);
    didSettle();
}

void NQVPromise::settleRejected(ErrorPtr error) {
    RegistrationPtr registrations;
    Work dropped;
    {
        std::lock_guard lock(mutex_);
        if (state_.load(std::memory_order_relaxed) != Pending) return;
        error_ = std::move(error);
        state_.store(Rejected, std::memory_order_release);
        dropped = takeCancellationWork();
        registrations = std::move(firstRegistration_);
        lastRegistration_ = nullptr;
        for (int kind : {kFail, kFinally}) {
            for (auto* each = &registrations; *each; each = &(*each)->next) {
                if ((*each)->kinds & kind) postLocked(*each, kind);
            }
        }
    }
    while (registrations) registrations = std::move(registrations->next);
    didSettle();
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

}  // namespace

NQVPromiseProviderPtr NQVPromise::then(StepBlock step, FailStepBlock failStep, DispatchQueuePtr queue) {
    platform::requireParameter(queue != nullptr, "queue");
    auto derived = std::make_shared<Step>(std::move(step), std::move(failStep), std::move(queue));
    derived->follow(self());
    add(derived);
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
