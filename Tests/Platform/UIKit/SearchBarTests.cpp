// The search bar: typing goes to its field, the delegate hears every change and the search and
// cancel keys, and it lays itself out as a navigation bar's title view.

#include <gtest/gtest.h>

#include "Platform/UIKit/ControlEvents.hpp"
#include "Platform/UIKit/NavigationBar.hpp"
#include "Platform/UIKit/NavigationItem.hpp"
#include "Platform/UIKit/SearchBar.hpp"
#include "Platform/UIKit/TouchInput.hpp"
#include "Platform/UIKit/Window.hpp"

namespace platform::ui {
namespace {

// Records every reported text in order and counts search and cancel presses, so tests can compare
// the whole sequence of callbacks and not just the final state.
struct SearchBarRecorder : SearchBarDelegate {
    void textDidChange(SearchBar&, const std::string& text) override { texts.push_back(text); }
    void searchButtonClicked(SearchBar&) override { ++searches; }
    void cancelButtonClicked(SearchBar&) override { ++cancels; }
    std::vector<std::string> texts;
    int searches = 0;
    int cancels = 0;
};

TEST(SearchBarTests, TypingGoesToItsFieldAndTheDelegateHearsEveryChange) {
    Window window(Rect(0, 0, 320, 100));
    auto bar = std::make_shared<SearchBar>(Rect(0, 0, 320, SearchBar::kHeight));
    auto recorder = std::make_shared<SearchBarRecorder>();
    bar->setDelegate(recorder);
    bar->setPlaceholder("Search");
    window.addSubview(bar);
    // The bar hands first-responder status to its inner field, so the window's first responder is
    // the field object rather than the bar, which is why the next line compares against
    // textField().
    ASSERT_TRUE(bar->becomeFirstResponder());
    EXPECT_EQ(window.firstResponder(), bar->textField().get());
    EXPECT_TRUE(bar->isEditing());

    // Typing goes through the window's responder, as a keyboard would, to show that edits reach
    // the bar's delegate even when they bypass the bar itself.
    auto* field = dynamic_cast<TextField*>(window.firstResponder());
    ASSERT_NE(field, nullptr);
    field->insertText("b");
    field->insertText("at");
    field->deleteBackward();
    bar->setText("");
    // Each edit reports the full text after it: "b", then "b" + "at" = "bat", then one deletion
    // gives "ba". setText("") reports the empty string too, so changes made in code also reach the
    // delegate.
    EXPECT_EQ(recorder->texts, (std::vector<std::string>{"b", "bat", "ba", ""}));
    EXPECT_TRUE(bar->resignFirstResponder());
    EXPECT_FALSE(bar->isEditing());
    EXPECT_EQ(window.firstResponder(), nullptr);
}

TEST(SearchBarTests, TheSearchKeyWaitsForTextWhenAskedAndCancelIsOptional) {
    Window window(Rect(0, 0, 320, 100));
    auto bar = std::make_shared<SearchBar>(Rect(0, 0, 320, SearchBar::kHeight));
    auto recorder = std::make_shared<SearchBarRecorder>();
    bar->setDelegate(recorder);
    window.addSubview(bar);
    window.makeKeyAndVisible();
    bar->setEnablesReturnKeyAutomatically(true);
    // Because the return key is enabled automatically, an empty field refuses the press and no
    // search is counted; the same press succeeds once text has been set.
    EXPECT_FALSE(bar->textField()->pressReturn());
    bar->setText("bat");
    EXPECT_TRUE(bar->textField()->pressReturn());
    EXPECT_EQ(recorder->searches, 1);

    // No cancel button exists until setShowsCancelButton(true) and a layout pass; that same layout
    // pass also narrows the field beside the button.
    EXPECT_EQ(bar->cancelButton(), nullptr);
    bar->setShowsCancelButton(true);
    window.layoutIfNeeded();
    ASSERT_NE(bar->cancelButton(), nullptr);
    TouchInput::tap(*bar->cancelButton());
    EXPECT_EQ(recorder->cancels, 1);
    // The field makes room for the button.
    EXPECT_LE(bar->textField()->frame().maxX(), bar->cancelButton()->frame().minX());
}

TEST(SearchBarTests, AsATitleViewItSpansTheRoomBetweenTheBarsItemsWithItsIconInsideTheField) {
    Window window(Rect(0, 0, 375, 100));
    auto navigationBar = std::make_shared<NavigationBar>();
    navigationBar->setFrame(Rect(0, 0, 375, NavigationBar::kHeight));
    window.addSubview(navigationBar);
    auto item = std::make_shared<NavigationItem>();
    auto bar = std::make_shared<SearchBar>();
    item->setTitleView(bar);
    // Shown as a title view, the bar is moved into the navigation bar, is wider than 300 of the
    // 375 points and keeps kHeight. Its magnifier is a subview of the field and ends before the
    // field's left text inset.
    navigationBar->showItems(item, nullptr);
    window.layoutIfNeeded();
    EXPECT_EQ(bar->superview(), navigationBar.get());
    EXPECT_GT(bar->frame().width(), 300);
    EXPECT_DOUBLE_EQ(bar->frame().height(), SearchBar::kHeight);
    EXPECT_EQ(bar->magnifier()->superview(), bar->textField().get());
    EXPECT_GT(bar->textField()->frame().width(), 0);
    EXPECT_LT(bar->magnifier()->frame().maxX(), bar->textField()->leftTextInset());
}

}  // namespace
}  // namespace platform::ui
