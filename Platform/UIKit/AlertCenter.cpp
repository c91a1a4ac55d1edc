/*
 * Holds the shown alerts, front first, for tests to drive. A tap goes to the front alert only
 * after checking that the alert and the button exist. Dismissal closes each alert as a system
 * cancel.
 */
#include "Platform/UIKit/AlertCenter.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace platform::ui {

AlertCenter& AlertCenter::shared() {
    static AlertCenter center;
    return center;
}

std::shared_ptr<AlertView> AlertCenter::visibleAlert() const { return alerts_.empty() ? nullptr : alerts_.front(); }

void AlertCenter::add(const std::shared_ptr<AlertView>& alert) {
    alerts_.push_back(alert);
    ++shownCount_;
}

void AlertCenter::remove(const AlertView& alert) {
    // Matches by address, so every entry holding this alert is removed, not only the first.
    alerts_.erase(std::remove_if(alerts_.begin(), alerts_.end(),
                                 [&](const std::shared_ptr<AlertView>& item) { return item.get() == &alert; }),
                  alerts_.end());
}

void AlertCenter::tapButtonAtIndex(long index) {
    auto alert = visibleAlert();
    if (!alert) throw AlertCenterFailure("No alert is shown");
    if (index < 0 || index >= alert->numberOfButtons()) {
        throw AlertCenterFailure(fmt::format("The alert \"{}\" has no button {}", alert->title(), index));
    }
    alert->tapButton(index);
}

void AlertCenter::tapButton(const std::string& title) {
    auto alert = visibleAlert();
    if (!alert) throw AlertCenterFailure("No alert is shown");
    // When titles repeat, the first button with a matching title is tapped.
    for (long index = 0; index < alert->numberOfButtons(); ++index) {
        if (alert->buttonTitleAtIndex(index) == title) {
            alert->tapButton(index);
            return;
        }
    }
    throw AlertCenterFailure(fmt::format("The alert \"{}\" has no button \"{}\"", alert->title(), title));
}

void AlertCenter::dismissAll() {
    // Iterates over a copy because close() calls remove(), which edits alerts_ during the loop. An
    // alert with no cancel button closes with index -1.
    auto shown = alerts_;
    for (auto& alert : shown) alert->close(alert->cancelButtonIndex(), true);
    alerts_.clear();
}

void AlertCenter::resetForTesting() {
    dismissAll();
    shownCount_ = 0;
}

}  // namespace platform::ui
