#pragma once
// A system alert: a title, a message, an optional cancel button and other buttons, and a delegate
// told which button was tapped. Buttons are numbered in the order shown: the cancel button first
// (index 0) when there is one, then the others in the order given. show() hands the alert to the
// alert centre, which keeps it until it is dismissed; a tap on a button (through the centre, as a
// finger would) tells the delegate clickedButtonAtIndex, then willDismiss and didDismiss with that
// index. The delegate is held weakly. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/Animated.hpp"

namespace platform::ui {

class AlertView;

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void clickedButtonAtIndex(AlertView&, long /*buttonIndex*/) {}
    virtual void willDismissWithButtonIndex(AlertView&, long /*buttonIndex*/) {}
    virtual void didDismissWithButtonIndex(AlertView&, long /*buttonIndex*/) {}
    // The system closed the alert without a tap.
    virtual void alertViewCancel(AlertView&) {}
};

class AlertView : public std::enable_shared_from_this<AlertView> {
public:
    static std::shared_ptr<AlertView> make(std::string title, std::string message,
                                           const std::shared_ptr<AlertViewDelegate>& delegate,
                                           std::optional<std::string> cancelButtonTitle,
                                           std::vector<std::string> otherButtonTitles = {});

    AlertView() = default;
    AlertView(const AlertView&) = delete;
    AlertView& operator=(const AlertView&) = delete;

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    const std::string& message() const { return message_; }
    void setMessage(std::string message) { message_ = std::move(message); }
    std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<AlertViewDelegate>& delegate) { delegate_ = delegate; }
    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }

    // Adds a button; returns its index.
    long addButtonWithTitle(std::string title);
    long numberOfButtons() const { return static_cast<long>(buttons_.size()); }
    // The title of a button; empty out of range.
    std::string buttonTitleAtIndex(long index) const;
    // -1 when there is none.
    long cancelButtonIndex() const { return cancelIndex_; }
    long firstOtherButtonIndex() const;

    void show();
    // Closes the alert as if that button were tapped, without clickedButtonAtIndex.
    void dismissWithClickedButtonIndex(long buttonIndex, Animated animated);
    bool isVisible() const { return visible_; }

private:
    friend class AlertCenter;
    void tapButton(long index);
    void close(long index, bool cancelledBySystem);

    std::string title_;
    std::string message_;
    std::weak_ptr<AlertViewDelegate> delegate_;
    std::vector<std::string> buttons_;
    long cancelIndex_ = -1;
    long tag_ = 0;
    bool visible_ = false;
};

}  // namespace platform::ui
