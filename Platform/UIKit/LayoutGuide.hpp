#pragma once
// A screen's top or bottom layout guide: an invisible view inside the owner's view whose height is
// the guide's length (the height of the bars it stands for) and which sits at the owner's top
// (top guide) or bottom (bottom guide). Views pin to its bottom or top edge. It takes no touches
// and is left out of drawings and dumps. Main thread only.

#include <memory>

#include "Platform/UIKit/LayoutConstraint.hpp"
#include "Platform/UIKit/View.hpp"

namespace platform::ui {

class LayoutGuide : public View {
public:
    enum class Kind { Top, Bottom };

    // Adds a guide of that kind to `owner` and returns it.
    static std::shared_ptr<LayoutGuide> install(View& owner, Kind kind, double length = 0);

    explicit LayoutGuide(Kind kind);
    std::string className() const override { return kind_ == Kind::Top ? "TopLayoutGuide" : "BottomLayoutGuide"; }
    bool isLayoutHelper() const override { return true; }

    Kind kind() const { return kind_; }
    double length() const { return length_; }
    void setLength(double length);

private:
    Kind kind_;
    double length_ = 0;
    std::shared_ptr<LayoutConstraint> heightConstraint_;
};

}  // namespace platform::ui
