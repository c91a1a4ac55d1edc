#pragma once
// One sign-in flow: an ordered chain of steps sharing one LoginModel and one new QXSession, that
// settles the promise the context handed out: fulfilled with the session after the last step,
// rejected with the cancellation error ("com.nqv" 2125121000) when the viewer cancels.
//
// The steps are pluggable (the screens of each step come with the sign-in screens): a step is
// started with the manager and calls `next(self)` when done, or `cancel()`. The introduction step
// comes first only when the flow was made with an intro screen. Main queue only. The delegate
// (the presenter) and the context are held weakly; the flow owns its steps, model and session.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Login/LoginModel.hpp"
#include "Classes/Session/QXSession.hpp"
#include "Classes/NQVPromise/Promise.hpp"

namespace nqv {

class ApplicationContext;
class ItemSelectionDelegate;
class LoginTaskManager;

// One step of the flow.
class LoginTask {
public:
    virtual ~LoginTask() = default;
    virtual std::string name() const = 0;
    // Starts the step; it calls manager.next(this) when done (or manager.cancel()).
    virtual void start(LoginTaskManager& manager) = 0;
};

using LoginTaskPtr = std::shared_ptr<LoginTask>;

class LoginTaskManager : public std::enable_shared_from_this<LoginTaskManager> {
public:
    // Makes the steps of a flow (the intro flag tells whether the introduction comes first).
    using StepFactory = std::function<std::vector<LoginTaskPtr>(bool useIntroScreen)>;

    static std::shared_ptr<LoginTaskManager> initWithIntroScreen(bool useIntroScreen);
    // The steps every new flow gets; none until the sign-in screens install theirs, in which case
    // a flow ends at once with its session (and its viewer, if a step set one).
    static void setStepFactory(StepFactory factory);

    bool useIntroScreen() const { return useIntroScreen_; }
    void setPromise(PromiseProvider<QXSessionPtr> promise) { promise_ = std::move(promise); }
    Promise<QXSessionPtr> promise() const { return promise_.promise(); }
    void setDelegate(std::weak_ptr<ItemSelectionDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ItemSelectionDelegate> delegate() const { return delegate_.lock(); }
    void setContext(std::weak_ptr<ApplicationContext> context) { context_ = std::move(context); }
    std::shared_ptr<ApplicationContext> context() const { return context_.lock(); }
    const LoginModelPtr& loginModel() const { return loginModel_; }
    const QXSessionPtr& session() const { return session_; }
    const std::vector<LoginTaskPtr>& steps() const { return steps_; }
    void setSteps(std::vector<LoginTaskPtr> steps) { steps_ = std::move(steps); }
    bool isFinished() const { return finished_; }

    // Starts the step after `sender`; the first with none. After the last step the flow ends
    // and fulfils its promise with the session (its current user from the login model's user
    // when the session has none yet).
    void next(const LoginTask* sender = nullptr);
    // The viewer cancelled: the promise rejects with the cancellation error.
    void cancel();

private:
    explicit LoginTaskManager(bool useIntroScreen);
    void finish();

    bool useIntroScreen_;
    bool finished_ = false;
    PromiseProvider<QXSessionPtr> promise_;
    std::weak_ptr<ItemSelectionDelegate> delegate_;
    std::weak_ptr<ApplicationContext> context_;
    LoginModelPtr loginModel_;
    QXSessionPtr session_;
    std::vector<LoginTaskPtr> steps_;
};

using LoginTaskManagerPtr = std::shared_ptr<LoginTaskManager>;

}  // namespace nqv
