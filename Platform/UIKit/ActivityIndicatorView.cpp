/*
 * Keeps a spinner's hidden state in step with its animating flag and hidesWhenStopped, sizes it by
 * style, and draws it as one stroked rounded rectangle in a tint chosen by style.
 */
#include "Platform/UIKit/ActivityIndicatorView.hpp"

namespace platform::ui {

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorViewStyle style) : style_(style) {
    Size size = intrinsicContentSize();
    setFrame(Rect({0, 0}, size));
    setBackgroundColor(std::nullopt);
    setOpaque(false);
    // A new spinner is stopped, so it starts hidden to match the default hidesWhenStopped.
    setHidden(true);
}

void ActivityIndicatorView::setStyle(ActivityIndicatorViewStyle style) {
    style_ = style;
    invalidateIntrinsicContentSize();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
    hidesWhenStopped_ = hides;
    // While animating, the view stays shown and the flag only matters at the next stop.
    if (!animating_) setHidden(hidesWhenStopped_);
}

void ActivityIndicatorView::startAnimating() {
    animating_ = true;
    setHidden(false);
}

void ActivityIndicatorView::stopAnimating() {
    animating_ = false;
    if (hidesWhenStopped_) setHidden(true);
}

Size ActivityIndicatorView::intrinsicContentSize() const {
    return style_ == ActivityIndicatorViewStyle::WhiteLarge ? Size{37, 37} : Size{20, 20};
}

void ActivityIndicatorView::drawContent(GraphicsContext& context) const {
    Rect area = bounds();
    Color tint = color_.value_or(style_ == ActivityIndicatorViewStyle::Gray ? Color::gray() : Color::whiteColor());
    // Insets by a tenth of the width and height, and rounds the corners by half the full width,
    // for example 10 for a 20-point spinner.
    context.strokeRect(area.insetBy(area.width() * 0.1, area.height() * 0.1), tint, 2, area.width() / 2);
}

void ActivityIndicatorView::describeFields(std::vector<std::string>& fields) const {
    View::describeFields(fields);
    if (animating_) fields.push_back("animating");
}

}  // namespace platform::ui
