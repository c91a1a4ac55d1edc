#pragma once
// What the viewer sees, as text: reads a window's visible tree into the navigation title and the
// visible texts in reading order (top to bottom, left to right), numbering each element a finger
// can tap; an alert on screen comes first with its buttons numbered. Acts on the numbered elements
// through the same touch path a finger takes.
//
// Elements are read by `refresh()` and stay valid until the tree changes; refresh after every
// action. Main thread only.

#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/Geometry.hpp"
#include "Platform/UIKit/View.hpp"
#include "Platform/UIKit/Window.hpp"

namespace nqv::app {

struct ScreenElement {
    std::string text;
    platform::ui::View* view = nullptr;  // none for an alert's button
    platform::ui::Rect frame;            // visible part, in window coordinates
    int number = 0;                      // 1... for what can be tapped, 0 for text
    long alertButton = -1;               // the alert button's index
};

class TerminalScreen {
public:
    explicit TerminalScreen(platform::ui::Window& window) : window_(window) {}

    void refresh();
    // The title of the navigation bar on top ("[NQVQXlogo]" for a title image), if any.
    const std::optional<std::string>& navigationTitle() const { return title_; }
    const std::vector<ScreenElement>& elements() const { return elements_; }
    // The screen as printed: the title line, then one line per row of elements.
    std::string render() const;

    // Each action answers an error text when it could not be done.
    std::optional<std::string> tapNumber(int number);
    std::optional<std::string> tapText(const std::string& text);
    std::optional<std::string> back();
    std::optional<std::string> scroll(bool down);
    std::optional<std::string> type(const std::string& text);

private:
    std::optional<std::string> tapElement(const ScreenElement& element);

    platform::ui::Window& window_;
    std::optional<std::string> title_;
    platform::ui::View* backButton_ = nullptr;
    std::vector<ScreenElement> elements_;
};

}  // namespace nqv::app
