// Bar button items, navigation items and toolbars; image buttons; the spinner and the progress bar.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/UIKit/ActivityIndicatorView.hpp"
#include "Platform/UIKit/NavigationBar.hpp"
#include "Platform/UIKit/ProgressView.hpp"
#include "Platform/UIKit/Toolbar.hpp"
#include "Platform/UIKit/TouchInput.hpp"
#include "Platform/UIKit/Window.hpp"

namespace platform::ui {
namespace {

// Builds a size by size image from 4 bytes per pixel, every byte set to 128.
std::shared_ptr<const Image> square(int size) {
    return Image::fromPixels(size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size * size * 4), 128));
}

// Each test gets a 320 by 480 window made key and visible, and a virtual clock.
class BarTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_shared<Window>(Rect(0, 0, 320, 480));
        window->makeKeyAndVisible();
    }
    VirtualTimeScope time;
    std::shared_ptr<Window> window;
};

// The flexible space shows no title and pushes done to the right end, kItemMargin in from 320. The
// first tap counts. Once done is disabled, tapping throws TouchInputFailure and perform does not
// call the handler, so taps stays at 1.
TEST_F(BarTest, SystemItemsHaveTheirTitlesAndDisabledItemsDoNothing) {
    struct Case {
        BarButtonSystemItem item;
        std::string title;
    };
    for (const auto& [item, title] : std::vector<Case>{{BarButtonSystemItem::Done, "Done"},
                                                      {BarButtonSystemItem::Cancel, "Cancel"},
                                                      {BarButtonSystemItem::Edit, "Edit"},
                                                      {BarButtonSystemItem::FlexibleSpace, ""}}) {
        EXPECT_EQ(BarButtonItem::withSystemItem(item, {})->displayedTitle(), title);
    }
    int taps = 0;
    auto done = BarButtonItem::withSystemItem(BarButtonSystemItem::Done, [&](BarButtonItem&) { ++taps; });
    auto toolbar = std::make_shared<Toolbar>(Rect(0, 436, 320, 44));
    toolbar->setItems({BarButtonItem::withSystemItem(BarButtonSystemItem::FlexibleSpace, {}), done});
    window->addSubview(toolbar);
    // A flexible space pushes the item to the right end.
    EXPECT_EQ(done->view()->frame().maxX(), 320 - Toolbar::kItemMargin);
    TouchInput::tap(*done->view());
    done->setEnabled(false);
    EXPECT_THROW(TouchInput::tap(*done->view()), TouchInputFailure);
    done->perform();
    EXPECT_EQ(taps, 1);
}

// Changes to the item reach the bar while it is shown. Without a previous item there is no back
// button. With one, the back button shows the previous item's backBarButtonItem title, prefixed
// with "‹ ". The title view is centered at x = 160 on a 320-wide bar.
TEST_F(BarTest, ANavigationItemsChangesReachTheBar) {
    auto bar = std::make_shared<NavigationBar>();
    bar->setFrame(Rect(0, 20, 320, 44));
    window->addSubview(bar);
    auto item = std::make_shared<NavigationItem>("Home");
    bar->showItems(item, nullptr);
    EXPECT_EQ(bar->titleLabel().text(), "Home");
    EXPECT_EQ(bar->backButton(), nullptr);
    item->setTitle("Series");
    EXPECT_EQ(bar->titleLabel().text(), "Series");
    auto search = BarButtonItem::withImage(square(20), BarButtonItemStyle::Plain, {});
    auto cast = BarButtonItem::withCustomView(std::make_shared<View>(Rect(0, 0, 32, 24)));
    item->setRightBarButtonItems({search, cast});
    ASSERT_EQ(bar->rightItemViews().size(), 2u);
    // The first right item stands outermost.
    EXPECT_GT(bar->rightItemViews()[0]->frame().minX(), bar->rightItemViews()[1]->frame().minX());
    auto logo = std::make_shared<View>(Rect(0, 0, 100, 30));
    item->setTitleView(logo);
    EXPECT_EQ(bar->titleView(), logo.get());
    EXPECT_EQ(logo->frame().midX(), 160);
    auto previous = std::make_shared<NavigationItem>("Movies");
    previous->setBackBarButtonItem(BarButtonItem::withTitle("Back to Movies", BarButtonItemStyle::Plain, {}));
    bar->showItems(item, previous);
    ASSERT_NE(bar->backButton(), nullptr);
    EXPECT_EQ(bar->backButton()->currentTitle(), "‹ Back to Movies");
}

// A button starts with only its title view. Setting an image and a background image adds two
// subviews, three in all. Selected has no image of its own, so it shows the normal one. The 20 by
// 20 image plus insets of 5 on each side gives 30 by 30. In a 100 by 40 frame the image is
// centered at x = (100 - 20) / 2 = 40, y = (40 - 20) / 2 = 10.
TEST(ButtonImagesTest, ImagesFollowTheStateAndSizeTheButton) {
    auto button = std::make_shared<Button>();
    EXPECT_EQ(button->subviews().size(), 1u) << "a button without images holds its title only";
    auto normal = square(20);
    auto highlighted = square(24);
    button->setImage(normal);
    button->setImage(highlighted, ControlState::kHighlighted);
    button->setBackgroundImage(square(4));
    EXPECT_EQ(button->currentImage(), normal);
    button->setHighlighted(true);
    EXPECT_EQ(button->currentImage(), highlighted);
    button->setHighlighted(false);
    button->setSelected(true);
    EXPECT_EQ(button->currentImage(), normal);
    EXPECT_EQ(button->intrinsicContentSize(), (Size{20, 20}));
    button->setContentEdgeInsets({5, 5, 5, 5});
    EXPECT_EQ(button->intrinsicContentSize(), (Size{30, 30}));
    button->setFrame(Rect(0, 0, 100, 40));
    button->layoutSubviews();
    EXPECT_EQ(button->imageView().frame(), Rect(40, 10, 20, 20));
    EXPECT_EQ(button->subviews().size(), 3u);
    EXPECT_EQ(button->subviews().front()->frame(), Rect(0, 0, 100, 40)) << "the background fills the button";
}

// The large white style sizes the spinner to 37 by 37, and it is hidden whenever it is not
// animating. Progress clamps to the range 0 to 1: 1.5 becomes 1 and -1 becomes 0.
TEST(IndicatorTest, TheSpinnerHidesWhenStoppedAndTheBarClamps) {
    ActivityIndicatorView spinner(ActivityIndicatorViewStyle::WhiteLarge);
    EXPECT_EQ(spinner.frame().size, (Size{37, 37}));
    EXPECT_TRUE(spinner.isHidden());
    spinner.startAnimating();
    EXPECT_TRUE(spinner.isAnimating());
    EXPECT_FALSE(spinner.isHidden());
    spinner.stopAnimating();
    EXPECT_TRUE(spinner.isHidden());
    ProgressView bar;
    bar.setProgress(1.5);
    EXPECT_EQ(bar.progress(), 1.0);
    bar.setProgress(-1);
    EXPECT_EQ(bar.progress(), 0.0);
}

}  // namespace
}  // namespace platform::ui
