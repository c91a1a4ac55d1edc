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

// One consumer callback with its delivery queue. Invoking it only posts a delivery task, which
// skips the callback if the registration was withdrawn by the time it runs. The handle is held
// weakly: a handle nobody holds can no longer be cancelled, so its callbacks simply run.
struct NQVPromise::Wrapper {
    enum class Kind { Value, Error, Finally };
    Kind kind;
    DoneBlock valueCallback;
    FailBlock errorCallback;
    FinallyBlock finallyCallback;
    DispatchQueuePtr queue;
    std::weak_ptr<NQVPromiseCancelable> handle;

    bool withdrawn() const {
        auto h = handle.lock();
        return h && h->canceled();
    }

    void invokeWithValue(const std::any& value, const WrapperPtr& self) const {
        queue->async([self, value] {
            if (!self->withdrawn()) self->valueCallback(value);
        });
    }
    void invokeWithError(const ErrorPtr& error, const WrapperPtr& self) const {
        queue->async([self, error] {
            if (!self->withdrawn()) self->errorCallback(error);
        });
    }
    void invokeFinally(const WrapperPtr& self) const {
        queue->async([self] {
            if (!self->withdrawn()) self->finallyCallback();
        });
    }
};

NQVPromise::NQVPromise() : queue_(platform::DispatchQueue::makeSerial()) {}

NQVPromise::~NQVPromise() = default;

std::shared_ptr<NQVPromise> NQVPromise::self() {
    return std::static_pointer_cast<NQVPromise>(shared_from_this());
}

NQVPromiseCancelablePtr NQVPromise::done(DoneBlock done, DoneBlock observer, FailBlock fail, FinallyBlock finally,
                                         DispatchQueuePtr queue) {
    platform::requireParameter(queue != nullptr, "queue");
    auto handle = std::make_shared<NQVPromiseCancelable>();
    auto wrap = [&](Wrapper::Kind kind) {
        auto wrapper = std::make_shared<Wrapper>();
        wrapper->kind = kind;
        wrapper->queue = queue;
        wrapper->handle = handle;
        return wrapper;
    };
    WrapperPtr doneWrapper, observerWrapper, failWrapper, finallyWrapper;
    if (done) (doneWrapper = wrap(Wrapper::Kind::Value))->valueCallback = std::move(done);
    if (observer) (observerWrapper = wrap(Wrapper::Kind::Value))->valueCallback = std::move(observer);
    if (fail) (failWrapper = wrap(Wrapper::Kind::Error))->errorCallback = std::move(fail);
    if (finally) (finallyWrapper = wrap(Wrapper::Kind::Finally))->finallyCallback = std::move(finally);

    // The withdrawal work keeps this promise alive for as long as the consumer keeps the handle.
    handle->cancelled([promise = self(), doneWrapper, observerWrapper, failWrapper, finallyWrapper] {
        promise->queue_->async([promise, doneWrapper, observerWrapper, failWrapper, finallyWrapper] {
            promise->withdraw(doneWrapper, observerWrapper, failWrapper, finallyWrapper);
        });
    });
    queue_->async([promise = self(), doneWrapper, observerWrapper, failWrapper, finallyWrapper] {
        promise->registerWrappers(doneWrapper, observerWrapper, failWrapper, finallyWrapper);
    });
    return handle;
}

void NQVPromise::registerWrappers(WrapperPtr done, WrapperPtr observer, WrapperPtr fail, WrapperPtr finally) {
    switch (state_.load(std::memory_order_relaxed)) {
        case Pending:
            if (done) doneBlocks_.push_back(std::move(done));
            if (observer) observerBlocks_.push_back(std::move(observer));
            if (fail) failBlocks_.push_back(std::move(fail));
            if (finally) finallyBlocks_.push_back(std::move(finally));
            break;
        case Fulfilled:
            if (done) done->invokeWithValue(value_, done);
            if (observer) observer->invokeWithValue(value_, observer);
            if (finally) finally->invokeFinally(finally);
            break;
        case Rejected:
            if (fail) fail->invokeWithError(error_, fail);
            if (finally) finally->invokeFinally(finally);
            break;
    }
}

void NQVPromise::withdraw(const WrapperPtr& done, const WrapperPtr& observer, const WrapperPtr& fail,
                          const WrapperPtr& finally) {
    auto remove = [](std::vector<WrapperPtr>& list, const WrapperPtr& wrapper) {
        if (!wrapper) return;
        auto found = std::find(list.begin(), list.end(), wrapper);
        if (found != list.end()) list.erase(found);
    };
    remove(doneBlocks_, done);
    remove(observerBlocks_, observer);
    remove(failBlocks_, fail);
    remove(finallyBlocks_, finally);
    // Only done and finally consumers wait for the outcome; without them the work is not needed.
    if (doneBlocks_.empty() && finallyBlocks_.empty()) cancel();
}

void NQVPromise::submitFulfil(std::any value) {
    queue_->async([promise = self(), value = std::move(value)]() mutable {
        if (promise->state_.load(std::memory_order_relaxed) != Pending) return;
        promise->value_ = std::move(value);
        promise->state_.store(Fulfilled, std::memory_order_release);
        promise->failBlocks_.clear();
        promise->dropCancellationWork();
        auto done = std::move(promise->doneBlocks_);
        for (auto& wrapper : done) wrapper->invokeWithValue(promise->value_, wrapper);
        auto observers = std::move(promise->observerBlocks_);
        for (auto& wrapper : observers) wrapper->invokeWithValue(promise->value_, wrapper);
        auto finally = std::move(promise->finallyBlocks_);
        for (auto& wrapper : finally) wrapper->invokeFinally(wrapper);
    });
}

void NQVPromise::submitReject(ErrorPtr error) {
    queue_->async([promise = self(), error = std::move(error)]() mutable {
        if (promise->state_.load(std::memory_order_relaxed) != Pending) return;
        promise->error_ = std::move(error);
        promise->state_.store(Rejected, std::memory_order_release);
        promise->doneBlocks_.clear();
        promise->observerBlocks_.clear();
        promise->dropCancellationWork();
        auto fail = std::move(promise->failBlocks_);
        for (auto& wrapper : fail) wrapper->invokeWithError(promise->error_, wrapper);
        auto finally = std::move(promise->finallyBlocks_);
        for (auto& wrapper : finally) wrapper->invokeFinally(wrapper);
    });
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
    // Results and counter are touched only by member callbacks, all on the joined promise's queue.
    struct JoinState {
        std::vector<std::any> results;
        size_t fulfilled = 0;
        std::mutex handlesMutex;
        std::vector<NQVPromiseCancelablePtr> handles;
    };
    auto state = std::make_shared<JoinState>();
    state->results.resize(promises.size());
    auto queue = joined->queue();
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
    return NQVPromiseProviderPtr(new NQVPromiseProvider());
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
    submitFulfil(std::move(value));
}

void NQVPromiseProvider::reject() { rejectWith(platform::makeError(kNQVPromiseNullRejectionErrorDomain, 0)); }

void NQVPromiseProvider::rejectWith(ErrorPtr error) { submitReject(std::move(error)); }

void NQVPromiseProvider::settleWithResult(std::any result, const DispatchQueuePtr& queue) {
    if (auto other = promiseInAny(result)) {
        when(other, queue);
    } else if (auto error = std::any_cast<ErrorPtr>(&result); error && *error) {
        rejectWith(*error);
    } else {
        submitFulfil(std::move(result));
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
