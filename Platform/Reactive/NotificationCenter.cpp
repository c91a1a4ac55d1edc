/*
 * Keeps the observers in a mutex-guarded state shared through a pointer, so the removal handles
 * from addObserver and signal hold it only weakly and turn into no-ops once the centre is gone.
 * post copies the matching observers under the lock and calls them after releasing it.
 */
#include "Platform/Reactive/NotificationCenter.hpp"

namespace platform {

NotificationCenter& NotificationCenter::defaultCenter() {
    // A function-local static: built on the first call and shared by every caller after.
    static NotificationCenter center;
    return center;
}

NotificationCenter::NotificationCenter() : state_(std::make_shared<State>()) {}

void NotificationCenter::post(const std::string& name, nlohmann::json userInfo) {
    Notification notification{name, std::move(userInfo)};
    // Copies of the shared pointers keep an observer removed during delivery alive until this post
    // finishes.
    std::vector<std::shared_ptr<std::function<void(const Notification&)>>> targets;
    {
        std::lock_guard guard(state_->mutex);
        for (const auto& entry : state_->entries) {
            if (entry.name == name) targets.push_back(entry.observer);
        }
    }
    // Called outside the lock, so an observer may post, add or remove without deadlocking.
    for (const auto& target : targets) (*target)(notification);
}

Subscription NotificationCenter::addObserver(const std::string& name, std::function<void(const Notification&)> observer) {
    std::uint64_t identifier;
    {
        std::lock_guard guard(state_->mutex);
        // Identifiers start at 1 and only grow, so removal finds this entry even when the same
        // name is observed twice.
        identifier = state_->nextIdentifier++;
        state_->entries.push_back(
            {identifier, name, std::make_shared<std::function<void(const Notification&)>>(std::move(observer))});
    }
    std::weak_ptr<State> weakState = state_;
    return Subscription([weakState, identifier] {
        auto state = weakState.lock();
        if (!state) return;
        std::lock_guard guard(state->mutex);
        auto& entries = state->entries;
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->identifier == identifier) {
                entries.erase(it);
                break;
            }
        }
    });
}

Signal<Notification> NotificationCenter::signal(const std::string& name) {
    std::weak_ptr<State> weakState = state_;
    NotificationCenter* self = this;
    return Signal<Notification>([self, weakState, name](const std::shared_ptr<SignalObserver<Notification>>& observer) {
        // Once the state is gone, subscribing yields an empty handle and no completion.
        if (!weakState.lock()) return Subscription();
        return self->addObserver(name, [observer](const Notification& notification) { observer->send(notification); });
    });
}

}  // namespace platform
