/*
 * Sets up the sub-category strip and feeds it titles from a navigation menu. The constructor
 * styles the control and pins it to fill the header. setModel keeps the menu, derives the titled
 * entries and gives the control their titles in the same order, so entry k of titledEntries_
 * belongs to segment k.
 */
#include "Classes/Views/SubCategoriesSectionHeader.hpp"

#include "Classes/Views/NQVFonts.hpp"
#include "Classes/Views/UIView+NQVLayout.hpp"
#include "Platform/Foundation/Text.hpp"
#include "Platform/UIKit/AutoLayout.hpp"

namespace nqv {

using namespace platform::ui;

SubCategoriesSectionHeader::SubCategoriesSectionHeader(const Rect& frame) : CollectionReusableView(frame) {
    segmentedControl_ = std::make_shared<NQVSegmentedControl>(Rect());
    segmentedControl_->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Falls back to the system font at the same size when the named font is not available.
    segmentedControl_->setFont(Font::named(kNQVFontName_Medium, 18).value_or(Font::systemFont(18)));
    segmentedControl_->setBackgroundColor(Color::black());
    segmentedControl_->setTextColor(Color::lightGray());
    segmentedControl_->setSelectedTextColor(Color::whiteColor());
    segmentedControl_->setSelectionIndicatorColor(Color::rgba(0, 1, 0));
    segmentedControl_->setSelectionStyle(NQVSelectionStyle::NQVSelectionStyleSegmentStrip);
    segmentedControl_->setSegmentWidthStyle(NQVSegmentWidthStyle::NQVSegmentWidthStyleFitted);
    const double inset = NQVLayout::segmentEdgeInset();
    segmentedControl_->setSegmentEdgeInset(EdgeInsets{0, inset, 0, inset});
    // No indicator is drawn, so the selection shows only through the white selected text against
    // light grey.
    segmentedControl_->setSelectionIndicatorLocation(NQVIndicatorLocation::NQVIndicatorLocationNone);
    segmentedControl_->setShouldCenterContentIfFits(true);
    addSubview(segmentedControl_);
    // Pinned to all four edges and centred vertically in the header.
    pinEdgesToSuperviewEdges(*segmentedControl_);
    alignAxisToSuperviewAxis(*segmentedControl_, Axis::Vertical);
}

std::vector<std::shared_ptr<const WEVNavigationMenuItem>> SubCategoriesSectionHeader::titledEntriesOf(
    const NavigationMenuDataModel& menu) {
    std::vector<std::shared_ptr<const WEVNavigationMenuItem>> entries;
    if (!menu.menuItems()) return entries;
    for (const auto& entry : *menu.menuItems()) {
        // Null entries and entries without a title are skipped, so segment indices count titled
        // entries only.
        if (entry && entry->title()) entries.push_back(entry);
    }
    return entries;
}

void SubCategoriesSectionHeader::setModel(std::shared_ptr<const NavigationMenuDataModel> menu) {
    // An equal menu, or a second null, returns early and leaves the control's titles as they are.
    if (menu && model_ && menu->isEqual(*model_)) return;
    if (!menu && !model_) return;
    model_ = std::move(menu);
    // A null menu clears the entries and leaves the control with no segments.
    titledEntries_ = model_ ? titledEntriesOf(*model_) : decltype(titledEntries_){};
    std::vector<std::string> titles;
    for (const auto& entry : titledEntries_) titles.push_back(platform::unicode::uppercased(*entry->title()));
    segmentedControl_->setSectionTitles(std::move(titles));
}

}  // namespace nqv
