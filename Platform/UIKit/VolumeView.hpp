#pragma once
// The system volume view: a volume slider and a route button (the picker of the output route,
// such as a wireless display) side by side, each shown or hidden on its own. The slider is a
// subview like any other, so that an owner may find it and follow its touches; the route picker
// itself is the system's and is not modelled: a tap on the route button changes nothing here.
//
// Main thread only.

#include <memory>

#include "Platform/UIKit/Button.hpp"
#include "Platform/UIKit/Slider.hpp"

namespace platform::ui {

class VolumeView : public View {
public:
    static constexpr double kRouteButtonSize = 44;
    static constexpr double kHeight = 34;

    VolumeView();
    explicit VolumeView(const Rect& frame);

    std::string className() const override { return "VolumeView"; }

    bool showsVolumeSlider() const { return showsVolumeSlider_; }
    void setShowsVolumeSlider(bool shows);
    bool showsRouteButton() const { return showsRouteButton_; }
    void setShowsRouteButton(bool shows);

    void setRouteButtonImage(std::shared_ptr<const Image> image, unsigned state = ControlState::kNormal);
    std::shared_ptr<const Image> routeButtonImage(unsigned state = ControlState::kNormal) const;
    void setVolumeThumbImage(std::shared_ptr<const Image> image, unsigned state = ControlState::kNormal);
    void setMinimumVolumeSliderImage(std::shared_ptr<const Image> image, unsigned state = ControlState::kNormal);
    void setMaximumVolumeSliderImage(std::shared_ptr<const Image> image, unsigned state = ControlState::kNormal);

    // The parts, for the views that lay them out and for tests.
    const std::shared_ptr<Slider>& volumeSlider() const { return slider_; }
    const std::shared_ptr<Button>& routeButton() const { return routeButton_; }

    void layoutSubviews() override;
    Size intrinsicContentSize() const override;

private:
    std::shared_ptr<Slider> slider_;
    std::shared_ptr<Button> routeButton_;
    bool showsVolumeSlider_ = true;
    bool showsRouteButton_ = true;
};

}  // namespace platform::ui
