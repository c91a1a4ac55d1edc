#pragma once
// The section header of the tablet series screen: the series title, the "SEASON" caption and a
// strip of season numbers, one segment per season. A pick of another season than the one shown
// calls the selection block with that season's item; picking the shown season again does nothing.
//
// Main thread only. The header owns its subviews, the series model it shows and the block; the
// strip's index-change block holds the header weakly, and the screen's block holds the screen
// weakly.

#include <functional>
#include <memory>
#include <string>

#include "Classes/Views/NQVSegmentedControl.hpp"
#include "Classes/Views/SeriesViewModel.hpp"
#include "Platform/UIKit/CollectionReusableView.hpp"
#include "Platform/UIKit/Label.hpp"

namespace nqv {

class TabletSeriesHeader : public platform::ui::CollectionReusableView {
public:
    using SelectionBlock = std::function<void(const std::shared_ptr<const ItemIdentifier>& season)>;

    static constexpr platform::ui::Size seasonTitleSize() { return {84, 44}; }
    static constexpr double kSegmentStripHeight = 44;

    TabletSeriesHeader();
    explicit TabletSeriesHeader(const platform::ui::Rect& frame);
    std::string className() const override { return "TabletSeriesHeader"; }

    void configureWithTitle(const std::string& title, const std::shared_ptr<SeriesViewModel>& series,
                            const std::shared_ptr<const ItemIdentifier>& currentSeason, SelectionBlock seasonSelectionBlock);

    const std::shared_ptr<platform::ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<platform::ui::Label>& seasonLabel() const { return seasonLabel_; }
    const std::shared_ptr<NQVSegmentedControl>& segmentedControl() const { return segmentedControl_; }
    const std::shared_ptr<const ItemIdentifier>& currentSeason() const { return currentSeason_; }

private:
    void commonInit();
    void segmentChanged(std::int64_t index);

    std::shared_ptr<platform::ui::Label> titleLabel_;
    std::shared_ptr<platform::ui::Label> seasonLabel_;
    std::shared_ptr<NQVSegmentedControl> segmentedControl_;
    std::shared_ptr<SeriesViewModel> series_;
    std::shared_ptr<const ItemIdentifier> currentSeason_;
    SelectionBlock selectionBlock_;
};

}  // namespace nqv
