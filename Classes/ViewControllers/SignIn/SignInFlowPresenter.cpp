/*
 * Puts a sign-in flow's screens on screen for the task manager. `showScreenOfTask` wires a login
 * screen to the manager. The first time, it also creates the flow's navigation controller, stores
 * it in the manager and presents it over the manager's delegate; then it pushes the step's screen.
 * `popToScreenOfTask` returns to an earlier step's screen on that stack, and `exitUIFlow`
 * dismisses the sheet. All three go through the navigation controller stored in the manager.
 */
#include "Classes/ViewControllers/SignIn/SignInFlowPresenter.hpp"

#include <algorithm>

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/ViewControllers/ItemSelectionDelegate.hpp"
#include "Classes/ViewControllers/UserProfile/WEVLoginViewController.hpp"
#include "Platform/UIKit/Color.hpp"
#include "Platform/UIKit/NavigationBar.hpp"
#include "Platform/UIKit/NavigationController.hpp"

namespace nqv {

using namespace platform::ui;

namespace {

// The manager's delegate, when it is a view controller, presents the flow; otherwise this gives
// null, and nothing is presented or dismissed.
std::shared_ptr<ViewController> hostOf(LoginTaskManager& manager) {
    return std::dynamic_pointer_cast<ViewController>(manager.delegate());
}

}  // namespace

void SignInFlowPresenter::showScreenOfTask(LoginTaskManager& manager, LoginTask& task) {
    auto screen = task.viewController();
    // A step without a screen, or whose screen already has a navigation controller, is left as is,
    // so a re-run step is not pushed twice.
    if (!screen || screen->navigationController()) return;
    if (auto login = std::dynamic_pointer_cast<WEVLoginViewController>(screen)) {
        // Login screens get the same manager, delegate and context as the flow.
        login->setTaskManager(std::static_pointer_cast<TaskManager>(manager.shared_from_this()));
        login->setDelegate(manager.delegate());
        login->setContext(manager.context());
    }
    auto navigation = std::dynamic_pointer_cast<NavigationController>(manager.navController());
    if (!navigation) {
        navigation = std::make_shared<NavigationController>();
        navigation->setModalPresentationStyle(ModalPresentationStyle::FormSheet);
        navigation->setPreferredContentSize(Size{500, 500});
        // The app's dark bar: the logo on the introduction is drawn for it.
        navigation->navigationBar().setBarTintColor(Color::black());
        navigation->navigationBar().titleLabel().setTextColor(Color::whiteColor());
        manager.setNavController(navigation);
        if (auto host = hostOf(manager)) host->presentViewController(navigation, Animated::Yes);
    }
    // The first screen is pushed onto the sheet just after its presentation starts.
    navigation->pushViewController(screen, Animated::No);
}

void SignInFlowPresenter::popToScreenOfTask(LoginTaskManager& manager, LoginTask& task) {
    auto navigation = std::dynamic_pointer_cast<NavigationController>(manager.navController());
    auto screen = task.viewController();
    // Pops only to a screen that sits on the flow's own stack.
    if (!navigation || !screen || screen->navigationController() != navigation.get()) return;
    navigation->popToViewController(*screen, Animated::Yes);
}

void SignInFlowPresenter::exitUIFlow(LoginTaskManager& manager) {
    auto host = hostOf(manager);
    // Only the flow's own form sheet: the root may present something else by then.
    if (host && manager.navController() && host->presentedViewController() == manager.navController()) {
        host->dismissViewController(Animated::Yes);
    }
}

}  // namespace nqv
