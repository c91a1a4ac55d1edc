#pragma once
// Streams of values. A Signal<T> is a recipe: each subscription runs its producer, which sends
// values (and at most one completion) to that subscriber until the subscription's handle is
// disposed. Operators make new recipes: map, filter, skip, distinctUntilChanged, throttle (on the
// main run loop's clock), combineLatest. `observe` delivers to an owner held weakly: values that
// arrive after the owner is gone are dropped. Values are delivered on the thread that sends
// them; throttled values on the main thread. A signal is used from one thread at a time.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Reactive/Subscription.hpp"

namespace platform {

// The value of signals that carry no value.
struct Unit {
    bool operator==(const Unit&) const = default;
};

// The receiving end of one subscription; sends nothing once disposed or completed.
template <typename T>
class SignalObserver {
public:
    SignalObserver(std::function<void(const T&)> next, std::function<void()> completed)
        : next_(std::move(next)), completed_(std::move(completed)) {}

    void send(const T& value) {
        if (active_ && next_) next_(value);
    }
    void complete() {
        if (!active_) return;
        active_ = false;
        auto completed = std::move(completed_);
        completed_ = nullptr;
        if (completed) completed();
    }
    void stop() {
        active_ = false;
        next_ = nullptr;
        completed_ = nullptr;
    }
    bool isActive() const { return active_; }

private:
    std::function<void(const T&)> next_;
    std::function<void()> completed_;
    bool active_ = true;
};

template <typename T>
class Signal {
public:
    using ObserverPointer = std::shared_ptr<SignalObserver<T>>;
    using Producer = std::function<Subscription(const ObserverPointer&)>;

    explicit Signal(Producer producer) : producer_(std::move(producer)) {}

    // A signal that sends one value and completes.
    static Signal just(T value) {
        return Signal([value = std::move(value)](const ObserverPointer& observer) {
            observer->send(value);
            observer->complete();
            return Subscription();
        });
    }
    // A signal that completes at once.
    static Signal empty() {
        return Signal([](const ObserverPointer& observer) {
            observer->complete();
            return Subscription();
        });
    }
    // A signal that never sends anything.
    static Signal never() {
        return Signal([](const ObserverPointer&) { return Subscription(); });
    }

    Subscription subscribe(std::function<void(const T&)> next, std::function<void()> completed = {}) const {
        auto observer = std::make_shared<SignalObserver<T>>(std::move(next), std::move(completed));
        auto inner = std::make_shared<Subscription>(producer_(observer));
        return Subscription([observer, inner] {
            observer->stop();
            inner->dispose();
        });
    }

    // Delivers to `owner`, held weakly; the subscription stays until its handle ends (keep the
    // handle in the owner so that it ends with it).
    template <typename Owner>
    Subscription observe(const std::shared_ptr<Owner>& owner, std::function<void(Owner&, const T&)> next) const {
        std::weak_ptr<Owner> weakOwner = owner;
        return subscribe([weakOwner, next = std::move(next)](const T& value) {
            if (auto strong = weakOwner.lock()) next(*strong, value);
        });
    }

    template <typename Function>
    auto map(Function transform) const -> Signal<std::decay_t<std::invoke_result_t<Function, const T&>>> {
        using U = std::decay_t<std::invoke_result_t<Function, const T&>>;
        Signal source = *this;
        return Signal<U>([source, transform](const std::shared_ptr<SignalObserver<U>>& observer) {
            return source.subscribe([observer, transform](const T& value) { observer->send(transform(value)); },
                                    [observer] { observer->complete(); });
        });
    }

    Signal filter(std::function<bool(const T&)> predicate) const {
        Signal source = *this;
        return Signal([source, predicate](const ObserverPointer& observer) {
            return source.subscribe(
                [observer, predicate](const T& value) {
                    if (predicate(value)) observer->send(value);
                },
                [observer] { observer->complete(); });
        });
    }

    // Drops the first `count` values of each subscription.
    Signal skip(std::size_t count) const {
        Signal source = *this;
        return Signal([source, count](const ObserverPointer& observer) {
            auto seen = std::make_shared<std::size_t>(0);
            return source.subscribe(
                [observer, seen, count](const T& value) {
                    if ((*seen)++ >= count) observer->send(value);
                },
                [observer] { observer->complete(); });
        });
    }

    // Drops values equal to the one sent just before.
    Signal distinctUntilChanged() const {
        Signal source = *this;
        return Signal([source](const ObserverPointer& observer) {
            auto last = std::make_shared<std::optional<T>>();
            return source.subscribe(
                [observer, last](const T& value) {
                    if (*last && **last == value) return;
                    *last = value;
                    observer->send(value);
                },
                [observer] { observer->complete(); });
        });
    }

    // Sends a value only once `seconds` of the main run loop's clock have passed without a newer
    // one; the newer value replaces the waiting one. A completion first sends the waiting value.
    Signal throttle(double seconds) const {
        Signal source = *this;
        return Signal([source, seconds](const ObserverPointer& observer) {
            struct State {
                std::optional<T> pending;
                RunLoop::TimerToken token = 0;
            };
            auto state = std::make_shared<State>();
            std::weak_ptr<State> weakState = state;
            auto flush = [observer, weakState] {
                auto strong = weakState.lock();
                if (!strong || !strong->pending) return;
                T value = std::move(*strong->pending);
                strong->pending.reset();
                strong->token = 0;
                observer->send(value);
            };
            auto inner = source.subscribe(
                [state, seconds, flush](const T& value) {
                    state->pending = value;
                    if (state->token) RunLoop::main().cancelScheduled(state->token);
                    state->token = RunLoop::main().schedule(seconds, flush);
                },
                [state, observer, flush] {
                    if (state->token) RunLoop::main().cancelScheduled(state->token);
                    flush();
                    observer->complete();
                });
            auto innerHandle = std::make_shared<Subscription>(std::move(inner));
            return Subscription([state, innerHandle] {
                if (state->token) RunLoop::main().cancelScheduled(state->token);
                state->pending.reset();
                innerHandle->dispose();
            });
        });
    }

    // Sends `value` first, then what this signal sends.
    Signal startWith(T value) const {
        Signal source = *this;
        return Signal([source, value](const ObserverPointer& observer) {
            observer->send(value);
            return source.subscribe([observer](const T& next) { observer->send(next); },
                                    [observer] { observer->complete(); });
        });
    }

private:
    Producer producer_;
};

namespace detail {
template <typename... Ts, std::size_t... Index>
bool allPresent(const std::tuple<std::optional<Ts>...>& values, std::index_sequence<Index...>) {
    return (std::get<Index>(values).has_value() && ...);
}
template <typename... Ts, std::size_t... Index>
std::tuple<Ts...> unwrap(const std::tuple<std::optional<Ts>...>& values, std::index_sequence<Index...>) {
    return std::tuple<Ts...>(*std::get<Index>(values)...);
}
}  // namespace detail

// Sends the latest value of every signal each time one of them sends, once all have sent;
// completes when all have completed.
template <typename... Ts>
Signal<std::tuple<Ts...>> combineLatest(const Signal<Ts>&... signals) {
    using Result = std::tuple<Ts...>;
    auto sources = std::make_tuple(signals...);
    return Signal<Result>([sources](const std::shared_ptr<SignalObserver<Result>>& observer) {
        struct State {
            std::tuple<std::optional<Ts>...> values;
            std::size_t completed = 0;
        };
        auto state = std::make_shared<State>();
        auto handles = std::make_shared<std::vector<Subscription>>();
        auto subscribeOne = [&](auto index, const auto& signal) {
            constexpr std::size_t position = decltype(index)::value;
            using Value = std::tuple_element_t<position, Result>;
            handles->push_back(signal.subscribe(
                [state, observer](const Value& value) {
                    std::get<position>(state->values) = value;
                    if (detail::allPresent(state->values, std::index_sequence_for<Ts...>{})) {
                        observer->send(detail::unwrap(state->values, std::index_sequence_for<Ts...>{}));
                    }
                },
                [state, observer] {
                    if (++state->completed == sizeof...(Ts)) observer->complete();
                }));
        };
        [&]<std::size_t... Index>(std::index_sequence<Index...>) {
            (subscribeOne(std::integral_constant<std::size_t, Index>{}, std::get<Index>(sources)), ...);
        }(std::index_sequence_for<Ts...>{});
        return Subscription([handles] {
            auto ending = std::move(*handles);
            handles->clear();
        });
    });
}

}  // namespace platform
