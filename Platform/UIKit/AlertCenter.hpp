#pragma once
// Where shown alerts live: the one on screen is the first shown that is not yet dismissed, the
// others wait behind it in order. The centre owns its alerts until they are dismissed. Tests read
// the alerts (title, message, buttons) and tap a button of the one on screen by index or title,
// as a finger would; tapping when no alert is shown, or a button that is not there, throws. Main
// thread only.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/UIKit/AlertView.hpp"

namespace platform::ui {

class AlertCenterFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AlertCenter {
public:
    static AlertCenter& shared();

    // The alert on screen, if any.
    std::shared_ptr<AlertView> visibleAlert() const;
    // Every alert shown and not dismissed, the visible one first.
    const std::vector<std::shared_ptr<AlertView>>& alerts() const { return alerts_; }
    std::size_t count() const { return alerts_.size(); }
    // How many alerts have been shown since the last reset.
    std::size_t shownCount() const { return shownCount_; }

    void tapButtonAtIndex(long index);
    void tapButton(const std::string& title);
    // Closes every alert as the system would (alertViewCancel), e.g. between tests.
    void dismissAll();
    void resetForTesting();

private:
    friend class AlertView;
    AlertCenter() = default;
    void add(const std::shared_ptr<AlertView>& alert);
    void remove(const AlertView& alert);

    std::vector<std::shared_ptr<AlertView>> alerts_;
    std::size_t shownCount_ = 0;
};

}  // namespace platform::ui
