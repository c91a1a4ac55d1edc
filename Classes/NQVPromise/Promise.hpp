#pragma once
// The typed face of the untyped promise core: service calls return Promise<T> so that callers
// see what they get. A Promise<T> is a cheap handle on a shared NQVPromise; the value inside is
// a std::any holding a T (empty stands for none and reads as T{}). PromiseProvider<T> is the
// producer's side. Steps of `then` return a U, a Promise<U>, or an Outcome<U> (value, error or
// promise); the derived promise is a Promise<U>.

#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "Classes/NQVPromise/NQVPromiseProvider.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace nqv {

// The value of a promise that delivers none.
using None = std::monostate;

template <typename T>
class Promise;

// What a typed step may return: a value, an error (rejects) or a promise (followed).
template <typename T>
class Outcome {
public:
    Outcome(T value) : result_(std::move(value)) {}
    Outcome(platform::ErrorPtr error) : result_(std::any(std::move(error))) {}
    Outcome(Promise<T> promise);
    std::any release() && { return std::move(result_); }

private:
    std::any result_;
};

namespace detail {

template <typename T>
T valueFromAny(const std::any& value) {
    if (!value.has_value()) return T{};
    if (auto typed = std::any_cast<T>(&value)) return *typed;
    if constexpr (std::is_same_v<T, std::any>) {
        return value;
    } else {
        platform::logFormat(platform::LogLevel::Error, "Promise value of type {} read as another type",
                            value.type().name());
        return T{};
    }
}

template <typename R>
struct StepResult {
    using Value = R;
    static std::any toAny(R&& result) { return std::any(std::move(result)); }
};
template <typename U>
struct StepResult<Promise<U>> {
    using Value = U;
    static std::any toAny(Promise<U>&& result) { return std::any(result.core()); }
};
template <typename U>
struct StepResult<Outcome<U>> {
    using Value = U;
    static std::any toAny(Outcome<U>&& result) { return std::move(result).release(); }
};
template <>
struct StepResult<void> {
    using Value = None;
};

}  // namespace detail

template <typename T>
class Promise {
public:
    using Value = T;
    using Cancelable = NQVPromiseCancelablePtr;

    Promise() = default;
    explicit Promise(NQVPromisePtr core) : core_(std::move(core)) {}

    static Promise fulfilled(T value) { return Promise(NQVPromiseProvider::fulfilledPromise(std::any(std::move(value)))); }
    static Promise rejected(platform::ErrorPtr error) {
        return Promise(NQVPromiseProvider::rejectedPromise(std::move(error)));
    }

    const NQVPromisePtr& core() const { return core_; }
    explicit operator bool() const { return core_ != nullptr; }
    void cancel() const { core_->cancel(); }
    std::int64_t promiseState() const { return core_->promiseState(); }

    Cancelable done(std::function<void(const T&)> done, std::function<void(const T&)> observer,
                    NQVPromise::FailBlock fail, NQVPromise::FinallyBlock finally, platform::DispatchQueuePtr queue) const {
        return core_->done(wrap(std::move(done)), wrap(std::move(observer)), std::move(fail), std::move(finally),
                           std::move(queue));
    }
    Cancelable done(std::function<void(const T&)> d, platform::DispatchQueuePtr q = nqv_getCurrentQueue()) const {
        return done(std::move(d), {}, {}, {}, std::move(q));
    }
    Cancelable done(std::function<void(const T&)> d, NQVPromise::FailBlock f,
                    platform::DispatchQueuePtr q = nqv_getCurrentQueue()) const {
        return done(std::move(d), {}, std::move(f), {}, std::move(q));
    }
    Cancelable done(std::function<void(const T&)> d, NQVPromise::FinallyBlock fin) const {
        return done(std::move(d), {}, {}, std::move(fin), nqv_getCurrentQueue());
    }
    Cancelable observe(std::function<void(const T&)> o, NQVPromise::FailBlock f = {}) const {
        return done({}, std::move(o), std::move(f), {}, nqv_getCurrentQueue());
    }
    Cancelable fail(NQVPromise::FailBlock f, platform::DispatchQueuePtr q = nqv_getCurrentQueue()) const {
        return core_->fail(std::move(f), std::move(q));
    }
    Cancelable finally(NQVPromise::FinallyBlock fin, platform::DispatchQueuePtr q = nqv_getCurrentQueue()) const {
        return core_->finally(std::move(fin), std::move(q));
    }

    // step: T -> U | Promise<U> | Outcome<U> | void.
    template <typename Step>
    auto then(Step step, platform::DispatchQueuePtr queue = nqv_getCurrentQueue()) const {
        using R = std::invoke_result_t<Step, const T&>;
        using U = typename detail::StepResult<R>::Value;
        return Promise<U>(core_->then(typedStep(std::move(step)), std::move(queue)));
    }

    // failStep: ErrorPtr -> same result kind as step (a recovery value, an error or a promise).
    template <typename Step, typename FailStep>
    auto then(Step step, FailStep failStep, platform::DispatchQueuePtr queue = nqv_getCurrentQueue()) const {
        using R = std::invoke_result_t<Step, const T&>;
        using U = typename detail::StepResult<R>::Value;
        using FR = std::invoke_result_t<FailStep, const platform::ErrorPtr&>;
        NQVPromise::FailStepBlock untypedFail = [failStep = std::move(failStep)](const platform::ErrorPtr& error) -> std::any {
            if constexpr (std::is_void_v<FR>) {
                failStep(error);
                return {};
            } else {
                return detail::StepResult<FR>::toAny(failStep(error));
            }
        };
        return Promise<U>(core_->then(typedStep(std::move(step)), std::move(untypedFail), std::move(queue)));
    }

    // Erases the type (for code that joins promises of different kinds).
    Promise<std::any> untyped() const { return Promise<std::any>(core_); }

private:
    static NQVPromise::DoneBlock wrap(std::function<void(const T&)> callback) {
        if (!callback) return {};
        return [callback = std::move(callback)](const std::any& value) { callback(detail::valueFromAny<T>(value)); };
    }

    template <typename Step>
    static NQVPromise::StepBlock typedStep(Step step) {
        using R = std::invoke_result_t<Step, const T&>;
        return [step = std::move(step)](const std::any& value) -> std::any {
            if constexpr (std::is_void_v<R>) {
                step(detail::valueFromAny<T>(value));
                return {};
            } else {
                return detail::StepResult<R>::toAny(step(detail::valueFromAny<T>(value)));
            }
        };
    }

    NQVPromisePtr core_;
};

template <typename T>
Outcome<T>::Outcome(Promise<T> promise) : result_(std::any(promise.core())) {}

template <typename T>
class PromiseProvider : public Promise<T> {
public:
    PromiseProvider() : Promise<T>(NQVPromiseProvider::make()) {}

    void fulfill(T value) const { provider()->fulfillWith(std::any(std::move(value))); }
    void fulfill() const requires std::is_same_v<T, None> { provider()->fulfill(); }
    void reject(platform::ErrorPtr error) const { provider()->rejectWith(std::move(error)); }
    void when(const Promise<T>& other) const { provider()->when(other.core()); }
    void cancelled(NQVPromiseCancelable::Work work) const { provider()->cancelled(std::move(work)); }
    bool canceled() const { return provider()->canceled(); }
    Promise<T> promise() const { return Promise<T>(this->core()); }

private:
    NQVPromiseProvider* provider() const { return static_cast<NQVPromiseProvider*>(this->core().get()); }
};

// Joins typed promises: the values in input order (T{} for a member fulfilled with none).
template <typename T>
Promise<std::vector<T>> join(const std::vector<Promise<T>>& promises) {
    std::vector<NQVPromisePtr> cores;
    cores.reserve(promises.size());
    for (const auto& promise : promises) cores.push_back(promise.core());
    return Promise<std::vector<std::any>>(NQVPromise::join(cores)).then([](const std::vector<std::any>& values) {
        std::vector<T> typed;
        typed.reserve(values.size());
        for (const auto& value : values) typed.push_back(detail::valueFromAny<T>(value));
        return typed;
    }, platform::DispatchQueue::global());
}

}  // namespace nqv
