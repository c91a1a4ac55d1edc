/*
 * Lays out the sign-in introduction: the logo as the navigation title view, two paragraphs and two
 * full-width buttons, with metrics recorded under the "Sign In/Up" page. Sign In records its own
 * event and then asks the view model to complete the introduction step. Browse records its own
 * event and then runs the base class's cancel. Button actions capture the controller weakly and
 * reach it only through these two methods.
 */
#include "Classes/ViewControllers/UserProfile/LoginIntroViewController.hpp"

#include "Classes/Metrics/NQVMetrics.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Classes/Views/UIButton+Additions.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/ControlEvents.hpp"
#include "Platform/UIKit/Image.hpp"
#include "Platform/UIKit/ImageView.hpp"
#include "Platform/UIKit/NavigationItem.hpp"

namespace nqv {

using namespace platform::ui;

void LoginIntroViewController::viewDidLoad() {
    WEVLoginViewController::viewDidLoad();
    // Recorded once each time the view loads, not on every appearance.
    recordPage("Sign In/Up", NQVMetricsRegistrationPointSignInUpPage);
    navigationItem().setTitleView(std::make_shared<ImageView>(Image::named("NQVQXlogo")));
    View& root = *view();

    auto first = NQVLabel::createFormParagraphLabel();
    first->setText(platform::localizedString("NQV QX is free with your cable subscription."));
    signInButton_ = createFormButton();
    signInButton_->setTitle(platform::localizedString("Sign In"));
    auto second = NQVLabel::createFormParagraphLabel();
    second->setText(platform::localizedString(
        "Subscribe to NQV to be eligible for NQV QX as it becomes available from your television provider.\n\n"
        "Don't have NQV?\n\nPlease contact your television provider to subscribe."));
    browseButton_ = createFormButton();
    browseButton_->setTitle(platform::localizedString("Browse NQV QX"));
    root.addSubview(first);
    root.addSubview(second);
    root.addSubview(signInButton_);
    root.addSubview(browseButton_);

    // The same 16-point side insets for all four views; their vertical positions are set below.
    for (View* view : {static_cast<View*>(first.get()), static_cast<View*>(signInButton_.get()),
                       static_cast<View*>(second.get()), static_cast<View*>(browseButton_.get())}) {
        pinEdgeToSuperviewEdge(*view, Edge::Left, 16);
        pinEdgeToSuperviewEdge(*view, Edge::Right, 16);
    }
    // The first paragraph sits 20 points under the top layout guide and never nearer than 20
    // points to the superview's top.
    pinEdgeToSuperviewEdge(*first, Edge::Top, 20, LayoutRelation::GreaterOrEqual);
    pinToTopLayoutGuide(*first, topLayoutGuide(), 20);
    pinEdge(*signInButton_, Edge::Top, Edge::Bottom, *first, 20);
    setDimension(*signInButton_, Dimension::Height, 44);
    // The second paragraph only needs to be at least 20 points below Sign In; Browse is anchored
    // 20 points above the bottom, and the remaining height lies between them.
    pinEdge(*second, Edge::Top, Edge::Bottom, *signInButton_, 20, LayoutRelation::GreaterOrEqual);
    pinEdgeToSuperviewEdge(*browseButton_, Edge::Bottom, 20);
    setDimension(*browseButton_, Dimension::Height, 44);

    // Weak captures, so the actions held by the controller's own buttons do not keep the
    // controller alive.
    std::weak_ptr<LoginIntroViewController> weak = sharedAs<LoginIntroViewController>();
    addControlAction(*signInButton_, ControlEvent::kTouchUpInside, [weak](Control&) {
        if (auto self = weak.lock()) self->signInPressed();
    });
    addControlAction(*browseButton_, ControlEvent::kTouchUpInside, [weak](Control&) {
        if (auto self = weak.lock()) self->cancelPressed();
    });
    root.setNeedsUpdateConstraints();
}

void LoginIntroViewController::signInPressed() {
    // The event is recorded even when there is no view model and nothing else happens.
    recordPage("Sign In/Up", NQVMetricsRegistrationPointSignInButtonSignInUpPage);
    if (viewModel_) viewModel_->signIn();
}

void LoginIntroViewController::cancelPressed() {
    recordPage("Sign In/Up", NQVMetricsRegistrationPointBrowseSignInUpPage);
    // The browse event is recorded before the shared cancel behaviour runs.
    WEVLoginViewController::cancelPressed();
}

}  // namespace nqv
