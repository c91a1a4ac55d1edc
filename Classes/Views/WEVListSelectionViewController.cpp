/*
 * Runs an overlay list of option titles: configureWithOptions stores titles, highlight, location
 * and callback; show insets the rows to the bottom or the centre of the view and animates the
 * table's edge constraints from 10 points to 0 while fading the overlay in; hide reverses that and
 * then removes the view. The controller is its own table's delegate and data source. A backdrop
 * tap recogniser hides the overlay for taps outside the rows, while row taps go to the callback.
 * sharedAs needs the controller to be held by a shared pointer before viewDidLoad, show and hide
 * run.
 */
#include "Classes/Views/WEVListSelectionViewController.hpp"

#include <algorithm>

#include "Classes/Views/UIView+NQVLayout.hpp"
#include "Platform/UIKit/Animation.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/Label.hpp"
#include "Platform/UIKit/TapGestureRecognizer.hpp"
#include "Platform/UIKit/ViewClass.hpp"

namespace nqv {

using namespace platform::ui;

void WEVListSelectionViewController::viewDidLoad() {
    View& overlay = *view();
    // A dark ground: at the shown opacity the screen beneath stays faintly visible.
    overlay.setBackgroundColor(Color::black());
    tableView_ = makeAutoLayoutView<TableView>();
    tableView_->setBackgroundColor(Color::clear());
    overlay.addSubview(tableView_);
    // Plain cells only; configureCell rebuilds their content on each use.
    tableView_->registerClass(ViewClass::of<TableViewCell>(), cellId);

    // Top and bottom both start 10 points down from the overlay's edges, so the whole list rests
    // 10 points low until show sets both constants to 0.
    bottomConstraint_ = constrainAttribute(*tableView_, LayoutAttribute::Bottom, LayoutAttribute::Bottom, overlay,
                                           preanimationTableViewOffsetFromSuperviewEdge);
    pinEdgeToSuperviewEdge(*tableView_, Edge::Left);
    pinEdgeToSuperviewEdge(*tableView_, Edge::Right);
    alignAxisToSuperviewAxis(*tableView_, Axis::Vertical);
    // This bottom inset is kept by show for the bottom location and replaced for the centre.
    tableView_->setContentInset(EdgeInsets{0, 0, NQVLayout::seriesLandingSeasonSelectionBottomMargin(), 0});
    topConstraint_ = constrainAttribute(*tableView_, LayoutAttribute::Top, LayoutAttribute::Top, overlay,
                                        preanimationTableViewOffsetFromSuperviewEdge);

    auto self = sharedAs<WEVListSelectionViewController>();
    // Aliasing shared pointers: each shares the controller's ownership while pointing at the
    // interface base, so whoever holds them keeps the whole controller alive.
    tableView_->setDelegate(std::shared_ptr<TableViewDelegate>(self, static_cast<TableViewDelegate*>(this)));
    tableView_->setDataSource(std::shared_ptr<TableViewDataSource>(self, static_cast<TableViewDataSource*>(this)));
    tableView_->setSeparatorStyle(TableViewCellSeparatorStyle::None);

    // Taps on the rows still reach the table: the backdrop's recogniser does not cancel them.
    std::weak_ptr<WEVListSelectionViewController> weakSelf = self;
    // A weak capture, since the recogniser lives on the controller's own view and a strong one
    // would keep the controller alive through its own view.
    auto tap = std::make_shared<TapGestureRecognizer>([weakSelf](GestureRecognizer& recognizer) {
        if (auto strong = weakSelf.lock()) strong->tappedBackground(recognizer);
    });
    tap->setCancelsTouchesInView(false);
    addGestureRecognizer(overlay, tap);

    closeButton_ = makeAutoLayoutView<ImageView>(Image::named(kImageName_CloseButton));
    overlay.addSubview(closeButton_);
    pinEdgeToSuperviewEdge(*closeButton_, Edge::Top, 28);
    pinEdgeToSuperviewEdge(*closeButton_, Edge::Right, 8);
}

void WEVListSelectionViewController::viewWillAppear(bool) {
    if (tableView_) tableView_->reloadData();
}

void WEVListSelectionViewController::configureWithOptions(std::vector<std::string> titles, long highlightedOptionIndex,
                                                          long optionLocation, SelectionBlock selectionBlock) {
    selectionBlock_ = std::move(selectionBlock);
    optionTitles_ = std::move(titles);
    optionIndex_ = highlightedOptionIndex;
    optionLocation_ = optionLocation;
    // Touching view() makes viewDidLoad run if it has not, so tableView_ exists before the
    // unchecked reloadData below.
    view();
    tableView_->reloadData();
}

void WEVListSelectionViewController::show() {
    View& overlay = *view();
    // For example, 5 rows of 50 points in a 600-point view leave 350 points free: centred, the
    // rows get 175 above and 175 below; at the bottom they get 350 above and keep the bottom
    // margin. A list taller than the view leaves 0 and simply scrolls.
    const double listHeight = static_cast<double>(optionTitles_.size()) * NQVLayout::seriesLandingSeasonSelectionRowHeight();
    const double freeSpace = std::max(0.0, overlay.bounds().height() - listHeight);
    EdgeInsets inset = tableView_->contentInset();
    if (optionLocation_ == static_cast<long>(WEVListSelectionLocation::Center)) {
        inset.top = freeSpace / 2;
        inset.bottom = freeSpace / 2;
    } else {
        inset.top = freeSpace;
    }
    tableView_->setContentInset(inset);
    // The list rests at its top, so its rows start below the new top inset.
    tableView_->setContentOffset(Point(tableView_->contentOffset().x, -inset.top));
    // Applies the new inset and offset before the animation, so only the constraints and alpha
    // move in it.
    overlay.layoutIfNeeded();

    auto self = sharedAs<WEVListSelectionViewController>();
    animate(kShowDuration, 0, 0, [self] {
        self->topConstraint_->setConstant(0);
        self->bottomConstraint_->setConstant(0);
        self->view()->setAlpha(backgroundOpacity);
        self->view()->layoutIfNeeded();
    });
    // The close mark starts hidden on every show and fades in over a longer time than the list.
    closeButton_->setAlpha(0);
    animate(kCloseMarkFadeDuration, 0, 0, [self] { self->closeButton_->setAlpha(1); });
}

void WEVListSelectionViewController::hide() {
    // Flushes pending layout so that the fade starts from the list's current place.
    view()->layoutIfNeeded();
    // Kept strongly on purpose: the view leaves the window only when the fade has run, even if the
    // opener has dropped the overlay in its selection callback.
    auto self = sharedAs<WEVListSelectionViewController>();
    animate(
        kShowDuration, 0, 0,
        [self] {
            self->topConstraint_->setConstant(preanimationTableViewOffsetFromSuperviewEdge);
            self->bottomConstraint_->setConstant(preanimationTableViewOffsetFromSuperviewEdge);
            self->view()->setAlpha(0);
            self->view()->layoutIfNeeded();
        },
        [self](bool) { self->view()->removeFromSuperview(); });
}

void WEVListSelectionViewController::tappedBackground(GestureRecognizer& recognizer) {
    // Only a completed tap counts; other recogniser states pass through.
    if (recognizer.state() != GestureRecognizer::kRecognized) return;
    // The tap in the list's content coordinates: above the first row or below the last one.
    Point location = recognizer.locationInView(tableView_.get());
    // With 5 rows of 50 points the content is 250 high: a tap at y = -40 lies in the top inset and
    // hides the overlay, while one at y = 120 is on a row and is left to the table's selection.
    if (location.y < 0 || location.y > tableView_->contentSize().height) hide();
}

long WEVListSelectionViewController::numberOfRowsInSection(TableView&, long) {
    return static_cast<long>(optionTitles_.size());
}

std::optional<double> WEVListSelectionViewController::heightForRowAtIndexPath(TableView&, const IndexPath&) {
    // The same height as show uses when it computes the free space; the two must stay equal for
    // the insets to come out right.
    return NQVLayout::seriesLandingSeasonSelectionRowHeight();
}

std::shared_ptr<TableViewCell> WEVListSelectionViewController::cellForRowAtIndexPath(TableView& table,
                                                                                     const IndexPath& indexPath) {
    auto cell = table.dequeueReusableCell(cellId, indexPath);
    const auto row = static_cast<std::size_t>(indexPath.row());
    // A row outside the titles gets an empty title; a row is highlighted only when it equals
    // optionIndex_, so a negative index highlights none.
    configureCell(*cell, row < optionTitles_.size() ? optionTitles_[row] : std::string(), indexPath.row() == optionIndex_);
    return cell;
}

void WEVListSelectionViewController::configureCell(TableViewCell& cell, const std::string& title, bool currentlySelected) {
    // A reused cell keeps nothing of its previous row.
    View& content = cell.contentView();
    auto previous = content.subviews();
    // Iterates over a copy, since each removal changes the content's subview list.
    for (const auto& subview : previous) subview->removeFromSuperview();
    auto label = makeAutoLayoutView<Label>();
    content.addSubview(label);
    pinEdgeToSuperviewEdge(*label, Edge::Left, 20);
    alignAxisToSuperviewAxis(*label, Axis::Horizontal);
    label->setText(title);
    label->setStyleClass(currentlySelected ? kStyleSeriesSelectorLabelSelected : kStyleSeriesSelectorLabelNotSelected);
    cell.setSelectionStyle(TableViewCellSelectionStyle::None);
    // The rows lie on the overlay's ground; a plain cell's own white would hide the white title.
    cell.setBackgroundColor(Color::clear());
    content.setBackgroundColor(Color::clear());
}

void WEVListSelectionViewController::didSelectRowAtIndexPath(TableView&, const IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row());
    // Without a callback, or for a row outside the titles, a tap does nothing.
    if (!selectionBlock_ || row >= optionTitles_.size()) return;
    // A copy: the callback may reconfigure or drop the overlay.
    auto block = selectionBlock_;
    block(indexPath.row(), optionTitles_[row]);
}

}  // namespace nqv
