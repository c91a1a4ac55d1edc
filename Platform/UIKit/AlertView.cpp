/*
 * Builds alerts, numbers their buttons and runs the tap-and-dismiss sequence. show() registers the
 * alert with the centre, the centre calls tapButton, and close() notifies the delegate before and
 * after removing the alert from the centre.
 */
#include "Platform/UIKit/AlertView.hpp"

#include "Platform/UIKit/AlertCenter.hpp"

namespace platform::ui {

std::shared_ptr<AlertView> AlertView::make(std::string title, std::string message,
                                           const std::shared_ptr<AlertViewDelegate>& delegate,
                                           std::optional<std::string> cancelButtonTitle,
                                           std::vector<std::string> otherButtonTitles) {
    auto alert = std::make_shared<AlertView>();
    alert->title_ = std::move(title);
    alert->message_ = std::move(message);
    alert->delegate_ = delegate;
    if (cancelButtonTitle) {
        // The cancel button is always pushed first, so its index is 0 and the other titles follow
        // from 1.
        alert->cancelIndex_ = 0;
        alert->buttons_.push_back(std::move(*cancelButtonTitle));
    }
    for (auto& other : otherButtonTitles) alert->buttons_.push_back(std::move(other));
    return alert;
}

long AlertView::addButtonWithTitle(std::string title) {
    buttons_.push_back(std::move(title));
    return static_cast<long>(buttons_.size()) - 1;
}

std::string AlertView::buttonTitleAtIndex(long index) const {
    if (index < 0 || index >= numberOfButtons()) return "";
    return buttons_[static_cast<std::size_t>(index)];
}

long AlertView::firstOtherButtonIndex() const {
    // With a cancel button the others start at 1. For example, a cancel button and nothing else
    // gives 1 < 1, which is false, so the result is -1.
    long first = cancelIndex_ == 0 ? 1 : 0;
    return first < numberOfButtons() ? first : -1;
}

void AlertView::show() {
    if (visible_) return;
    visible_ = true;
    AlertCenter::shared().add(shared_from_this());
}

void AlertView::tapButton(long index) {
    // Holds a strong reference so the alert outlives its removal from the centre, which may hold
    // the last one.
    auto keepAlive = shared_from_this();
    if (auto strongDelegate = delegate()) strongDelegate->clickedButtonAtIndex(*this, index);
    close(index, false);
}

void AlertView::dismissWithClickedButtonIndex(long buttonIndex, Animated) { close(buttonIndex, false); }

void AlertView::close(long index, bool cancelledBySystem) {
    // Guards against a second close, so a repeated dismiss notifies nothing.
    if (!visible_) return;
    auto keepAlive = shared_from_this();
    auto strongDelegate = delegate();
    if (cancelledBySystem && strongDelegate) strongDelegate->alertViewCancel(*this);
    if (strongDelegate) strongDelegate->willDismissWithButtonIndex(*this, index);
    // visible_ is cleared before removal, so a show() from didDismiss registers the alert again.
    visible_ = false;
    AlertCenter::shared().remove(*this);
    if (strongDelegate) strongDelegate->didDismissWithButtonIndex(*this, index);
}

}  // namespace platform::ui
