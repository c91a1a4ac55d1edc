#pragma once
// The registration success screen's model: records whether the viewer wants to set parental
// controls now, then completes the step. Main thread only; the step is held weakly.

#include <memory>

#include "Classes/Login/LoginTask.hpp"

namespace nqv {

class RegistrationSuccessViewModel {
public:
    std::shared_ptr<LoginTask> task() const { return task_.lock(); }
    void setTask(std::weak_ptr<LoginTask> task) { task_ = std::move(task); }
    void completeTask(bool setParentalControls) {
        auto task = task_.lock();
        if (!task) return;
        if (task->context()) task->context()->setUserOptedToSetParentalControls(setParentalControls);
        task->onComplete();
    }

private:
    std::weak_ptr<LoginTask> task_;
};

}  // namespace nqv
