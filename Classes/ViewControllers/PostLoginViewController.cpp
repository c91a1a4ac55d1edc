#include "Classes/ViewControllers/PostLoginViewController.hpp"

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/UIKit/Animation.hpp"
#include "Platform/UIKit/Color.hpp"

namespace nqv {

namespace ui = platform::ui;

namespace {
constexpr int kWelcomeLabelType = 19;
constexpr int kProgressLabelType = 3;
// The welcome label is 200 points tall, with its top 100 points below the top layout guide.
constexpr double kWelcomeHeight = 200;
constexpr double kWelcomeTop = 100;
}  // namespace

void PostLoginViewController::viewDidLoad() {
    WEVViewController::viewDidLoad();
    auto& root = *view();

    auto welcome = ui::makeAutoLayoutView<NQVLabel>();
    welcome->setLabelType(kWelcomeLabelType);
    welcome->setText(platform::localizedString("Welcome to\nNQV QX"));
    welcome->setTextAlignment(ui::TextAlignment::Center);

    progressLabel_ = ui::makeAutoLayoutView<NQVLabel>();
    progressLabel_->setLabelType(kProgressLabelType);
    progressLabel_->setText(platform::localizedString("Loading your content..."));
    progressLabel_->setTextAlignment(ui::TextAlignment::Center);

    progressView_ = ui::makeAutoLayoutView<ui::View>();
    progressBackgroundView_ = ui::makeAutoLayoutView<ui::View>();
    progressBackgroundView_->setBackgroundColor(ui::Color::lightGray());
    // A bar of the track's colour would not show: it gets one of its own.
    progressView_->setBackgroundColor(ui::Color::darkGray());

    root.addSubview(welcome);
    root.addSubview(progressLabel_);
    root.addSubview(progressBackgroundView_);
    // The bar is added after the track, so it draws on top of it.
    root.addSubview(progressView_);

    ui::setDimension(*welcome, ui::Dimension::Height, kWelcomeHeight);
    ui::pinEdgeToSuperviewEdge(*welcome, ui::Edge::Left, 0);
    ui::pinEdgeToSuperviewEdge(*welcome, ui::Edge::Right, 0);
    ui::pinToTopLayoutGuide(*welcome, topLayoutGuide(), kWelcomeTop);

    ui::setDimension(*progressBackgroundView_, ui::Dimension::Height, kBarHeight);
    ui::pinEdgeToSuperviewEdge(*progressBackgroundView_, ui::Edge::Left, 0);
    ui::pinEdgeToSuperviewEdge(*progressBackgroundView_, ui::Edge::Right, 0);
    ui::pinEdgeToSuperviewEdge(*progressBackgroundView_, ui::Edge::Bottom, 0);

    ui::setDimension(*progressView_, ui::Dimension::Height, kBarHeight);
    ui::pinEdgeToSuperviewEdge(*progressView_, ui::Edge::Left, 0);
    ui::pinEdgeToSuperviewEdge(*progressView_, ui::Edge::Bottom, 0);
    // The returned constraint is kept so viewDidAppear can change the bar's width. Starting at 0
    // means the bar is empty until then.
    progressWidth_ = ui::setDimension(*progressView_, ui::Dimension::Width, 0);

    ui::pinEdgeToSuperviewEdge(*progressLabel_, ui::Edge::Left, 0);
    ui::pinEdgeToSuperviewEdge(*progressLabel_, ui::Edge::Right, 0);
    // The negative offset puts the label's bottom 30 points above the bar's top.
    ui::pinEdge(*progressLabel_, ui::Edge::Bottom, ui::Edge::Top, *progressView_, -kLoadingLineGap);
    root.setNeedsUpdateConstraints();
}

void PostLoginViewController::viewDidAppear(bool animated) {
    WEVViewController::viewDidAppear(animated);
    auto& root = *view();
    // Pending constraints are applied first, so the layout starts from width 0 before the new
    // constant is set.
    root.updateConstraintsIfNeeded();
    // On a 375-point-wide view the bar goes from 0 to 375 points. Because only its left edge is
    // pinned, it grows from the left.
    progressWidth_->setConstant(root.bounds().width());
    // Both blocks hold the screen weakly, so the 0.5 s delay and 5 s run do not keep a dismissed
    // screen alive.
    std::weak_ptr<PostLoginViewController> weak = sharedAs<PostLoginViewController>();
    ui::animate(
        kAnimationDuration, kAnimationDelay, ui::AnimationOption::kCurveEaseOut,
        [weak] {
            if (auto self = weak.lock()) self->view()->layoutIfNeeded();
        },
        [weak](bool) {
            // The completion's finished flag is ignored, so it runs the same way whether or not
            // the animation completed.
            auto self = weak.lock();
            if (!self || !self->context()) return;
            // Without a session the flag would announce a viewer that does not exist.
            if (self->context()->session()) self->context()->setSignedIn(true);
        });
}

}  // namespace nqv
