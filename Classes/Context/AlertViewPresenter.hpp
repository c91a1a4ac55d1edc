#pragma once
// The context's alert presenter: shows the UI kit's alert view, with no delegate, on the main
// thread (posted there when asked from another queue). Any thread.

#include "Classes/Session/AlertPresenter.hpp"

namespace nqv {

class AlertViewPresenter : public AlertPresenter {
public:
    void showAlert(const std::string& title, const std::string& message, const std::string& buttonTitle) override;
};

}  // namespace nqv
