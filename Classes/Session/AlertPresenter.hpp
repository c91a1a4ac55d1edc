#pragma once
// Shows an alert to the viewer on behalf of a layer that has no screens (the session). The
// context hands in the one that shows the UI kit's alert views; tests may record instead. Any
// thread may ask; the presenter brings the alert to the main thread.

#include <memory>
#include <string>

namespace nqv {

class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;

    // An alert with a title, a message and one button that only dismisses it.
    virtual void showAlert(const std::string& title, const std::string& message, const std::string& buttonTitle) = 0;
};

using AlertPresenterPtr = std::shared_ptr<AlertPresenter>;

}  // namespace nqv
