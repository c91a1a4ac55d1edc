#pragma once
// A command: work started on demand, one execution at a time. The work is a signal made from
// the input; the execution lasts until that signal completes (or the command goes away).
// `executing` and `enabled` are observable. Used on one thread (the main queue).

#include <functional>
#include <memory>

#include "Platform/Reactive/Property.hpp"

namespace platform {

template <typename Input = Unit>
class Command {
public:
    using Work = std::function<Signal<Unit>(const Input&)>;

    explicit Command(Work work) : work_(std::move(work)), executing_(false), enabled_(true) {}
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    // Starts the work; false (nothing started) while disabled or already executing.
    bool execute(const Input& input = Input{}) {
        if (!enabled_.value() || executing_.value() || !work_) return false;
        executing_.set(true);
        auto finished = std::make_shared<bool>(false);
        auto alive = std::weak_ptr<bool>(alive_);
        Command* self = this;
        Subscription subscription = work_(input).subscribe([](const Unit&) {}, [finished, alive, self] {
            *finished = true;
            if (alive.lock()) self->executing_.set(false);
        });
        if (!*finished) execution_ = std::move(subscription);
        return true;
    }

    const Property<bool>& executing() const { return executing_; }
    const Property<bool>& enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_.set(enabled); }

private:
    Work work_;
    Property<bool> executing_;
    Property<bool> enabled_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    Subscription execution_;
};

}  // namespace platform
