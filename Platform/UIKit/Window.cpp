/*
 * Keeps a process-wide list of live windows and a pointer to the key window, both updated as
 * windows are built, destroyed or made key. Layout requests are coalesced into one pass posted to
 * the main run loop.
 */
#include "Platform/UIKit/Window.hpp"

#include <algorithm>

#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/UIKit/Device.hpp"

namespace platform::ui {

namespace {
std::vector<Window*>& registry() {
    static std::vector<Window*> windows;
    return windows;
}
Window* keyWindowPointer = nullptr;
}  // namespace

Window::Window() : Window(Screen::main().bounds()) {}

Window::Window(const Rect& frame) : View(frame) {
    setHidden(true);
    registry().push_back(this);
}

// Clearing the key pointer keeps keyWindow from returning a destroyed window.
Window::~Window() {
    auto& windows = registry();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    if (keyWindowPointer == this) keyWindowPointer = nullptr;
}

void Window::makeKeyAndVisible() {
    setHidden(false);
    makeKeyWindow();
    setNeedsLayout();
}

void Window::makeKeyWindow() { keyWindowPointer = this; }

bool Window::isKeyWindow() const { return keyWindowPointer == this; }

Window* Window::keyWindow() { return keyWindowPointer; }

std::vector<Window*> Window::allWindows() { return registry(); }

void Window::scheduleLayoutPass() {
    if (layoutScheduled_) return;
    layoutScheduled_ = true;
    ViewLink target = link();
    // The closure holds a link rather than the pointer and does nothing when the link yields null.
    // The flag is cleared before layout, so a request made during the layout queues a new pass.
    RunLoop::main().post([target] {
        auto* window = static_cast<Window*>(target.get());
        if (!window) return;
        window->layoutScheduled_ = false;
        window->layoutIfNeeded();
    });
}

}  // namespace platform::ui
