#pragma once
// Named notifications broadcast inside the process. Observers are called synchronously, on the
// posting thread, in the order they were added; an observer added or removed while a
// notification is delivered takes effect from the next one. Observing returns a Subscription
// that removes the observer when it ends. Any thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Reactive/Signal.hpp"

namespace platform {

struct Notification {
    std::string name;
    nlohmann::json userInfo;
};

class NotificationCenter {
public:
    static NotificationCenter& defaultCenter();
    NotificationCenter();

    void post(const std::string& name, nlohmann::json userInfo = nullptr);
    Subscription addObserver(const std::string& name, std::function<void(const Notification&)> observer);
    // The notifications of that name posted from subscription on.
    Signal<Notification> signal(const std::string& name);

private:
    struct Entry {
        std::uint64_t identifier;
        std::string name;
        std::shared_ptr<std::function<void(const Notification&)>> observer;
    };
    struct State {
        std::mutex mutex;
        std::vector<Entry> entries;
        std::uint64_t nextIdentifier = 1;
    };
    std::shared_ptr<State> state_;
};

}  // namespace platform
