#pragma once
// A navigation controller: a stack of screens, the top one shown under a navigation bar. Push, pop,
// pop to the root or to a screen (returning the screens popped) and replacing the whole stack move
// between the old top and the new one in the platform's order:
//   new top's view loaded (viewDidLoad) -> delegate willShowViewController ->
//   old top viewWillDisappear -> new top viewWillAppear -> [transition] ->
//   old top viewDidDisappear -> new top viewDidAppear -> delegate didShowViewController.
// The appearance calls and the delegate's are made only while the navigation controller itself is
// on screen; when it appears, the delegate hears willShow for its top screen. Animated transitions
// end on the run loop's clock; a new change ends a running transition first. Popped screens are
// released once the transition has ended (the stack is their only owner).
//
// Children are shown full size under the bar (their top layout guide is the bar's bottom). The
// bar's back button pops, animated. The delegate is held weakly. Main thread only.

#include <memory>
#include <vector>

#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/UIKit/NavigationBar.hpp"
#include "Platform/UIKit/ViewController.hpp"

namespace platform::ui {

class NavigationController;

class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShowViewController(NavigationController&, ViewController&, bool /*animated*/) {}
    virtual void didShowViewController(NavigationController&, ViewController&, bool /*animated*/) {}
};

class NavigationController : public ViewController {
public:
    using Stack = std::vector<std::shared_ptr<ViewController>>;

    NavigationController();
    explicit NavigationController(std::shared_ptr<ViewController> root);
    ~NavigationController() override;

    std::string className() const override { return "NavigationController"; }

    const Stack& viewControllers() const { return stack_; }
    void setViewControllers(Stack screens, Animated animated = Animated::No);
    void pushViewController(const std::shared_ptr<ViewController>& screen, Animated animated);
    std::shared_ptr<ViewController> popViewController(Animated animated);
    Stack popToRootViewController(Animated animated);
    // Pops the screens above `screen`; none when it is not in the stack.
    Stack popToViewController(const ViewController& screen, Animated animated);
    std::shared_ptr<ViewController> topViewController() const { return stack_.empty() ? nullptr : stack_.back(); }
    // The screen the viewer sees: what the top screen presents, else the top screen.
    std::shared_ptr<ViewController> visibleViewController() const;

    std::shared_ptr<NavigationControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<NavigationControllerDelegate>& delegate) { delegate_ = delegate; }

    NavigationBar& navigationBar();
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, Animated animated = Animated::No);
    bool isTransitioning() const { return static_cast<bool>(pendingFinish_); }

    void loadView() override;

protected:
    std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const override;

private:
    class ContainerView;

    void willBeginAppearing(bool animated) override;
    void layoutGuidesDidChange() override;
    void transition(Stack newStack, Animated animated);
    void finishPendingTransition();
    void layoutContent();
    void updateBar();
    double childTopInset() const;

    Stack stack_;
    std::weak_ptr<NavigationControllerDelegate> delegate_;
    std::shared_ptr<NavigationBar> bar_;
    std::shared_ptr<View> contentView_;
    bool barHidden_ = false;
    std::function<void()> pendingFinish_;
    RunLoop::TimerToken pendingToken_ = 0;
};

}  // namespace platform::ui
