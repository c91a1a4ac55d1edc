#pragma once
// A screen: a controller that owns a view tree (made on first use: loadView, then viewDidLoad),
// a navigation item, child screens, and the screen it presents.
//
// Appearance. A screen hears viewWillAppear / viewDidAppear and viewWillDisappear /
// viewDidDisappear as it comes on and goes off screen, never twice in a row for the same change:
// containers (navigation, page and split view controllers, presentation, the window's root) drive
// it with beginAppearanceTransition / endAppearanceTransition, and a screen passes each transition
// on to the children shown inside it (childrenForAppearance), parent first. Animated transitions
// end on the run loop's clock after kTransitionDuration; unanimated ones end at once.
//
// Presentation. present() shows a screen over the window of this one: full screen, or as a form
// sheet of its preferred content size (540 × 620 when it has none) centred on a tablet (full screen
// on a phone). The presenting screen (the topmost ancestor of the one asked) keeps the presented
// one strongly until it is dismissed; the presented screen's link back is weak. A full-screen
// presentation makes the presenter disappear; a form sheet does not. Completions run once, after
// the transition.
//
// Ownership: a screen owns its view, navigation item, children and presented screen; its parent and
// presenter links are weak, and its view only links back weakly, so a screen dropped by its
// container is released. Screens are made with std::make_shared. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/Animated.hpp"
#include "Platform/UIKit/LayoutGuide.hpp"
#include "Platform/UIKit/NavigationItem.hpp"
#include "Platform/UIKit/View.hpp"

namespace platform::ui {

class NavigationController;
class SplitViewController;
class Window;

namespace InterfaceOrientationMask {
inline constexpr unsigned kPortrait = 1u << 1;
inline constexpr unsigned kPortraitUpsideDown = 1u << 2;
inline constexpr unsigned kLandscapeRight = 1u << 3;
inline constexpr unsigned kLandscapeLeft = 1u << 4;
inline constexpr unsigned kLandscape = kLandscapeLeft | kLandscapeRight;
inline constexpr unsigned kAll = kPortrait | kPortraitUpsideDown | kLandscape;
inline constexpr unsigned kAllButUpsideDown = kPortrait | kLandscape;
}  // namespace InterfaceOrientationMask

enum class StatusBarStyle { Default = 0, LightContent = 1 };
enum class ModalPresentationStyle { FullScreen = 0, PageSheet = 1, FormSheet = 2, CurrentContext = 3, OverFullScreen = 5 };
enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };

class ViewController : public std::enable_shared_from_this<ViewController> {
public:
    static constexpr double kTransitionDuration = 0.35;
    static constexpr double kStatusBarHeight = 20;
    static constexpr Size kDefaultFormSheetSize{540, 620};

    ViewController();
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    virtual std::string className() const { return "ViewController"; }

    // ---- View -----------------------------------------------------------------------------
    // The view, loaded on first use.
    const std::shared_ptr<View>& view();
    bool isViewLoaded() const { return view_ != nullptr; }
    // Makes the view; overrides call setView. The base makes a plain view of the screen's size.
    virtual void loadView();
    void setView(std::shared_ptr<View> view);
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    // Called from the view the base loadView makes: around its layout, and for its constraints
    // (overrides of updateViewConstraints call the base last).
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    virtual void updateViewConstraints();

    // ---- Title and navigation item --------------------------------------------------------
    const std::string& title() const { return title_; }
    // Also the navigation item's title.
    void setTitle(std::string title);
    NavigationItem& navigationItem() { return *navigationItem_; }
    const std::shared_ptr<NavigationItem>& navigationItemPointer() const { return navigationItem_; }

    // ---- Containment ----------------------------------------------------------------------
    std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    // Adds a child (it hears willMoveToParentViewController first); the caller adds its view and
    // then tells it didMoveToParentViewController.
    void addChildViewController(const std::shared_ptr<ViewController>& child);
    // Removes from the parent (it hears didMoveToParentViewController(nullptr)).
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController* parent);
    // The base makes a child that arrives inside an appeared parent appear, and one that leaves
    // disappear; overrides call the base.
    virtual void didMoveToParentViewController(ViewController* parent);
    bool isMovingToParentViewController() const { return movingToParent_; }
    bool isMovingFromParentViewController() const { return movingFromParent_; }
    // The nearest ancestor (or this) of that kind.
    NavigationController* navigationController() const;
    SplitViewController* splitViewController() const;

    // ---- Presentation ---------------------------------------------------------------------
    void presentViewController(const std::shared_ptr<ViewController>& screen, Animated animated,
                               std::function<void()> completion = {});
    // Dismisses what this screen (or its topmost ancestor) presents, or else this screen itself.
    void dismissViewController(Animated animated, std::function<void()> completion = {});
    std::shared_ptr<ViewController> presentedViewController() const;
    std::shared_ptr<ViewController> presentingViewController() const;
    bool isBeingPresented() const { return beingPresented_; }
    bool isBeingDismissed() const { return beingDismissed_; }
    ModalPresentationStyle modalPresentationStyle() const { return presentationStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle style) { presentationStyle_ = style; }
    Size preferredContentSize() const { return preferredContentSize_; }
    void setPreferredContentSize(Size size) { preferredContentSize_ = size; }

    // ---- Layout guides, orientation, status bar -----------------------------------------
    // The guides, installed in the view on first use; their lengths are the bars above and below
    // the screen where its container puts it.
    LayoutGuide& topLayoutGuide();
    LayoutGuide& bottomLayoutGuide();
    double topLayoutGuideLength() const { return topGuideLength_; }
    double bottomLayoutGuideLength() const { return bottomGuideLength_; }
    // Containers set these for the screens they show.
    void setLayoutGuideLengths(double top, double bottom);
    virtual unsigned supportedInterfaceOrientations() const;
    virtual bool shouldAutorotate() const { return true; }
    virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::Default; }

    // ---- Appearance -----------------------------------------------------------------------
    AppearanceState appearanceState() const { return appearance_; }
    bool isVisible() const { return appearance_ == AppearanceState::Appeared; }
    void beginAppearanceTransition(bool isAppearing, Animated animated);
    void endAppearanceTransition();

    // ---- Editing --------------------------------------------------------------------------
    bool isEditing() const { return editing_; }
    virtual void setEditing(bool editing, Animated animated);

    // ---- Actions up the responder chain ---------------------------------------------------
    // Answers a named action sent up the chain; true when handled.
    virtual bool handleAction(const std::string& /*action*/, View* /*sender*/) { return false; }
    // Sends an action from a view: each view up to the root, with the screen whose view it is
    // (and that screen's parents and presenters) after it, then the application delegate.
    static bool sendAction(const std::string& action, View& from);
    // The screen whose view this is, if any.
    static std::shared_ptr<ViewController> viewControllerForView(const View& view);

    template <typename T>
    std::shared_ptr<T> sharedAs() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }

protected:
    // The children that appear and disappear with this screen: the base gives the children whose
    // views are inside this screen's view.
    virtual std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const;
    // Runs `finish` after the transition: at once, or on the run loop's clock when animated.
    static void afterTransition(Animated animated, std::function<void()> finish);

private:
    // Hooks for the platform's containers: the screen has begun to appear (after its own
    // viewWillAppear, before its children's), and its guide lengths changed.
    virtual void willBeginAppearing(bool /*animated*/) {}
    virtual void layoutGuidesDidChange() {}

    friend class ViewControllerView;
    friend class NavigationController;
    friend class PageViewController;
    friend class SplitViewController;
    friend class Popover;
    friend class Application;

    // Whether no container, presenter or window root holds this screen.
    bool isFreeStanding() const;
    void finishPresentation(std::function<void()> completion);
    void finishDismissal(std::function<void()> completion);
    ViewController* presentationHost();

    std::shared_ptr<View> view_;
    std::string title_;
    std::shared_ptr<NavigationItem> navigationItem_;
    std::weak_ptr<ViewController> parent_;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenter_;
    std::shared_ptr<View> presentationContainer_;
    ModalPresentationStyle presentationStyle_ = ModalPresentationStyle::FullScreen;
    Size preferredContentSize_;
    std::shared_ptr<LayoutGuide> topGuide_;
    std::shared_ptr<LayoutGuide> bottomGuide_;
    double topGuideLength_ = 0;
    double bottomGuideLength_ = 0;
    AppearanceState appearance_ = AppearanceState::Disappeared;
    bool lastTransitionAnimated_ = false;
    bool beingPresented_ = false;
    bool beingDismissed_ = false;
    bool movingToParent_ = false;
    bool movingFromParent_ = false;
    bool editing_ = false;
    bool heldByPopover_ = false;
};

// The root view the base loadView makes: it tells its screen of layout and constraint passes.
class ViewControllerView : public View {
public:
    explicit ViewControllerView(const Rect& frame) : View(frame) {}
    std::string className() const override { return "ViewControllerView"; }
    void layoutSubviews() override;
    void updateConstraints() override;
    // A screen that no container, presenter or window holds appears and disappears with its view's
    // window, as on the platform.
    void willMoveToWindow(Window* newWindow) override;
    void didMoveToWindow() override;
    // The plain view's constraint pass (the screen's updateViewConstraints ends with it).
    void updateOwnConstraints() { View::updateConstraints(); }

private:
    friend class ViewController;
    std::weak_ptr<ViewController> owner_;
};

}  // namespace platform::ui
