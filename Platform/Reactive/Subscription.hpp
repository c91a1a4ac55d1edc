#pragma once
// The handle of a subscription: it ends the subscription when it is disposed, reassigned or
// destroyed, so a subscription kept in a member ends with its owner. Move-only. A handle is used
// on the thread of the source it came from.

#include <functional>
#include <vector>

namespace platform {

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> dispose) : dispose_(std::move(dispose)) {}
    Subscription(Subscription&& other) noexcept : dispose_(std::move(other.dispose_)) { other.dispose_ = nullptr; }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            dispose();
            dispose_ = std::move(other.dispose_);
            other.dispose_ = nullptr;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { dispose(); }

    // Ends the subscription (once; later calls do nothing).
    void dispose() {
        auto dispose = std::move(dispose_);
        dispose_ = nullptr;
        if (dispose) dispose();
    }
    bool isActive() const { return static_cast<bool>(dispose_); }

private:
    std::function<void()> dispose_;
};

// Several subscriptions that end together.
class SubscriptionBag {
public:
    void add(Subscription subscription) { subscriptions_.push_back(std::move(subscription)); }
    SubscriptionBag& operator+=(Subscription subscription) {
        add(std::move(subscription));
        return *this;
    }
    void disposeAll() {
        auto ending = std::move(subscriptions_);
        subscriptions_.clear();
    }
    std::size_t size() const { return subscriptions_.size(); }

private:
    std::vector<Subscription> subscriptions_;
};

}  // namespace platform
