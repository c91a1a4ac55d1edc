/*
 * Builds a full-cover overlay with a dark rounded panel holding a spinner and an optional label,
 * centred in whatever view it is added to. show() makes one sized to the host's bounds and can
 * fade it in. hide() marks it as hiding at once, so overlays() and hideAll() skip it from then on,
 * and it is removed either straight away or when its fade-out ends. layoutSubviews() fits the
 * panel around its contents again whenever setLabelText() asks for layout.
 */
#include "Platform/UIKit/ProgressOverlay.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "Platform/UIKit/Animation.hpp"

namespace platform::ui {

ProgressOverlay::ProgressOverlay()
    : panel_(std::make_shared<View>()),
      indicator_(std::make_shared<ActivityIndicatorView>(ActivityIndicatorViewStyle::WhiteLarge)),
      label_(std::make_shared<Label>()) {
    // Only the panel is tinted. The overlay itself stays clear so the covered view shows around
    // the panel, and the flexible mask keeps it matching the host as the host resizes.
    setBackgroundColor(std::nullopt);
    setOpaque(false);
    setAutoresizingMask(AutoresizingMask::kFlexibleWidth | AutoresizingMask::kFlexibleHeight);
    panel_->setBackgroundColor(Color::white(0, 0.8));
    panel_->layer().setCornerRadius(10);
    panel_->setUserInteractionEnabled(false);
    label_->setTextColor(Color::whiteColor());
    label_->setFont(Font::boldSystemFont(16));
    label_->setTextAlignment(TextAlignment::Center);
    indicator_->startAnimating();
    panel_->addSubview(indicator_);
    panel_->addSubview(label_);
    addSubview(panel_);
}

std::shared_ptr<ProgressOverlay> ProgressOverlay::show(View& view, Animated animated, std::string label) {
    auto overlay = std::make_shared<ProgressOverlay>();
    overlay->setFrame(view.bounds());
    overlay->setLabelText(std::move(label));
    view.addSubview(overlay);
    // Laying out now means the panel already has its size and place when show() returns, and any
    // fade starts from a laid-out view.
    overlay->layoutSubviews();
    if (isAnimated(animated)) {
        overlay->setAlpha(0);
        animate(kFadeDuration, [&] { overlay->setAlpha(1); });
    }
    return overlay;
}

std::vector<std::shared_ptr<ProgressOverlay>> ProgressOverlay::overlays(const View& view) {
    std::vector<std::shared_ptr<ProgressOverlay>> found;
    for (const auto& subview : view.subviews()) {
        // Subviews that are not overlays fail the cast. Overlays already hiding are left out too,
        // so one that is fading away is not hidden or counted a second time.
        if (auto overlay = std::dynamic_pointer_cast<ProgressOverlay>(subview); overlay && !overlay->hiding_) {
            found.push_back(overlay);
        }
    }
    return found;
}

std::size_t ProgressOverlay::hideAll(View& view, Animated animated) {
    auto shown = overlays(view);
    // The list is gathered before any hide. An unanimated hide removes the overlay from view's
    // subviews during this loop, and the copy is not affected by that.
    for (auto& overlay : shown) overlay->hide(animated);
    return shown.size();
}

void ProgressOverlay::setLabelText(std::string text) {
    label_->setText(std::move(text));
    setNeedsLayout();
}

void ProgressOverlay::hide(Animated animated) {
    // Once hiding has begun, later calls do nothing, whether animated or not.
    if (hiding_) return;
    hiding_ = true;
    indicator_->stopAnimating();
    if (!isAnimated(animated)) {
        removeFromSuperview();
        return;
    }
    // The completion holds a link rather than this. An overlay that is gone by the end of the fade
    // is therefore not touched.
    ViewLink self = link();
    animate(
        kFadeDuration, [this] { setAlpha(0); },
        [self](bool) {
            if (View* overlay = self.get()) overlay->removeFromSuperview();
        });
}

void ProgressOverlay::layoutSubviews() {
    View::layoutSubviews();
    Rect area = bounds();
    Size indicatorSize = indicator_->intrinsicContentSize();
    // An empty label counts as zero size, which drops its row and the 8-point gap above it.
    Size labelSize = label_->text().empty() ? Size{} : label_->intrinsicContentSize();
    // Example: a 37x37 spinner and a 120x19 label give a panel 160 wide (120+40) and 104 high
    // (37+19+8+40).
    double width = std::max({indicatorSize.width, labelSize.width}) + 40;
    double height = indicatorSize.height + (labelSize.height > 0 ? labelSize.height + 8 : 0) + 40;
    panel_->setFrame(Rect(area.midX() - width / 2, area.midY() - height / 2, width, height));
    indicator_->setFrame(Rect(width / 2 - indicatorSize.width / 2, 20, indicatorSize.width, indicatorSize.height));
    label_->setFrame(Rect(20, 20 + indicatorSize.height + 8, width - 40, labelSize.height));
    label_->setHidden(labelSize.height <= 0);
}

void ProgressOverlay::describeFields(std::vector<std::string>& fields) const {
    View::describeFields(fields);
    if (!label_->text().empty()) fields.push_back(fmt::format("label=\"{}\"", label_->text()));
}

}  // namespace platform::ui
