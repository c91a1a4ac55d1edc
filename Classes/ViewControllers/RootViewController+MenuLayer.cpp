// The two layers the root puts over its own view: the menu layer (a navigation controller whose
// root is a fresh section menu) and the loading overlay. Both fade in and out over 0.2 s.

#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/ViewControllers/RootViewController.hpp"
#include "Classes/ViewControllers/WEVSectionMenuViewController.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/UIKit/ActivityIndicatorView.hpp"
#include "Platform/UIKit/Animation.hpp"
#include "Platform/UIKit/AutoLayout.hpp"

namespace nqv {

namespace ui = platform::ui;

// A second show while the layer exists returns at once, so only one menu layer is built. The fresh
// menu gets the root's context, the root as selection delegate, the root navigation item, a close
// button, the logo as title view and the default right buttons. Chosen entries reach
// sectionMenuEntryChosen through a weak pointer, so the menu does not keep the root alive.
void RootViewController::menuVisible(bool visible) {
    if (visible) {
        if (menuLayerNavController_) return;
        auto self = std::static_pointer_cast<RootViewController>(shared_from_this());
        auto menu = std::make_shared<WEVSectionMenuViewController>();
        menu->setContext(context_);
        menu->setDelegate(std::weak_ptr<ItemSelectionDelegate>(self));
        menu->setItem(AppConfiguration::rootNavigationItem());
        menu->navigationItem().setLeftBarButtonItem(imageButton(kImageName_MenuButton, &RootViewController::menuClosePressed));
        auto logo = std::make_shared<ui::ImageView>(ui::Image::named(kImageName_NQVQXLogo));
        logo->setAccessibilityIdentifier(kImageName_NQVQXLogo);
        menu->navigationItem().setTitleView(logo);
        menu->navigationItem().setRightBarButtonItems(defaultNavigationBarRightButtons());
        auto weak = weakSelf();
        menu->configureWithSelectionBlock([weak](const std::shared_ptr<WEVNavigationMenuItem>& entry) {
            if (auto root = weak.lock()) root->sectionMenuEntryChosen(entry);
        });

        // The menu becomes the navigation controller's root; the root is its delegate, and its
        // background is clear.
        auto layer = std::make_shared<ui::NavigationController>(menu);
        layer->view()->setBackgroundColor(ui::Color::clear());
        layer->setDelegate(self);
        styleNavigationBar(*layer);
        layer->view()->setAlpha(0);
        // Stored before its view is added, so topNavigationController sends pushes into the layer
        // straight away.
        menuLayerNavController_ = layer;

        auto& root = *view();
        auto& layerView = *layer->view();
        layerView.setTranslatesAutoresizingMaskIntoConstraints(false);
        root.addSubview(layer->view());
        // The layer covers the root's view from the top layout guide down to the bottom and both
        // sides.
        ui::pinToTopLayoutGuide(layerView, topLayoutGuide(), 0);
        ui::pinEdgeToSuperviewEdge(layerView, ui::Edge::Left, 0);
        ui::pinEdgeToSuperviewEdge(layerView, ui::Edge::Right, 0);
        ui::pinEdgeToSuperviewEdge(layerView, ui::Edge::Bottom, 0);
        // It starts at alpha 0 and fades to fully opaque.
        ui::animate(kLayerFadeDuration, 0, 0, [layer] { layer->view()->setAlpha(1); });
        return;
    }
    // From here on the top navigation controller is no longer the closing layer.
    auto closing = std::move(menuLayerNavController_);
    menuLayerNavController_.reset();
    // Hiding when no layer is open does nothing.
    if (!closing) return;
    ui::animate(
        kLayerFadeDuration, 0, 0, [closing] { closing->view()->setAlpha(0); },
        [closing](bool) {
            // The view leaves the screen only after the fade ends. The completion captures the
            // controller, which keeps it alive until then.
            closing->willMoveToParentViewController(nullptr);
            closing->view()->removeFromSuperview();
            closing->removeFromParentViewController();
        });
}

void RootViewController::sectionMenuEntryChosen(const std::shared_ptr<WEVNavigationMenuItem>& entry) {
    if (!entry) return;
    // The settings screen is pushed through pushViewController, which targets the layer because it
    // is the top navigation controller.
    if (entry->type() == kLandingTypeSettings) {
        // The settings screen opens inside the layer, which stays open.
        auto screen = viewControllerForItem(entry, nullptr);
        // A settings entry that no route serves is logged as a warning and the layer stays as it
        // is.
        if (!screen) {
            platform::logFormat(platform::LogLevel::Warning, "No screen serves the settings entry \"{}\"",
                                entry->viewType().value_or(""));
            return;
        }
        pushViewController(screen);
        return;
    }
    // Any other entry closes the layer first, then becomes the current section.
    menuClosePressed();
    sectionManager_->newCurrentSection(entry);
}

void RootViewController::menuBackPressed() {
    auto& top = topNavigationController();
    // Pops only when something sits above the stack's root, so the bottom screen never pops.
    if (top.viewControllers().size() > 1) top.popViewController(ui::Animated::Yes);
}

void RootViewController::presentLoadingIndicatorWhileProcessingPromise(const NQVPromisePtr& promise) {
    // Only one overlay at a time: while one is up, or for a null promise, nothing is shown and the
    // promise is not observed.
    if (loadingIndicator_ || !promise) return;
    auto weak = weakSelf();
    auto main = platform::DispatchQueue::main();
    // Show and hide are both queued on the main queue, so a promise that settles at once still
    // shows and then hides, in that order.
    main->async([weak] {
        if (auto self = weak.lock()) self->showLoadingIndicator();
    });
    auto hide = [weak, main] {
        main->async([weak] {
            if (auto self = weak.lock()) self->hideLoadingIndicator();
        });
    };
    // An observation: it does not keep the promise from being cancelled by its consumers.
    promise->observe([hide](const std::any&) { hide(); }, [hide](const platform::ErrorPtr&) { hide(); });
}

void RootViewController::showLoadingIndicator() {
    // Any overlay still in the view is taken out before the new one is made.
    if (loadingIndicator_) loadingIndicator_->removeFromSuperview();
    auto overlay = std::make_shared<ui::View>();
    overlay->setTranslatesAutoresizingMaskIntoConstraints(false);
    loadingIndicator_ = overlay;
    view()->addSubview(overlay);
    ui::pinEdgesToSuperviewEdges(*overlay);
    overlay->setAlpha(0);
    auto spinner = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::WhiteLarge);
    spinner->setTranslatesAutoresizingMaskIntoConstraints(false);
    spinner->startAnimating();
    overlay->addSubview(spinner);
    ui::centerInSuperview(*spinner);
    // Begin-from-current-state lets this fade start from whatever alpha is on screen when it
    // begins.
    ui::animate(kLayerFadeDuration, 0, ui::AnimationOption::kBeginFromCurrentState, [overlay] { overlay->setAlpha(1); });
}

void RootViewController::hideLoadingIndicator() {
    if (!loadingIndicator_) return;
    auto overlay = loadingIndicator_;
    auto weak = weakSelf();
    ui::animate(
        kLayerFadeDuration, 0, ui::AnimationOption::kBeginFromCurrentState, [overlay] { overlay->setAlpha(0); },
        [weak](bool) {
            auto self = weak.lock();
            // Uses the member as it stands when the fade ends. It removes that overlay and clears
            // the member, so a later promise can show a new one.
            if (!self || !self->loadingIndicator_) return;
            self->loadingIndicator_->removeFromSuperview();
            self->loadingIndicator_.reset();
        });
}

}  // namespace nqv
