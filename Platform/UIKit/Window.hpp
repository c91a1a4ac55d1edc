#pragma once
// A window: the root of a view tree that is shown. It lays its tree out on the main run loop
// after something asked for layout (once per turn), keeps the first responder (weakly), and
// carries the stylesheet engine's style mode. Windows register themselves while they live;
// the key window is the one last made key. Main thread only.

#include <memory>
#include <vector>

#include "Platform/UIKit/StyleEngine.hpp"
#include "Platform/UIKit/View.hpp"

namespace platform::ui {

class Window : public View {
public:
    // A window of the main screen's size.
    Window();
    explicit Window(const Rect& frame);
    ~Window() override;

    std::string className() const override { return "Window"; }

    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;
    static Window* keyWindow();
    static std::vector<Window*> allWindows();

    StyleMode styleMode() const { return styleMode_; }
    void setStyleMode(StyleMode mode) { styleMode_ = mode; }

    View* firstResponder() const { return firstResponder_.get(); }

    // Lays the tree out on the next turn of the main run loop (at most one pass queued).
    void scheduleLayoutPass();

private:
    friend class View;
    ViewLink firstResponder_;
    StyleMode styleMode_ = StyleMode::None;
    bool layoutScheduled_ = false;
};

}  // namespace platform::ui
