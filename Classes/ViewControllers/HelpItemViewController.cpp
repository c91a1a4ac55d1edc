/*
 * Shows one help entry. viewDidLoad adds a scroll view pinned below the top layout guide and one
 * label holding the question, three line breaks and the answer. The label is not placed by
 * constraints: viewDidLayoutSubviews sizes it from the scroll view's width and then sets the
 * content size. viewWillAppear reports the question to metrics.
 */
#include "Classes/ViewControllers/HelpItemViewController.hpp"

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/Metrics/NQVMetrics.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Platform/UIKit/AutoLayout.hpp"

namespace nqv {

namespace ui = platform::ui;

namespace {
constexpr int kAnswerLabelType = 18;
}

void HelpItemViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // The answer scrolls, so a long one is never cut off at the bottom of the screen.
    scrollView_ = std::make_shared<ui::ScrollView>();
    scrollView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    view()->addSubview(scrollView_);
    ui::pinEdgeToSuperviewEdge(*scrollView_, ui::Edge::Left, 0);
    ui::pinEdgeToSuperviewEdge(*scrollView_, ui::Edge::Right, 0);
    ui::pinEdgeToSuperviewEdge(*scrollView_, ui::Edge::Bottom, 0);
    ui::pinToTopLayoutGuide(*scrollView_, topLayoutGuide(), 0);

    label_ = std::make_shared<NQVLabel>();
    label_->setLabelType(kAnswerLabelType);
    // A missing entry or missing field gives an empty string; the three line breaks are still
    // added.
    const std::string question = dataModel_ ? dataModel_->question().value_or("") : "";
    const std::string answer = dataModel_ ? dataModel_->answer().value_or("") : "";
    label_->setText(question + "\n\n\n" + answer);
    scrollView_->addSubview(label_);
    view()->setNeedsUpdateConstraints();
}

void HelpItemViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    // Layout can run before viewDidLoad has made either view, so it stops here until both exist.
    if (!scrollView_ || !label_) return;
    // The label lies 20 points inside the scrolled content on every side; its bottom margin
    // ends the content.
    const double width = std::max(0.0, scrollView_->bounds().width() - 2 * kMargin);
    const double height = label_->sizeThatFits(ui::Size(width, 0)).height;
    label_->setFrame(ui::Rect(kMargin, kMargin, width, height));
    scrollView_->setContentSize(ui::Size(scrollView_->bounds().width(), height + 2 * kMargin));
}

void HelpItemViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Nothing is reported unless the context, its metrics and the entry are all present.
    if (context_ && context_->metrics() && dataModel_) context_->metrics()->viewFaqQuestion(dataModel_->question().value_or(""));
}

}  // namespace nqv
