/*
 * Builds and drives one collapsible credits section. viewDidLoad makes the tappable header, a
 * non-scrolling table that this controller feeds, and a bottom separator. updateViewConstraints
 * pins the header above the table once, and on each call swaps in fresh height constraints.
 * headerPressed flips the open flag, rebuilds those constraints at once and animates a layout of
 * the whole view tree.
 */
#include "Classes/Details/WEVCreditsViewController.hpp"

#include "Classes/Views/Separator.hpp"
#include "Classes/Views/UIView+NQVLayout.hpp"
#include "Classes/Views/WEVCreditCell.hpp"
#include "Platform/UIKit/Animation.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/TapGestureRecognizer.hpp"
#include "Platform/UIKit/ViewClass.hpp"

namespace nqv {

namespace ui = platform::ui;

namespace {
constexpr const char* kCreditCellIdentifier = "creditCell";
constexpr double kCreditsTableBottomPadding = 8;
constexpr double kCreditsOpenCloseDuration = 0.2;
}  // namespace

// The header is made only in viewDidLoad, so the view is requested before the title is set on it.
void WEVCreditsViewController::credits(const Credits& credits, const std::string& title) {
    setCredits(credits);
    view();
    headerView_->setTitle(title);
}

// Before the view loads this only stores the list; afterwards the table reloads and the next
// constraint pass resizes the table for the new count.
void WEVCreditsViewController::setCredits(Credits credits) {
    credits_ = std::move(credits);
    if (creditsView_) {
        creditsView_->reloadData();
        view()->setNeedsUpdateConstraints();
    }
}

// For n credits of row height h this is n × h + 8, so 3 rows of 24 points give 80;
// heightForRowAtIndexPath returns the same h.
double WEVCreditsViewController::creditsTableHeight() const {
    // Worked out from the fixed row height, never measured from the cells.
    return static_cast<double>(credits_.size()) * WEVCreditCell::estimatedCellHeight() + kCreditsTableBottomPadding;
}

void WEVCreditsViewController::loadView() { setView(std::make_shared<ui::View>()); }

void WEVCreditsViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    headerView_ = ui::makeAutoLayoutView<WEVCreditsSectionTitleView>();
    // The recognizer holds the controller weakly, so the header does not keep its controller
    // alive.
    std::weak_ptr<WEVCreditsViewController> weak = sharedAs<WEVCreditsViewController>();
    ui::addGestureRecognizer(*headerView_, std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
                                 if (auto self = weak.lock()) self->headerPressed();
                             }));
    headerView_->setUserInteractionEnabled(true);

    creditsView_ = ui::makeAutoLayoutView<ui::TableView>();
    creditsView_->setStyleClass("creditsTableView");
    auto self = sharedAs<WEVCreditsViewController>();
    // These aliasing shared_ptrs share the controller's ownership but point at its data source and
    // delegate bases.
    creditsView_->setDataSource(std::shared_ptr<ui::TableViewDataSource>(self, static_cast<ui::TableViewDataSource*>(this)));
    creditsView_->setDelegate(std::shared_ptr<ui::TableViewDelegate>(self, static_cast<ui::TableViewDelegate*>(this)));
    creditsView_->setScrollEnabled(false);
    creditsView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    creditsView_->setAllowsSelection(false);
    creditsView_->registerClass(ui::ViewClass::of<WEVCreditCell>(), kCreditCellIdentifier);

    auto separator = ui::makeAutoLayoutView<Separator>();
    view()->addSubview(headerView_);
    view()->addSubview(creditsView_);
    view()->addSubview(separator);
    // Pinned to every edge but the top, inset on the left by the side margin; it must already be a
    // subview before it is pinned.
    ui::pinEdgesToSuperviewEdgesExcluding(*separator, ui::EdgeInsets{0, NQVLayout::assetDetailMarginSide(), 0, 0}, ui::Edge::Top);
    updateViewConstraints();
    view()->setNeedsUpdateConstraints();
}

void WEVCreditsViewController::updateViewConstraints() {
    // Edge pins are made once; headerView_ is null until viewDidLoad, so earlier passes skip them
    // entirely.
    if (!didSetupConstraints_ && headerView_) {
        ui::pinEdgeToSuperviewEdge(*headerView_, ui::Edge::Top, 0);
        ui::pinEdgeToSuperviewEdge(*headerView_, ui::Edge::Left, 0);
        ui::pinEdgeToSuperviewEdge(*headerView_, ui::Edge::Right, 0);
        ui::pinEdge(*creditsView_, ui::Edge::Top, ui::Edge::Bottom, *headerView_, 0);
        ui::pinEdgeToSuperviewEdge(*creditsView_, ui::Edge::Left, 0);
        ui::pinEdgeToSuperviewEdge(*creditsView_, ui::Edge::Bottom, 0);
        ui::pinEdgeToSuperviewEdge(*creditsView_, ui::Edge::Right, 0);
        didSetupConstraints_ = true;
    }
    if (headerView_) {
        // Old heights are deactivated first, or each pass would add another conflicting height
        // constraint.
        if (headerHeightConstraint_) headerHeightConstraint_->setActive(false);
        if (creditsTableHeightConstraint_) creditsTableHeightConstraint_->setActive(false);
        headerHeightConstraint_ = ui::setDimension(*headerView_, ui::Dimension::Height, kHeaderHeight);
        // Closed, the table is 0 high and the section is just the 59-point header; open, the
        // section is 59 + creditsTableHeight.
        creditsTableHeightConstraint_ =
            ui::setDimension(*creditsView_, ui::Dimension::Height, isAnimatingToEndState_ ? creditsTableHeight() : 0);
    }
    ViewController::updateViewConstraints();
}

void WEVCreditsViewController::headerPressed() {
    isAnimatingToEndState_ = !isAnimatingToEndState_;
    headerView_->setIsOpen(isAnimatingToEndState_);
    view()->setNeedsUpdateConstraints();
    // Constraints are rebuilt now, not at the next pass, so the layout inside the animation block
    // moves to the new heights.
    updateViewConstraints();
    std::weak_ptr<ui::View> weakView = view();
    ui::animate(kCreditsOpenCloseDuration, 0, 0, [weakView] {
        // The page's column grows with the section, so the whole tree lays out again.
        if (auto shown = weakView.lock()) {
            ui::View* top = shown.get();
            while (top->superview()) top = top->superview();
            top->layoutIfNeeded();
        }
    });
}

long WEVCreditsViewController::numberOfRowsInSection(ui::TableView&, long) { return static_cast<long>(credits_.size()); }

std::shared_ptr<ui::TableViewCell> WEVCreditsViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                   const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<WEVCreditCell>(tableView.dequeueReusableCell(kCreditCellIdentifier, indexPath));
    if (!cell) cell = std::make_shared<WEVCreditCell>();
    // Rows outside the credit list get a cell with no credit set on it.
    if (indexPath.row() >= 0 && indexPath.row() < static_cast<long>(credits_.size())) {
        cell->setCredit(credits_[static_cast<std::size_t>(indexPath.row())]);
    }
    return cell;
}

std::optional<double> WEVCreditsViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return WEVCreditCell::estimatedCellHeight();
}

}  // namespace nqv
