/*
 * Builds the title, the season caption and the season strip once, in the constructor; each
 * configure call then refills the title, the segments and the selection block. A pick flows from
 * the strip's index-change block, through a weak reference, into segmentChanged. There the 0-based
 * segment is mapped back to a 1-based season index, and the screen's block is called only for a
 * real change. Until configureWithTitle has run, the header has no series or block and ignores
 * picks.
 */
#include "Classes/Views/TabletSeriesHeader.hpp"

#include "Classes/DataModels/ItemIdentifier.hpp"
#include "Classes/Views/NQVFonts.hpp"
#include "Classes/Views/PhoneSeriesHeader.hpp"
#include "Classes/Views/UIColor+Appearance.hpp"
#include "Classes/Views/UIView+BaselineConstraints.hpp"
#include "Classes/Views/UIView+NQVLayout.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/UIKit/AutoLayout.hpp"

namespace nqv {

using namespace platform::ui;

TabletSeriesHeader::TabletSeriesHeader() { commonInit(); }

TabletSeriesHeader::TabletSeriesHeader(const Rect& frame) : CollectionReusableView(frame) { commonInit(); }

// Metrics come from NQVLayout, which sets itself up on first use; seriesSeasonTopMargin is set
// only for the IPad class and reads 0 otherwise.
void TabletSeriesHeader::commonInit() {
    const double horizontal = NQVLayout::seriesLandingLabelHorizontalMargin();
    const double seasonTop = NQVLayout::seriesSeasonTopMargin();

    titleLabel_ = makeAutoLayoutView<Label>();
    titleLabel_->setStyleClass(kStyleSeriesTitleLabel);
    addSubview(titleLabel_);
    titleLabel_->setLineBreakMode(LineBreakMode::TruncateTail);
    autoConstrainBaselineToAttribute(*titleLabel_, LayoutAttribute::Top, *this, NQVLayout::seriesLandingTitleBaselineToTopMargin());
    pinEdgeToSuperviewEdge(*titleLabel_, Edge::Left, horizontal);

    seasonLabel_ = makeAutoLayoutView<Label>();
    addSubview(seasonLabel_);
    seasonLabel_->setStyleClass(kStyleSeriesSeasonLabel);
    seasonLabel_->setText(platform::localizedString("SEASON"));
    setDimensionsToSize(*seasonLabel_, seasonTitleSize());
    // The caption's top is measured from the title's last baseline, while the strip's top below is
    // measured from the title's bottom edge.
    autoConstrainAttribute(*seasonLabel_, LayoutAttribute::Top, LayoutAttribute::LastBaseline, *titleLabel_, seasonTop);
    pinEdgeToSuperviewEdge(*seasonLabel_, Edge::Left, horizontal);

    segmentedControl_ = std::make_shared<NQVSegmentedControl>(Rect());
    segmentedControl_->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(segmentedControl_);
    segmentedControl_->setBackgroundColor(Color::black());
    // If the named bold font cannot be loaded, a 16-point system font is used instead.
    segmentedControl_->setFont(Font::named(kNQVFontName_Bold, 16).value_or(Font::systemFont(16)));
    segmentedControl_->setTextColor(Appearance::segmentNotSelectedOptionColor());
    segmentedControl_->setSelectedTextColor(Appearance::segmentSelectedOptionColor());
    segmentedControl_->setSelectionIndicatorColor(Color::black());
    segmentedControl_->setSelectionStyle(NQVSelectionStyle::NQVSelectionStyleBox);
    segmentedControl_->setSelectionIndicatorLocation(NQVIndicatorLocation::NQVIndicatorLocationNone);
    segmentedControl_->setSegmentWidthStyle(NQVSegmentWidthStyle::NQVSegmentWidthStyleFitted);
    segmentedControl_->setAlignment(NQVSegmentAlignment::NQVSegmentAlignmentLeft);
    segmentedControl_->setSegmentEdgeInset(NQVLayout::seriesSegmentSectionInsets());
    setDimension(*segmentedControl_, Dimension::Height, kSegmentStripHeight);
    pinEdge(*segmentedControl_, Edge::Top, Edge::Bottom, *titleLabel_, seasonTop);
    // The strip runs from the caption's right edge to the header's right edge, with no inset.
    pinEdge(*segmentedControl_, Edge::Left, Edge::Right, *seasonLabel_);
    pinEdgeToSuperviewEdge(*segmentedControl_, Edge::Right, 0);

    setNeedsUpdateConstraints();
}

void TabletSeriesHeader::configureWithTitle(const std::string& title, const std::shared_ptr<SeriesViewModel>& series,
                                            const std::shared_ptr<const ItemIdentifier>& currentSeason,
                                            SelectionBlock seasonSelectionBlock) {
    titleLabel_->setText(title);
    // A null series, or one without season numbers, gives an empty strip.
    segmentedControl_->setSectionTitles(series ? series->seasonNumbers().value_or(std::vector<std::string>{})
                                               : std::vector<std::string>{});
    // Season indexes are 1-based and segments 0-based, so a current season at index 3 selects
    // segment 2. Without both a series and a current season, the default season is used.
    const long position = series && currentSeason ? series->seasonIndexForItem(*currentSeason) : SeriesViewModel::defaultSeason();
    segmentedControl_->setSelectedSegmentIndex(position - 1, false, false);
    series_ = series;
    currentSeason_ = currentSeason;
    selectionBlock_ = std::move(seasonSelectionBlock);
    // Set here rather than at construction, where the header cannot yet hand out a weak reference.
    std::weak_ptr<View> weak = weak_from_this();
    // This replaces any block from an earlier configure, so a reused header reports only to its
    // latest series and block.
    segmentedControl_->setIndexChangeBlock([weak](std::int64_t index) {
        // The weak reference is typed as View, so it is cast back; once the header is gone, the
        // pick is dropped.
        if (auto header = std::dynamic_pointer_cast<TabletSeriesHeader>(weak.lock())) header->segmentChanged(index);
    });
}

// Every guard returns without touching currentSeason_, so an ignored pick leaves the old season
// current.
void TabletSeriesHeader::segmentChanged(std::int64_t index) {
    if (!series_) return;
    auto season = series_->itemForSeasonIndex(static_cast<long>(index) + 1);
    if (!season) return;
    if (currentSeason_ && season->isEqualToItemIdentifier(*currentSeason_)) return;
    if (!selectionBlock_) return;
    // The block runs before currentSeason_ is updated, so during the call currentSeason() still
    // returns the previous season.
    selectionBlock_(season);
    currentSeason_ = season;
}

}  // namespace nqv
