#pragma once
// The introduction's model: "Sign In" completes the introduction step. Main thread only; the step
// is held weakly (it owns this model).

#include <memory>

#include "Classes/Login/LoginTask.hpp"

namespace nqv {

class LoginIntroViewModel {
public:
    std::shared_ptr<LoginTask> task() const { return task_.lock(); }
    void setTask(std::weak_ptr<LoginTask> task) { task_ = std::move(task); }
    void signIn() {
        if (auto task = task_.lock()) task->onComplete();
    }

private:
    std::weak_ptr<LoginTask> task_;
};

}  // namespace nqv
