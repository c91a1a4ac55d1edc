#pragma once
// A progress bar: progress from 0 to 1 (clamped), drawn as a filled track in the progress tint
// over the track tint. Main thread only.

#include "Platform/UIKit/Animated.hpp"
#include "Platform/UIKit/View.hpp"

namespace platform::ui {

enum class ProgressViewStyle { Default = 0, Bar = 1 };

class ProgressView : public View {
public:
    explicit ProgressView(ProgressViewStyle style = ProgressViewStyle::Default);

    std::string className() const override { return "ProgressView"; }

    ProgressViewStyle style() const { return style_; }
    double progress() const { return progress_; }
    void setProgress(double progress, Animated animated = Animated::No);
    std::optional<Color> progressTintColor() const { return progressTint_; }
    void setProgressTintColor(std::optional<Color> color) { progressTint_ = color; }
    std::optional<Color> trackTintColor() const { return trackTint_; }
    void setTrackTintColor(std::optional<Color> color) { trackTint_ = color; }

    Size intrinsicContentSize() const override { return {kNoIntrinsicMetric, 2}; }
    void drawContent(GraphicsContext& context) const override;
    void describeFields(std::vector<std::string>& fields) const override;

private:
    ProgressViewStyle style_;
    double progress_ = 0;
    std::optional<Color> progressTint_;
    std::optional<Color> trackTint_;
};

}  // namespace platform::ui
