#pragma once
// The first row of the phone series screen: the series title and, under it, a season selector
// (the current season's name and a down arrow) across the left half of the row. It knows nothing
// of series: the screen hands it the two texts, whether there is more than one season (which
// shows the arrow and lets a tap through) and the block to run on a tap.
//
// Main thread only. The header owns its subviews and the block; the screen's block holds the
// screen weakly.

#include <functional>
#include <memory>
#include <string>

#include "Platform/UIKit/ImageView.hpp"
#include "Platform/UIKit/Label.hpp"
#include "Platform/UIKit/TableViewCell.hpp"
#include "Platform/UIKit/TapGestureRecognizer.hpp"

namespace nqv {

inline constexpr const char* kStyleSeriesTitleLabel = "seriesTitleLabel";
inline constexpr const char* kStyleSeriesSelector = "seriesSelector";
inline constexpr const char* kStyleSeriesSeasonLabel = "seriesSeasonLabel";
inline constexpr const char* kImageName_ArrowDown = "arrowDown";

class PhoneSeriesHeader : public platform::ui::TableViewCell {
public:
    PhoneSeriesHeader();
    std::string className() const override { return "PhoneSeriesHeader"; }

    void configureWithTitle(const std::string& title, const std::string& currentSeasonName, bool moreThanOneSeason,
                            std::function<void()> seasonSelectorTapedBlock);
    void seasonSelectorTapped();

    bool moreThanOneSeason() const { return moreThanOneSeason_; }
    const std::shared_ptr<platform::ui::Label>& seriesTitle() const { return seriesTitle_; }
    const std::shared_ptr<platform::ui::View>& seasonSelectionTapView() const { return seasonSelectionTapView_; }
    const std::shared_ptr<platform::ui::Label>& currentSeason() const { return currentSeason_; }
    const std::shared_ptr<platform::ui::ImageView>& seasonExpandImage() const { return seasonExpandImage_; }

private:
    void commonInit();

    std::function<void()> seasonSelectorTappedBlock_;
    bool moreThanOneSeason_ = false;
    std::shared_ptr<platform::ui::Label> seriesTitle_;
    std::shared_ptr<platform::ui::View> seasonSelectionTapView_;
    std::shared_ptr<platform::ui::Label> currentSeason_;
    std::shared_ptr<platform::ui::ImageView> seasonExpandImage_;
    std::shared_ptr<platform::ui::TapGestureRecognizer> tapper_;
};

}  // namespace nqv
