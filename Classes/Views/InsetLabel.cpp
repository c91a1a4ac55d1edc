/*
 * Overrides the plain label's drawing, intrinsic sizing and baseline offsets so that each one
 * accounts for the stored insets. setInsets is the only writer of the insets, and it invalidates
 * the intrinsic size so that auto layout asks for it again.
 */
#include "Classes/Views/InsetLabel.hpp"

namespace nqv {

using platform::ui::EdgeInsets;
using platform::ui::Rect;
using platform::ui::Size;

InsetLabel::InsetLabel() : InsetLabel(Rect()) {}

InsetLabel::InsetLabel(const Rect& frame) : Label(frame) {}

void InsetLabel::setInsets(const EdgeInsets& insets) {
    insets_ = insets;
    invalidateIntrinsicContentSize();
}

void InsetLabel::drawTextInRect(platform::ui::GraphicsContext& context, const Rect& rect) const {
    Label::drawTextInRect(context, platform::ui::insetRect(rect, insets_));
}

// Example: a text size of 100×20 with insets of 5 on every side grows to 110×30.
Size InsetLabel::grown(Size size) const {
    return {size.width + insets_.left + insets_.right, size.height + insets_.top + insets_.bottom};
}

Size InsetLabel::intrinsicContentSize() const { return grown(Label::intrinsicContentSize()); }

Size InsetLabel::intrinsicContentSizeForWidth(double width) const {
    return grown(Label::intrinsicContentSizeForWidth(width));
}

double InsetLabel::firstBaselineOffsetFromTop() const { return insets_.top + Label::firstBaselineOffsetFromTop(); }

double InsetLabel::lastBaselineOffsetFromBottom() const {
    return insets_.bottom + Label::lastBaselineOffsetFromBottom();
}

}  // namespace nqv
