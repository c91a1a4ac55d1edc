#pragma once
// A label that keeps its text inside edge insets: the text is drawn in the drawing rectangle
// shrunk by the insets, and the intrinsic size is the plain label's grown by them. Measuring the
// text (textRectForBounds) stays the plain label's. Main thread only.

#include "Platform/UIKit/Label.hpp"

namespace nqv {

class InsetLabel : public platform::ui::Label {
public:
    InsetLabel();
    explicit InsetLabel(const platform::ui::Rect& frame);

    std::string className() const override { return "InsetLabel"; }

    platform::ui::EdgeInsets insets() const { return insets_; }
    // Stores the insets and invalidates the intrinsic size (no redraw is asked for).
    void setInsets(const platform::ui::EdgeInsets& insets);

    void drawTextInRect(platform::ui::GraphicsContext& context, const platform::ui::Rect& rect) const override;
    platform::ui::Size intrinsicContentSize() const override;
    platform::ui::Size intrinsicContentSizeForWidth(double width) const override;
    double firstBaselineOffsetFromTop() const override;
    double lastBaselineOffsetFromBottom() const override;

private:
    platform::ui::Size grown(platform::ui::Size size) const;

    platform::ui::EdgeInsets insets_;
};

}  // namespace nqv
