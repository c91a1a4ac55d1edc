#pragma once
// The base of every step of a sign-in flow: a fixed name, the flow's shared LoginModel (`context`),
// the step's screen once it has made one, and weak links to the flow's manager and session. A step
// is started with `execute` and reports with `onComplete`. Main queue only.
//
// The screen is held as the UI kit's view controller without this layer knowing its type: the
// presenter of the flow (installed by the screens' layer) shows and pops it.

#include <memory>
#include <string>

#include "Classes/Login/LoginModel.hpp"

namespace platform::ui {
class ViewController;
}

namespace nqv {

class QXSession;
class TaskManager;

class LoginTask : public std::enable_shared_from_this<LoginTask> {
public:
    LoginTask() = default;
    explicit LoginTask(std::string name) : name_(std::move(name)) {}
    virtual ~LoginTask() = default;

    virtual std::string name() const { return name_; }
    const LoginModelPtr& context() const { return context_; }
    void setContext(LoginModelPtr model) { context_ = std::move(model); }
    const std::shared_ptr<platform::ui::ViewController>& viewController() const { return viewController_; }
    void setViewController(std::shared_ptr<platform::ui::ViewController> screen) { viewController_ = std::move(screen); }
    std::shared_ptr<TaskManager> taskManager() const { return taskManager_.lock(); }
    void setTaskManager(std::weak_ptr<TaskManager> manager) { taskManager_ = std::move(manager); }
    std::shared_ptr<QXSession> session() const { return session_.lock(); }
    void setSession(std::weak_ptr<QXSession> session) { session_ = std::move(session); }

    // Overrides call the base first (it writes the step's name to the system log).
    virtual void execute();
    // Makes the step's screen and view model once; steps without a screen never call it.
    virtual void ensureViewController();
    // The step is done: its manager runs the next one.
    void onComplete();

private:
    std::string name_;
    LoginModelPtr context_;
    std::shared_ptr<platform::ui::ViewController> viewController_;
    std::weak_ptr<TaskManager> taskManager_;
    std::weak_ptr<QXSession> session_;
};

using LoginTaskPtr = std::shared_ptr<LoginTask>;

// What steps and screens call on the flow. Every sender must be a step of the flow.
class TaskManager {
public:
    virtual ~TaskManager() = default;
    virtual void next(const LoginTask* sender) = 0;
    virtual void previous(const LoginTask* sender) = 0;
    virtual void onComplete(const LoginTask* sender) = 0;
    virtual void cancel() = 0;
};

}  // namespace nqv
