#pragma once
// An action sheet: a title and a list of buttons that a delegate hears about when one is clicked.
// The delegate is held weakly. Nothing presents sheets yet; a click is reported through
// clickButtonAtIndex, as the presenter would. Main thread only.

#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

class ActionSheet;

class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void clickedButtonAtIndex(ActionSheet&, long /*buttonIndex*/) {}
};

class ActionSheet : public std::enable_shared_from_this<ActionSheet> {
public:
    ActionSheet() = default;
    virtual ~ActionSheet() = default;
    ActionSheet(const ActionSheet&) = delete;
    ActionSheet& operator=(const ActionSheet&) = delete;

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    // Adds a button and returns its index.
    long addButtonWithTitle(std::string title);
    const std::vector<std::string>& buttonTitles() const { return buttonTitles_; }

    std::shared_ptr<ActionSheetDelegate> delegate() const { return delegate_.lock(); }
    virtual void setDelegate(const std::shared_ptr<ActionSheetDelegate>& delegate) { delegate_ = delegate; }

    // Tells the delegate, if it is still there, that a button was clicked.
    void clickButtonAtIndex(long buttonIndex);

private:
    std::string title_;
    std::vector<std::string> buttonTitles_;
    std::weak_ptr<ActionSheetDelegate> delegate_;
};

}  // namespace platform::ui
