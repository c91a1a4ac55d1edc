#pragma once
// A splash for the moment after a sign-in: a welcome text, a loading line and a bar that fills
// the screen's width from the left over 5 seconds, starting half a second after the screen has
// appeared. When the bar is full the context's signed-in flag is set, but only when the context
// holds a session: the flag never claims a viewer that is not there. No screen presents this one
// yet. Main thread only.

#include <memory>

#include "Classes/ViewControllers/WEVViewController.hpp"
#include "Platform/UIKit/AutoLayout.hpp"

namespace nqv {

class NQVLabel;

class PostLoginViewController : public WEVViewController {
public:
    static constexpr double kAnimationDelay = 0.5;
    static constexpr double kAnimationDuration = 5;
    static constexpr double kBarHeight = 12;
    static constexpr double kLoadingLineGap = 30;

    PostLoginViewController() = default;
    std::string className() const override { return "PostLoginViewController"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    const std::shared_ptr<NQVLabel>& progressLabel() const { return progressLabel_; }
    const std::shared_ptr<platform::ui::View>& progressBackgroundView() const { return progressBackgroundView_; }
    const std::shared_ptr<platform::ui::View>& progressView() const { return progressView_; }

private:
    std::shared_ptr<NQVLabel> progressLabel_;
    std::shared_ptr<platform::ui::View> progressBackgroundView_;
    std::shared_ptr<platform::ui::View> progressView_;
    platform::ui::ConstraintPointer progressWidth_;
};

}  // namespace nqv
