#include "Platform/UIKit/DisplayLink.hpp"

#include <algorithm>

#include "Platform/Dispatch/RunLoop.hpp"

namespace platform::ui {

std::shared_ptr<DisplayLink> DisplayLink::make(std::function<void(DisplayLink&)> callback) {
    return std::shared_ptr<DisplayLink>(new DisplayLink(std::move(callback)));
}

DisplayLink::~DisplayLink() {
    if (timer_) timer_->invalidate();
}

void DisplayLink::addToRunLoop() {
    if (!valid_ || added_) return;
    added_ = true;
    arm();
}

void DisplayLink::arm() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    if (!valid_ || paused_ || !added_) return;
    // The run loop keeps a running link alive, as the platform's does, until invalidate().
    auto self = shared_from_this();
    timer_ = Timer::scheduled(frameInterval_ / kFramesPerSecond, Timer::Repeats::Yes, [self](Timer&) {
        if (!self->valid_ || self->paused_) return;
        self->timestamp_ = RunLoop::main().now();
        // A copy, so that the callback may invalidate the link while it runs.
        auto callback = self->callback_;
        if (callback) callback(*self);
    });
}

void DisplayLink::invalidate() {
    valid_ = false;
    if (timer_) timer_->invalidate();
    timer_.reset();
    callback_ = nullptr;
}

void DisplayLink::setPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    arm();
}

void DisplayLink::setFrameInterval(int interval) {
    frameInterval_ = std::max(1, interval);
    if (timer_) arm();
}

}  // namespace platform::ui
