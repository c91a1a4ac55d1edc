#pragma once
// A navigation-menu entry of view type "subMenu" as a vertical stack: the entry's sub-menu, loaded
// for the current viewer, gives one child screen per entry (made by the delegate's router as if
// the entry had been chosen), stacked top to bottom in a scroll view, each as wide as the screen
// and, unless its entry says "grow", at most as high. Every successful load rebuilds the stack
// from scratch; the children it replaces leave the screen. A menu whose entries depend on the
// login state makes the screen reload it on every later change of the signed-in flag.
//
// Main thread only. The screen owns the scroll view, its child screens and the signed-in
// observation, which holds it weakly; loads are not withdrawn.

#include <memory>
#include <vector>

#include "Classes/DataModels/NavigationMenuDataModel.hpp"
#include "Classes/NQVPromise/Promise.hpp"
#include "Classes/ViewControllers/WEVMenuItemViewController.hpp"
#include "Platform/Reactive/Subscription.hpp"
#include "Platform/UIKit/ScrollView.hpp"

namespace nqv {

class ApplicationContext;

// The loaded sub-menu of a stack.
class PhoneMenuViewModel {
public:
    std::shared_ptr<const NavigationMenuDataModel> menu;

    // The context's current viewer, then the entry's sub-menu for that viewer (the signed-out menu
    // when nobody is signed in); a failed step rejects.
    static Promise<std::shared_ptr<PhoneMenuViewModel>> loadMenuViewModelFromItem(const std::shared_ptr<ApplicationContext>& context,
                                                                                   const ItemPtr& item);
};

class PhoneMenuViewController : public WEVMenuItemViewController {
public:
    std::string className() const override { return "PhoneMenuViewController"; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void loadViewModel();
    void setViewModel(std::shared_ptr<PhoneMenuViewModel> viewModel);
    void buildMenu(const PhoneMenuViewModel& viewModel);

    const std::shared_ptr<PhoneMenuViewModel>& viewModel() const { return viewModel_; }
    const std::shared_ptr<platform::ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::vector<std::shared_ptr<platform::ui::View>>& menuItemViews() const { return menuItemViews_; }
    bool observesSignedIn() const { return observingSignedIn_; }

private:
    std::shared_ptr<PhoneMenuViewModel> viewModel_;
    std::shared_ptr<platform::ui::ScrollView> scrollView_;
    std::shared_ptr<platform::ui::View> spacerView_;
    std::vector<std::shared_ptr<platform::ui::View>> menuItemViews_;
    std::vector<std::shared_ptr<platform::ui::ViewController>> menuChildren_;
    platform::Subscription signedInObservation_;
    bool observingSignedIn_ = false;
};

}  // namespace nqv
