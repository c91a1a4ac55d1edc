#pragma once
// An observable value. Every subscription first gets the current value, then every write, in
// the order of writes (a write equal to the value before is delivered too). Subscribers are
// called in the order they subscribed, synchronously, on the writer's thread; a Property is used
// from one thread (the main queue for views and view models). A subscription may outlive the
// property: it then receives nothing more. `bind` makes the property follow a signal for as long
// as the property lives (or until the next bind).

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Platform/Reactive/Signal.hpp"

namespace platform {

template <typename T>
class Property {
public:
    Property() : state_(std::make_shared<State>()) {}
    explicit Property(T initial) : state_(std::make_shared<State>()) { state_->value = std::move(initial); }
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;

    const T& value() const { return state_->value; }
    operator const T&() const { return state_->value; }  // NOLINT: reads like the value

    void set(T value) {
        state_->value = std::move(value);
        // Observers may write again or unsubscribe while being told; each gets this write's value.
        T current = state_->value;
        auto observers = state_->observers;
        for (const auto& [identifier, observer] : observers) observer->send(current);
    }
    Property& operator=(T value) {
        set(std::move(value));
        return *this;
    }

    // The current value, then every write.
    Signal<T> signal() const {
        std::weak_ptr<State> weakState = state_;
        return Signal<T>([weakState](const std::shared_ptr<SignalObserver<T>>& observer) {
            auto state = weakState.lock();
            if (!state) {
                observer->complete();
                return Subscription();
            }
            std::uint64_t identifier = state->nextIdentifier++;
            state->observers.emplace_back(identifier, observer);
            observer->send(state->value);
            return Subscription([weakState, identifier] {
                auto strong = weakState.lock();
                if (!strong) return;
                auto& list = strong->observers;
                for (auto it = list.begin(); it != list.end(); ++it) {
                    if (it->first == identifier) {
                        list.erase(it);
                        break;
                    }
                }
            });
        });
    }

    Subscription observe(std::function<void(const T&)> next) const { return signal().subscribe(std::move(next)); }

    // Follows `source` from now on: every value it sends is written here.
    void bind(const Signal<T>& source) {
        std::weak_ptr<State> weakState = state_;
        Property* self = this;
        binding_ = source.subscribe([weakState, self](const T& value) {
            if (weakState.lock()) self->set(value);
        });
    }
    void unbind() { binding_.dispose(); }

    std::size_t observerCount() const { return state_->observers.size(); }

private:
    struct State {
        T value{};
        std::uint64_t nextIdentifier = 1;
        std::vector<std::pair<std::uint64_t, std::shared_ptr<SignalObserver<T>>>> observers;
    };

    std::shared_ptr<State> state_;
    // Declared last so that it ends first, while the state is still there.
    Subscription binding_;
};

}  // namespace platform
