// The volume view in its two roles (route button alone, slider alone), slider images and a value
// that is not a number, and a landscape-only screen presented across a portrait window.

#include <cmath>

#include <gtest/gtest.h>

#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/UIKit/Application.hpp"
#include "Platform/UIKit/Button.hpp"
#include "Platform/UIKit/TouchInput.hpp"
#include "Platform/UIKit/ViewController.hpp"
#include "Platform/UIKit/VolumeView.hpp"
#include "Platform/UIKit/Window.hpp"

namespace platform::ui {
namespace {

TEST(VolumeView, EachPartShowsAloneAndTheSliderKeepsItsImages) {
    VolumeView route(Rect(0, 0, 44, 44));
    route.setShowsVolumeSlider(false);
    // Frames are checked after a layout pass has run.
    route.layoutIfNeeded();
    EXPECT_TRUE(route.volumeSlider()->isHidden());
    EXPECT_FALSE(route.routeButton()->isHidden());
    EXPECT_EQ(route.routeButton()->frame(), route.bounds());
    EXPECT_EQ(route.intrinsicContentSize(), (Size{44, 44}));

    VolumeView volume(Rect(0, 0, 200, 34));
    volume.setShowsRouteButton(false);
    volume.layoutIfNeeded();
    EXPECT_TRUE(volume.routeButton()->isHidden());
    EXPECT_EQ(volume.volumeSlider()->frame(), volume.bounds());
    EXPECT_EQ(volume.subviews().front(), volume.volumeSlider()) << "the slider is a subview an owner can find";

    // Sixteen bytes, four for each pixel of a 2×2 image, all at 255.
    auto thumb = Image::fromPixels(2, 2, std::vector<std::uint8_t>(16, 255));
    // The thumb is set for the normal state only, and the highlighted lookup falls back to it.
    volume.setVolumeThumbImage(thumb);
    EXPECT_EQ(volume.volumeSlider()->thumbImage(), thumb);
    EXPECT_EQ(volume.volumeSlider()->thumbImage(ControlState::kHighlighted), thumb) << "other states fall back";

    const double before = volume.volumeSlider()->value();
    // A NaN value is ignored and the previous value is kept; 7 is clamped to 1.
    volume.volumeSlider()->setValue(NAN);
    EXPECT_EQ(volume.volumeSlider()->value(), before);
    volume.volumeSlider()->setValue(7);
    EXPECT_EQ(volume.volumeSlider()->value(), 1);
}

// Allows only landscape; its button counts taps through a touch-up-inside action added when the
// view loads.
class LandscapeOnlyScreen : public ViewController {
public:
    unsigned supportedInterfaceOrientations() const override { return InterfaceOrientationMask::kLandscape; }
    void viewDidLoad() override {
        button = std::make_shared<Button>(Rect(10, 10, 60, 40));
        button->setTitle("Close");
        addControlAction(*button, ControlEvent::kTouchUpInside, [this](Control&) { ++taps; });
        view()->addSubview(button);
    }
    std::shared_ptr<Button> button;
    int taps = 0;
};

TEST(LandscapePresentation, ALandscapeOnlyScreenStandsAcrossAPortraitWindow) {
    // Virtual time lets each transition finish by advancing the clock instead of waiting. The
    // shared application is reset at the start and at the end so its root controller does not
    // carry into other tests.
    VirtualTimeScope time;
    Application::shared().resetForTesting();
    auto window = std::make_shared<Window>(Rect(0, 0, 375, 667));
    window->makeKeyAndVisible();
    auto root = std::make_shared<ViewController>();
    Application::shared().setRootViewController(*window, root);
    auto screen = std::make_shared<LandscapeOnlyScreen>();
    root->presentViewController(screen, Animated::No);
    time.advance(ViewController::kTransitionDuration);

    // The 375×667 window gives the landscape screen swapped bounds of 667×375. Converted to window
    // coordinates, the same rect covers 375×667, so the view stands turned across the window.
    EXPECT_EQ(screen->view()->bounds().size, (Size{667, 375}));
    const Rect onWindow = screen->view()->convertRectTo(screen->view()->bounds(), window.get());
    EXPECT_NEAR(onWindow.width(), 375, 1e-6);
    EXPECT_NEAR(onWindow.height(), 667, 1e-6);
    // Its controls take touches where they show.
    TouchInput::tap(*screen->button);
    // One tap reaching the counter shows that touches find the button through the rotation.
    EXPECT_EQ(screen->taps, 1);

    // A screen that may stand upright is not turned.
    root->dismissViewController(Animated::No);
    time.advance(ViewController::kTransitionDuration);
    auto upright = std::make_shared<ViewController>();
    root->presentViewController(upright, Animated::No);
    time.advance(ViewController::kTransitionDuration);
    // Once the landscape screen is dismissed, a plain controller keeps the window's own 375×667.
    EXPECT_EQ(upright->view()->bounds().size, (Size{375, 667}));
    Application::shared().resetForTesting();
}

}  // namespace
}  // namespace platform::ui
