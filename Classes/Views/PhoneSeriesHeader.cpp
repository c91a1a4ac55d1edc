/*
 * Builds the series header's views and wires up its season selector. commonInit puts the title and
 * a tap area in the content view and the season label and arrow inside the tap area. It then fixes
 * the title's baseline a margin below the content's top and a margin above the tap area, which
 * spans from a left margin to the content's centre. configureWithTitle fills the texts, stores the
 * season flag and the block, and lays out. A recognised tap calls seasonSelectorTapped, which runs
 * the block only when there is more than one season.
 */
#include "Classes/Views/PhoneSeriesHeader.hpp"

#include "Classes/Views/UIView+BaselineConstraints.hpp"
#include "Classes/Views/UIView+NQVLayout.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/GestureRecognizer.hpp"

namespace nqv {

using namespace platform::ui;

PhoneSeriesHeader::PhoneSeriesHeader() { commonInit(); }

void PhoneSeriesHeader::commonInit() {
    View& content = contentView();
    // The header lies on the series screen's dark ground.
    setBackgroundColor(Color::clear());
    seriesTitle_ = makeAutoLayoutView<Label>();
    seriesTitle_->setStyleClass(kStyleSeriesTitleLabel);
    content.addSubview(seriesTitle_);

    seasonSelectionTapView_ = makeAutoLayoutView<View>();
    content.addSubview(seasonSelectionTapView_);
    // The header owns the recogniser through its tap area, so the action never outlives it.
    tapper_ = std::make_shared<TapGestureRecognizer>([this](GestureRecognizer& recognizer) {
        // Only a recognised tap counts; the recogniser's other states are ignored.
        if (recognizer.state() == GestureRecognizer::kRecognized) seasonSelectorTapped();
    });
    addGestureRecognizer(*seasonSelectionTapView_, tapper_);
    seasonSelectionTapView_->setStyleClass(kStyleSeriesSelector);

    currentSeason_ = makeAutoLayoutView<Label>();
    currentSeason_->setStyleClass(kStyleSeriesSeasonLabel);
    // With interaction off, touches pass through the label and the arrow to the tap area, which
    // holds the recogniser.
    currentSeason_->setUserInteractionEnabled(false);
    seasonSelectionTapView_->addSubview(currentSeason_);

    seasonExpandImage_ = makeAutoLayoutView<ImageView>(Image::named(kImageName_ArrowDown));
    seasonExpandImage_->setUserInteractionEnabled(false);
    seasonSelectionTapView_->addSubview(seasonExpandImage_);

    const double horizontal = NQVLayout::seriesLandingLabelHorizontalMargin();
    // Two baseline constraints place the title between the content's top and the selector: its
    // baseline lies one margin below the top and another margin above the selector's top.
    autoConstrainBaselineToAttribute(*seriesTitle_, LayoutAttribute::Top, content, NQVLayout::seriesLandingTitleBaselineToTopMargin());
    autoConstrainBaselineToAttribute(*seriesTitle_, LayoutAttribute::Top, *seasonSelectionTapView_,
                                     -NQVLayout::seriesLandingTitleBaselineToSeasonSelector());
    pinEdgeToSuperviewEdge(*seriesTitle_, Edge::Left, horizontal);
    pinEdgeToSuperviewEdge(*seriesTitle_, Edge::Right, horizontal);
    // Vertical hugging at 750 keeps the title from stretching past its text when the constraints
    // leave room.
    seriesTitle_->setContentHuggingPriority(750, LayoutAxis::Vertical);

    pinEdgeToSuperviewEdge(*seasonSelectionTapView_, Edge::Left, NQVLayout::seriesLandingSeasonSelectorLeftMargin());
    // The tap area's right edge sits on the content's centre, so it covers the left half of the
    // row from its margin.
    autoConstrainAttribute(*seasonSelectionTapView_, LayoutAttribute::Right, LayoutAttribute::CenterX, content, 0);
    setDimension(*seasonSelectionTapView_, Dimension::Height, NQVLayout::seriesLandingSeasonSelectorHeight());

    pinEdgeToSuperviewEdge(*currentSeason_, Edge::Left, horizontal);
    autoConstrainAttribute(*currentSeason_, LayoutAttribute::CenterY, LayoutAttribute::CenterY, *seasonSelectionTapView_, 0);

    autoConstrainAttribute(*seasonExpandImage_, LayoutAttribute::CenterY, LayoutAttribute::CenterY, *currentSeason_, 0);
    // The arrow sits 20 points in from the tap area's right edge and is centred on the season
    // label's line.
    pinEdgeToSuperviewEdge(*seasonExpandImage_, Edge::Right, 20);
    setDimension(*seasonExpandImage_, Dimension::Width, 20);
    setDimension(*seasonExpandImage_, Dimension::Height, 20);

    // Asks for a constraint pass with all the constraints above in place.
    setNeedsUpdateConstraints();
}

void PhoneSeriesHeader::configureWithTitle(const std::string& title, const std::string& currentSeasonName, bool moreThanOneSeason,
                                           std::function<void()> seasonSelectorTapedBlock) {
    seriesTitle_->setText(title);
    currentSeason_->setText(currentSeasonName);
    moreThanOneSeason_ = moreThanOneSeason;
    // The arrow is hidden by alpha rather than removed, so the layout stays the same for one
    // season or many.
    seasonExpandImage_->setAlpha(moreThanOneSeason ? 1 : 0);
    seasonSelectorTappedBlock_ = std::move(seasonSelectorTapedBlock);
    // Lays out at once so the new texts take effect in this pass.
    layoutIfNeeded();
}

void PhoneSeriesHeader::seasonSelectorTapped() {
    // A tap does nothing with a single season or before any block has been set.
    if (seasonSelectorTappedBlock_ && moreThanOneSeason_) seasonSelectorTappedBlock_();
}

}  // namespace nqv
