#pragma once
// A page view controller: shows one page (a screen) at a time and turns to its neighbours when the
// viewer swipes. The neighbours are asked of the data source when a swipe begins, every time (no
// page is cached). A swipe that covers more than half the width, or is flicked faster than
// kFlickVelocity in its direction, completes; a shorter one is abandoned and the page that was shown
// stays. Either way, once the turn's animation has ended (on the run loop's clock), the delegate
// hears didFinishAnimating with the pages shown before and whether the turn completed. The pages
// appear and disappear as they come and go (an abandoned turn takes back the appearance it began).
//
// setViewControllers shows pages directly, in a direction, with a completion after the animation;
// the delegate is not told. The data source and the delegate are held weakly. Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/UIKit/PanGestureRecognizer.hpp"
#include "Platform/UIKit/ViewController.hpp"

namespace platform::ui {

class PageViewController;

enum class PageViewControllerTransitionStyle { PageCurl = 0, Scroll = 1 };
enum class PageViewControllerNavigationOrientation { Horizontal = 0, Vertical = 1 };
enum class PageViewControllerNavigationDirection { Forward = 0, Reverse = 1 };

class PageViewControllerDataSource {
public:
    virtual ~PageViewControllerDataSource() = default;
    virtual std::shared_ptr<ViewController> viewControllerBeforeViewController(PageViewController&, ViewController&) = 0;
    virtual std::shared_ptr<ViewController> viewControllerAfterViewController(PageViewController&, ViewController&) = 0;
};

class PageViewControllerDelegate {
public:
    virtual ~PageViewControllerDelegate() = default;
    virtual void willTransitionToViewControllers(PageViewController&, const std::vector<std::shared_ptr<ViewController>>&) {}
    virtual void didFinishAnimating(PageViewController&, bool /*finished*/,
                                    const std::vector<std::shared_ptr<ViewController>>& /*previousViewControllers*/,
                                    bool /*completed*/) {}
};

class PageViewController : public ViewController {
public:
    using Pages = std::vector<std::shared_ptr<ViewController>>;
    static constexpr double kFlickVelocity = 300;

    PageViewController(PageViewControllerTransitionStyle style, PageViewControllerNavigationOrientation orientation,
                       nlohmann::json options = nullptr);
    ~PageViewController() override;

    std::string className() const override { return "PageViewController"; }

    PageViewControllerTransitionStyle transitionStyle() const { return style_; }
    PageViewControllerNavigationOrientation navigationOrientation() const { return orientation_; }

    std::shared_ptr<PageViewControllerDataSource> dataSource() const { return dataSource_.lock(); }
    virtual void setDataSource(const std::shared_ptr<PageViewControllerDataSource>& dataSource) { dataSource_ = dataSource; }
    std::shared_ptr<PageViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<PageViewControllerDelegate>& delegate) { delegate_ = delegate; }

    // The pages shown.
    const Pages& viewControllers() const { return pages_; }
    void setViewControllers(Pages pages, PageViewControllerNavigationDirection direction, Animated animated,
                            std::function<void(bool finished)> completion = {});
    // The direction of the last page change.
    PageViewControllerNavigationDirection lastDirection() const { return lastDirection_; }

    PanGestureRecognizer& panGestureRecognizer();
    void loadView() override;

protected:
    std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const override;

private:
    void handlePan(PanGestureRecognizer& recognizer);
    void beginTurn(PageViewControllerNavigationDirection direction);
    void endTurn(bool completed);
    void finishPending();
    void showPagesNow(const Pages& pages);
    bool isOnScreen() const;

    PageViewControllerTransitionStyle style_;
    PageViewControllerNavigationOrientation orientation_;
    std::weak_ptr<PageViewControllerDataSource> dataSource_;
    std::weak_ptr<PageViewControllerDelegate> delegate_;
    Pages pages_;
    std::shared_ptr<PanGestureRecognizer> pan_;
    // The page coming in during a swipe, and the direction it comes from.
    std::shared_ptr<ViewController> incoming_;
    PageViewControllerNavigationDirection turnDirection_ = PageViewControllerNavigationDirection::Forward;
    PageViewControllerNavigationDirection lastDirection_ = PageViewControllerNavigationDirection::Forward;
    std::function<void()> pendingFinish_;
    RunLoop::TimerToken pendingToken_ = 0;
};

}  // namespace platform::ui
