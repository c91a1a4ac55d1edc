/*
 * Draws a thin bar whose filled part covers the progress fraction of its width. The track falls
 * back to a light grey and the fill to the view's tint colour when no tint is set.
 */
#include "Platform/UIKit/ProgressView.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace platform::ui {

ProgressView::ProgressView(ProgressViewStyle style) : View(Rect(0, 0, 150, 2)), style_(style) {}

// Values outside 0..1 are clamped, so 1.4 is stored as 1 and -0.2 as 0. The value is stored at
// once.
void ProgressView::setProgress(double progress, Animated) { progress_ = std::clamp(progress, 0.0, 1.0); }

void ProgressView::drawContent(GraphicsContext& context) const {
    Rect area = bounds();
    context.fillRect(area, trackTint_.value_or(Color::white(0.72)));
    context.fillRect(Rect(area.minX(), area.minY(), area.width() * progress_, area.height()), progressTint_.value_or(tintColor()));
}

void ProgressView::describeFields(std::vector<std::string>& fields) const {
    View::describeFields(fields);
    fields.push_back(fmt::format("progress={}", progress_));
}

}  // namespace platform::ui
