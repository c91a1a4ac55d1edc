#pragma once
// One sign-in flow: an ordered chain of steps sharing one LoginModel and one new QXSession, that
// settles the promise the context handed out: fulfilled with the session after the last step,
// rejected with the cancellation error ("com.nqv" 2125121000) when the viewer cancels. The promise
// settles once; a later fulfil or reject changes nothing.
//
// The steps and the presenter of their screens come from the screens' layer (`setStepFactory`,
// `setPresenter`); without a presenter screens are made but not shown (tests of the chain alone).
// Main queue only. The delegate (the presenter's host) and the context are held weakly; the flow
// owns its steps, model, session and navigation controller.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Login/LoginModel.hpp"
#include "Classes/Login/LoginTask.hpp"
#include "Classes/Session/QXSession.hpp"
#include "Classes/NQVPromise/Promise.hpp"

namespace nqv {

class ApplicationContext;
class ItemSelectionDelegate;
class LoginTaskManager;

// Shows the flow's screens: configures a step's new screen, opens the form sheet with the first
// one and pushes the rest; pops back to a step's screen; dismisses the form sheet.
class LoginFlowPresenter {
public:
    virtual ~LoginFlowPresenter() = default;
    // Called after `execute` of a step that has a screen.
    virtual void showScreenOfTask(LoginTaskManager& manager, LoginTask& task) = 0;
    // Pops to the step's screen, animated, when it is on the flow's stack.
    virtual void popToScreenOfTask(LoginTaskManager& manager, LoginTask& task) = 0;
    virtual void exitUIFlow(LoginTaskManager& manager) = 0;
};

class LoginTaskManager : public TaskManager, public std::enable_shared_from_this<LoginTaskManager> {
public:
    // Makes the steps of a flow (the intro flag tells whether the introduction comes first).
    using StepFactory = std::function<std::vector<LoginTaskPtr>(bool useIntroScreen)>;

    static std::shared_ptr<LoginTaskManager> initWithIntroScreen(bool useIntroScreen);
    // A flow dropped before it ended (replaced by a new one, or the application ends with it
    // open) rejects with the cancellation error: whoever waits on it is told, and the promise's
    // chain, which holds itself together while it waits, lets go.
    ~LoginTaskManager() override;
    // The steps every new flow gets; none until the sign-in screens install theirs, in which case
    // a flow ends at once with its session (and its viewer, if a step set one).
    static void setStepFactory(StepFactory factory);
    static void setPresenter(std::shared_ptr<LoginFlowPresenter> presenter);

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
    // Replaces the chain, wiring each step to this flow as the factory's steps are.
    void setSteps(std::vector<LoginTaskPtr> steps);
    bool isFinished() const { return finished_; }
    // The form sheet's navigation controller, made by the presenter with the first screen.
    const std::shared_ptr<platform::ui::ViewController>& navController() const { return navController_; }
    void setNavController(std::shared_ptr<platform::ui::ViewController> controller) { navController_ = std::move(controller); }

    // Runs the step after `sender`, the first with none; after the last step the flow is
    // dismissed and the promise fulfilled with the session.
    void next(const LoginTask* sender = nullptr) override;
    // Runs the step before `sender` again (popping back to its screen); nothing from the first.
    void previous(const LoginTask* sender) override;
    void onComplete(const LoginTask* sender) override { next(sender); }
    // The viewer cancelled: dismissed, and the promise rejects with the cancellation error.
    void cancel() override;
    void executeTask(const LoginTaskPtr& task);
    void exitUIFlow();

private:
    explicit LoginTaskManager(bool useIntroScreen);
    std::size_t indexOf(const LoginTask* sender) const;

    bool useIntroScreen_;
    bool finished_ = false;
    PromiseProvider<QXSessionPtr> promise_;
    std::weak_ptr<ItemSelectionDelegate> delegate_;
    std::weak_ptr<ApplicationContext> context_;
    LoginModelPtr loginModel_;
    QXSessionPtr session_;
    std::vector<LoginTaskPtr> steps_;
    std::shared_ptr<LoginFlowPresenter> presenter_;
    std::shared_ptr<platform::ui::ViewController> navController_;
};

using LoginTaskManagerPtr = std::shared_ptr<LoginTaskManager>;

}  // namespace nqv
