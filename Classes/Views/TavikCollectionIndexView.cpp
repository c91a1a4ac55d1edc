/*
 * Implements the index strip. The constructor picks the direction from the frame's shape, wires
 * one pan and one tap recogniser to the same handler, and adds a rounded feedback view behind the
 * labels. Setting the titles or the end padding throws the labels away and rebuilds them;
 * layoutSubviews then splits the strip's length between them. Each gesture update toggles the
 * feedback view and hit-tests the touch point against the label frames, which is the only way
 * currentIndex_ changes.
 */
#include "Classes/Views/TavikCollectionIndexView.hpp"

#include <algorithm>
#include <cmath>

#include "Platform/UIKit/Layer.hpp"

namespace nqv {

using namespace platform::ui;

std::shared_ptr<TavikCollectionIndexView> TavikCollectionIndexView::indexViewWithFrame(
    const Rect& frame, std::optional<std::vector<std::string>> titles) {
    return std::make_shared<TavikCollectionIndexView>(frame, std::move(titles));
}

TavikCollectionIndexView::TavikCollectionIndexView(const Rect& frame, std::optional<std::vector<std::string>> titles)
    : CollectionReusableView(frame) {
    // A square frame counts as vertical.
    direction_ = frame.width() > frame.height() ? TavikCollectionIndexViewDirectionHorizontal
                                                : TavikCollectionIndexViewDirectionVertical;
    // The strip owns both recognisers, so their actions never outlive it.
    panner_ = std::make_shared<PanGestureRecognizer>([this](GestureRecognizer& recognizer) { handleGesture(recognizer); });
    tapper_ = std::make_shared<TapGestureRecognizer>([this](GestureRecognizer& recognizer) { handleGesture(recognizer); });
    addGestureRecognizer(*this, panner_);
    addGestureRecognizer(*this, tapper_);

    touchStatusView_ = std::make_shared<View>(bounds().insetBy(2, 2));
    touchStatusView_->setBackgroundColor(Color::white(0, 0));
    // theDimension_ is still 0 at this point, so the radius stays 0 until the first layout pass.
    touchStatusView_->layer().setCornerRadius(theDimension_ / 2);
    touchStatusView_->setClipsToBounds(true);
    addSubview(touchStatusView_);

    if (titles) setIndexTitles(std::move(*titles));
}

void TavikCollectionIndexView::setIndexTitles(std::vector<std::string> titles) {
    // Rebuilding is skipped only when the titles are equal and a label already exists for each of
    // them.
    if (titles == indexTitles_ && indexLabels_.size() == titles.size()) return;
    indexTitles_ = std::move(titles);
    removeIndexLabels();
    buildIndexLabels();
}

void TavikCollectionIndexView::setEndPadding(double padding) {
    if (padding == endPadding_) return;
    endPadding_ = padding;
    removeIndexLabels();
    buildIndexLabels();
}

std::optional<std::string> TavikCollectionIndexView::currentIndexTitle() const {
    if (currentIndex_ >= indexTitles_.size()) return std::nullopt;
    return indexTitles_[currentIndex_];
}

void TavikCollectionIndexView::removeIndexLabels() {
    for (auto& label : indexLabels_) label->removeFromSuperview();
    indexLabels_.clear();
}

void TavikCollectionIndexView::buildIndexLabels() {
    for (const auto& title : indexTitles_) {
        auto label = std::make_shared<Label>(Rect());
        label->setText(title);
        label->setFont(Font::boldSystemFont(12));
        label->setBackgroundColor(Color::clear());
        label->setTextColor(Color::rgba(0.415, 0.451, 0.49, 1));
        label->setTextAlignment(TextAlignment::Center);
        addSubview(label);
        indexLabels_.push_back(std::move(label));
    }
    setNeedsLayout();
}

void TavikCollectionIndexView::layoutSubviews() {
    CollectionReusableView::layoutSubviews();
    double length = 0;
    if (direction_ == TavikCollectionIndexViewDirectionVertical) {
        theDimension_ = frame().width();
        // theDimension_ is the strip's thickness; length is what remains along the strip after the
        // padding at both ends.
        length = frame().height() - 2 * endPadding_;
    } else if (direction_ == TavikCollectionIndexViewDirectionHorizontal) {
        theDimension_ = frame().height();
        length = frame().width() - 2 * endPadding_;
    }
    touchStatusView_->setFrame(bounds().insetBy(2, 2));
    // A strip 22 points wide gets a corner radius of floor(22 / 2.75) = 8.
    touchStatusView_->layer().setCornerRadius(std::floor(static_cast<float>(theDimension_) / 2.75f));
    // No titles: nothing to place (and no share of the length to work out).
    if (indexLabels_.empty()) return;
    // Every label gets the same whole-point share, and the remainder stays empty at the far end.
    // For example, a vertical strip 300 high with padding 2 and 27 titles has length 296 and share
    // floor(10.96) = 10, so the labels sit at y = 2, 12, …, 262.
    const double share = std::floor(static_cast<float>(length) / static_cast<float>(indexLabels_.size()));
    double position = endPadding_;
    for (auto& label : indexLabels_) {
        if (direction_ == TavikCollectionIndexViewDirectionVertical) {
            label->setFrame(Rect{{0, position}, {theDimension_, share}});
            position += label->frame().height();
        } else {
            label->setFrame(Rect{{position, 0}, {share, theDimension_}});
            position += label->frame().width();
        }
    }
}

void TavikCollectionIndexView::setBackgroundVisibility(bool visible) {
    touchStatusView_->setBackgroundColor(Color::white(0, visible ? 0.25 : 0));
}

void TavikCollectionIndexView::setNewIndexForPoint(Point point) {
    for (const auto& label : indexLabels_) {
        if (!label->frame().containsPoint(point)) continue;
        // The index comes from the label's text, so with repeated titles every copy selects the
        // first one.
        auto found = std::find(indexTitles_.begin(), indexTitles_.end(), label->text());
        if (found == indexTitles_.end()) continue;
        auto index = static_cast<std::uint64_t>(found - indexTitles_.begin());
        if (index == currentIndex_) continue;
        currentIndex_ = index;
        // The callback fires only on a change and takes no argument, so a listener has to read
        // currentIndex() or currentIndexTitle().
        if (tapDelegate_) tapDelegate_();
    }
}

void TavikCollectionIndexView::handleGesture(GestureRecognizer& recognizer) {
    // The feedback background shows in any state but Ended, so it clears when the gesture ends;
    // the point is still hit-tested in that final update.
    setBackgroundVisibility(recognizer.state() != GestureRecognizer::State::Ended);
    setNewIndexForPoint(recognizer.locationInView(this));
}

}  // namespace nqv
