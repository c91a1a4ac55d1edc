#pragma once
// The progress overlay: a view that covers another view while work is under way, with a large
// spinner and a short label ("Loading", "Saving..."). It takes every touch in the area it covers,
// so the controls under it cannot be pressed. show() adds one; hideAll() hides every overlay of a
// view and says how many it hid. An overlay fades in and out over kFadeDuration when animated; one
// that is hiding no longer counts and is removed when its fade ends. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/ActivityIndicatorView.hpp"
#include "Platform/UIKit/Animated.hpp"
#include "Platform/UIKit/Label.hpp"
#include "Platform/UIKit/Touch.hpp"

namespace platform::ui {

class ProgressOverlay : public View, public TouchResponder {
public:
    static constexpr double kFadeDuration = 0.3;

    static std::shared_ptr<ProgressOverlay> show(View& view, Animated animated, std::string label = {});
    // Hides every overlay of the view; returns how many.
    static std::size_t hideAll(View& view, Animated animated);
    // The overlays shown on the view (hiding ones left out).
    static std::vector<std::shared_ptr<ProgressOverlay>> overlays(const View& view);
    static std::size_t count(const View& view) { return overlays(view).size(); }

    ProgressOverlay();

    std::string className() const override { return "ProgressOverlay"; }

    std::string labelText() const { return label_->text(); }
    void setLabelText(std::string text);
    ActivityIndicatorView& indicator() { return *indicator_; }
    bool isHiding() const { return hiding_; }
    void hide(Animated animated);

    void layoutSubviews() override;
    void describeFields(std::vector<std::string>& fields) const override;

private:
    std::shared_ptr<View> panel_;
    std::shared_ptr<ActivityIndicatorView> indicator_;
    std::shared_ptr<Label> label_;
    bool hiding_ = false;
};

}  // namespace platform::ui
