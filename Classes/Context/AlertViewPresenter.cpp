/*
 * Shows a one-button alert on the main thread. The lambda copies all three strings, so a call
 * posted to the main queue outlives the caller's arguments.
 */
#include "Classes/Context/AlertViewPresenter.hpp"

#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/UIKit/AlertView.hpp"

namespace nqv {

void AlertViewPresenter::showAlert(const std::string& title, const std::string& message, const std::string& buttonTitle) {
    auto show = [title, message, buttonTitle] {
        platform::ui::AlertView::make(title, message, nullptr, buttonTitle)->show();
    };
    if (platform::isMainThread()) show();
    else platform::DispatchQueue::main()->async(show);
}

}  // namespace nqv
