#pragma once
// A display link: calls its target once per display frame (60 per second, divided by the frame
// interval) on the main run loop's clock, with the frame's timestamp. Like the platform's, a
// running link is kept alive by the run loop until it is invalidated; its callback should hold its
// target weakly. Main thread only.

#include <functional>
#include <memory>

#include "Platform/Dispatch/Timer.hpp"

namespace platform::ui {

class DisplayLink : public std::enable_shared_from_this<DisplayLink> {
public:
    static constexpr double kFramesPerSecond = 60;

    static std::shared_ptr<DisplayLink> make(std::function<void(DisplayLink&)> callback);
    ~DisplayLink();

    // Starts calling back (the first call one frame from now).
    void addToRunLoop();
    void invalidate();
    bool isValid() const { return valid_; }
    bool isPaused() const { return paused_; }
    void setPaused(bool paused);
    int frameInterval() const { return frameInterval_; }
    // Frames between calls (1 or more); takes effect at once.
    void setFrameInterval(int interval);
    // Run loop time of the last frame, and the time between frames.
    double timestamp() const { return timestamp_; }
    double duration() const { return 1.0 / kFramesPerSecond; }

private:
    explicit DisplayLink(std::function<void(DisplayLink&)> callback) : callback_(std::move(callback)) {}
    void arm();

    std::function<void(DisplayLink&)> callback_;
    std::shared_ptr<Timer> timer_;
    int frameInterval_ = 1;
    double timestamp_ = 0;
    bool valid_ = true;
    bool paused_ = false;
    bool added_ = false;
};

}  // namespace platform::ui
