/*
 * Runs one sign-in flow as a chain of steps. initWithIntroScreen builds the manager, copies the
 * process-wide step factory and presenter under one mutex, and wires each step the factory makes
 * to the shared model, session and this manager. next and previous find the sender's position in
 * steps_, execute the chosen step and ask the presenter to show its screen or pop back to it.
 * Running past the last step, or cancel, tears down the screens and settles the promise. finished_
 * records that the flow ended, so the destructor rejects only a flow left open.
 */
#include "Classes/Login/LoginTaskManager.hpp"

#include <algorithm>
#include <mutex>

#include "Categories/NSError+NQV.hpp"
#include "Platform/Dispatch/QueueChecks.hpp"
#include "Platform/Foundation/Precondition.hpp"

namespace nqv {
namespace {

// Process-wide settings read by every new flow; one mutex guards both the factory and the
// presenter, so a flow always copies a matching pair.
struct FactoryHolder {
    std::mutex mutex;
    LoginTaskManager::StepFactory factory;
    std::shared_ptr<LoginFlowPresenter> presenter;
};

// A function-local static, so the holder is built on first use, with thread-safe initialisation,
// whatever order other statics are set up in.
FactoryHolder& factoryHolder() {
    static FactoryHolder instance;
    return instance;
}

}  // namespace

LoginTaskManager::LoginTaskManager(bool useIntroScreen)
    : useIntroScreen_(useIntroScreen), loginModel_(std::make_shared<LoginModel>()), session_(QXSession::make()) {}

LoginTaskManager::~LoginTaskManager() {
    // Only a flow that never ended or was cancelled, and that was handed a promise, is rejected
    // here; a settled flow is left alone.
    if (!finished_ && promise_) promise_.reject(nqvErrorCanceled());
}

std::shared_ptr<LoginTaskManager> LoginTaskManager::initWithIntroScreen(bool useIntroScreen) {
    // The constructor is private, so make_shared can't reach it; shared ownership must exist
    // before setSteps, because setSteps calls shared_from_this.
    std::shared_ptr<LoginTaskManager> manager(new LoginTaskManager(useIntroScreen));
    StepFactory factory;
    {
        // The factory is copied out under the lock and called after the lock is released, so a
        // factory that calls setStepFactory or setPresenter itself does not deadlock on this
        // mutex.
        std::lock_guard lock(factoryHolder().mutex);
        factory = factoryHolder().factory;
        manager->presenter_ = factoryHolder().presenter;
    }
    // With no factory installed the flow has no steps; the first next then finds index 0 >= size 0
    // and ends at once.
    if (factory) manager->setSteps(factory(useIntroScreen));
    return manager;
}

void LoginTaskManager::setStepFactory(StepFactory factory) {
    std::lock_guard lock(factoryHolder().mutex);
    factoryHolder().factory = std::move(factory);
}

void LoginTaskManager::setPresenter(std::shared_ptr<LoginFlowPresenter> presenter) {
    std::lock_guard lock(factoryHolder().mutex);
    factoryHolder().presenter = std::move(presenter);
}

void LoginTaskManager::setSteps(std::vector<LoginTaskPtr> steps) {
    steps_ = std::move(steps);
    for (const auto& step : steps_) {
        // Checked per step after the move, so a null step stops the wiring with the earlier steps
        // already set up.
        platform::requireParameter(step != nullptr, "task");
        step->setContext(loginModel_);
        // Upcast to the TaskManager base that setTaskManager takes; shared_from_this needs the
        // shared ownership made in initWithIntroScreen.
        step->setTaskManager(std::static_pointer_cast<TaskManager>(shared_from_this()));
        step->setSession(session_);
    }
}

std::size_t LoginTaskManager::indexOf(const LoginTask* sender) const {
    // Matches by identity (the raw pointer), not by value; a sender that is not in the chain fails
    // the precondition.
    auto found = std::find_if(steps_.begin(), steps_.end(), [&](const LoginTaskPtr& step) { return step.get() == sender; });
    platform::requireParameter(found != steps_.end(), "[self.tasks containsObject:sender]");
    return static_cast<std::size_t>(found - steps_.begin());
}

void LoginTaskManager::next(const LoginTask* sender) {
    platform::requireMainThread();
    // A step may end the flow (and drop the last outside reference) from inside its execute.
    auto keepAlive = shared_from_this();
    std::size_t index = 0;
    // A null sender starts at step 0; otherwise the step after the sender runs. Example: with
    // three steps, a sender at index 2 gives 3, which ends the flow.
    if (sender) index = indexOf(sender) + 1;
    if (index >= steps_.size()) {
        exitUIFlow();
        // Set before the promise settles, so code reacting to the settlement sees a finished flow
        // and the destructor will not reject it later.
        finished_ = true;
        // A flow that ends without the session knowing its viewer (a "verify" result) still hands
        // over the viewer the steps found.
        if (!session_->currentUser() && loginModel_->user()) session_->setCurrentUser(loginModel_->user());
        // Ending without a promise is a fatal precondition failure, not a silent return.
        if (!promise_) platform::preconditionFailure("We must have a promise");
        promise_.fulfill(session_);
        return;
    }
    executeTask(steps_[index]);
}

void LoginTaskManager::previous(const LoginTask* sender) {
    platform::requireMainThread();
    auto keepAlive = shared_from_this();
    if (!sender) {
        // A null sender restarts from the first step; an empty chain does nothing.
        if (!steps_.empty()) executeTask(steps_.front());
        return;
    }
    const std::size_t index = indexOf(sender);
    // From the first step there is nothing to go back to, so nothing runs.
    if (index == 0) return;
    auto step = steps_[index - 1];
    // The pop happens before execute, so the earlier screen is back on top when its step runs
    // again; a step without a screen is only executed again.
    if (step->viewController() && presenter_) presenter_->popToScreenOfTask(*this, *step);
    executeTask(step);
}

void LoginTaskManager::cancel() {
    platform::requireMainThread();
    auto keepAlive = shared_from_this();
    // Cancelling needs a promise to reject; a cancel without one fails the precondition.
    platform::requireParameter(static_cast<bool>(promise_), "self.promise");
    exitUIFlow();
    finished_ = true;
    promise_.reject(nqvErrorCanceled());
}

void LoginTaskManager::executeTask(const LoginTaskPtr& task) {
    platform::requireParameter(task != nullptr, "task");
    // execute runs before the screen is shown, so a step can set up its view controller first; a
    // step that still has no view controller afterwards is not shown.
    task->execute();
    if (task->viewController() && presenter_) presenter_->showScreenOfTask(*this, *task);
}

void LoginTaskManager::exitUIFlow() {
    if (presenter_) presenter_->exitUIFlow(*this);
    // The screens hold the application context, which holds this flow: an ended flow lets go of
    // them, or the context, the flow and every screen would keep one another alive.
    for (const auto& step : steps_) step->setViewController(nullptr);
    // Dropping the navigation controller as well releases the form sheet's stack that the flow
    // held.
    navController_.reset();
}

}  // namespace nqv
