/*
 * Builds the parental-controls question shown after registration: a heading, an explanatory
 * paragraph, and two half-width buttons side by side along the bottom edge. Each button records
 * its own metrics point and then passes the viewer's choice to the view model, which completes the
 * step. The controller keeps no state beyond its view model and the two buttons.
 */
#include "Classes/ViewControllers/UserProfile/RegistrationSuccessViewController.hpp"

#include "Classes/Metrics/NQVMetrics.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Classes/Views/UIButton+Additions.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/ControlEvents.hpp"
#include "Platform/UIKit/NavigationItem.hpp"

namespace nqv {

using namespace platform::ui;

void RegistrationSuccessViewController::viewDidLoad() {
    WEVLoginViewController::viewDidLoad();
    recordPage("Parental Controls Page", NQVMetricsRegistrationPointParentalControlsPage);
    navigationItem().setTitle(platform::localizedString("Success"));
    // Together with the cleared right-hand items, this leaves the two bottom buttons as the only
    // ways off the screen.
    navigationItem().setHidesBackButton(true);
    navigationItem().setRightBarButtonItems({});
    View& root = *view();

    auto heading = makeAutoLayoutView<NQVLabel>();
    heading->setLabelType(11);
    heading->setText(platform::localizedString("Welcome!"));
    auto paragraph = NQVLabel::createFormParagraphLabel();
    paragraph->setText(platform::localizedString(
        "You have successfully signed up for NQV QX.\n\nParental Controls allow you to restrict content for your "
        "Primary Account and Sub-Accounts.\n\nYou can also set Parental Controls at any time in the Settings section. "
        "Do you want to set Parental Controls now?"));
    setParentalControlsButton_ = createFormButton();
    setParentalControlsButton_->setTitle(platform::localizedString("Set Now"));
    cancelButton_ = createFormButton();
    cancelButton_->setTitle(platform::localizedString("No Thanks"));
    root.addSubview(heading);
    root.addSubview(paragraph);
    root.addSubview(setParentalControlsButton_);
    root.addSubview(cancelButton_);

    // Both labels get the same 16-point inset from the left and right edges.
    for (View* text : {static_cast<View*>(heading.get()), static_cast<View*>(paragraph.get())}) {
        pinEdgeToSuperviewEdge(*text, Edge::Left, 16);
        pinEdgeToSuperviewEdge(*text, Edge::Right, 16);
    }
    // The heading sits 20 points below the top layout guide and at least 20 points below the
    // view's top edge. The paragraph follows at least 20 points under the heading.
    pinEdgeToSuperviewEdge(*heading, Edge::Top, 20, LayoutRelation::GreaterOrEqual);
    pinToTopLayoutGuide(*heading, topLayoutGuide(), 20);
    pinEdge(*paragraph, Edge::Top, Edge::Bottom, *heading, 20, LayoutRelation::GreaterOrEqual);
    // One button is pinned to the left edge and the other to the right. Each takes half the root
    // view's width, so together they span the bottom edge with no gap.
    pinEdgeToSuperviewEdge(*setParentalControlsButton_, Edge::Left);
    pinEdgeToSuperviewEdge(*cancelButton_, Edge::Right);
    for (View* button : {static_cast<View*>(setParentalControlsButton_.get()), static_cast<View*>(cancelButton_.get())}) {
        matchDimension(*button, Dimension::Width, Dimension::Width, root, 0, 0.5);
        pinEdgeToSuperviewEdge(*button, Edge::Bottom);
        // Fixed at 44 points, the same height the registration screen gives its button.
        setDimension(*button, Dimension::Height, 44);
    }

    // The actions capture only a weak reference, so the closures do not hold the controller; a
    // press after it is gone does nothing.
    std::weak_ptr<RegistrationSuccessViewController> weak = sharedAs<RegistrationSuccessViewController>();
    addControlAction(*setParentalControlsButton_, ControlEvent::kTouchUpInside, [weak](Control&) {
        if (auto self = weak.lock()) self->setParentalControlsPressed();
    });
    addControlAction(*cancelButton_, ControlEvent::kTouchUpInside, [weak](Control&) {
        if (auto self = weak.lock()) self->cancelPressed();
    });
    root.setNeedsUpdateConstraints();
}

void RegistrationSuccessViewController::setParentalControlsPressed() {
    recordPage("Parental Controls Page", NQVMetricsRegistrationPointSetNowParentalControlsPage);
    // Without a view model, the press only records the metric and the step is not completed.
    if (viewModel_) viewModel_->completeTask(true);
}

void RegistrationSuccessViewController::cancelPressed() {
    recordPage("Parental Controls Page", NQVMetricsRegistrationPointNoThanksParentalControlsPage);
    // Passes false, so the context is told the viewer declined; the step still completes.
    if (viewModel_) viewModel_->completeTask(false);
}

}  // namespace nqv
