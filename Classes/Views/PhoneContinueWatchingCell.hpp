#pragma once
// The first row of the phone home while the viewer has a programme to resume: a play icon in the
// tint colour, the heading "CONTINUE WATCHING" beside it, the programme's title under the heading
// on as many lines as it needs, and a progress bar across the row under the title. The cell only
// lays its views out; the home screen fills the title and the progress. Main thread only.

#include <memory>
#include <string>

#include "Classes/Views/NQVLabel.hpp"
#include "Platform/UIKit/ImageView.hpp"
#include "Platform/UIKit/ProgressView.hpp"
#include "Platform/UIKit/TableViewCell.hpp"

namespace nqv {

inline constexpr const char* kStyleNameContinueWatchingCellTitle = "continueWatchingCellTitle";
inline constexpr const char* kStyleNameContinueWatchingCellHeader = "continueWatchingCellHeader";
inline constexpr const char* kImageName_PlayButton = "playButton";

// An image view that draws its image as a template: the image's coverage filled with the view's
// tint colour.
class TemplateImageView : public platform::ui::ImageView {
public:
    using platform::ui::ImageView::ImageView;
    std::string className() const override { return "TemplateImageView"; }
    void drawContent(platform::ui::GraphicsContext& context) const override;
};

class PhoneContinueWatchingCell : public platform::ui::TableViewCell {
public:
    PhoneContinueWatchingCell();

    std::string className() const override { return "PhoneContinueWatchingCell"; }
    static std::string reuseIdentifier() { return "PhoneContinueWatchingCell"; }
    // The row's height whatever the title's length.
    static double cellHeight() { return 100; }

    const std::shared_ptr<platform::ui::ProgressView>& progressView() const { return progressView_; }
    const std::shared_ptr<NQVLabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<TemplateImageView>& playButton() const { return playButton_; }
    const std::shared_ptr<NQVLabel>& continueWatchingLabel() const { return continueWatchingLabel_; }

private:
    void commonInit();

    std::shared_ptr<platform::ui::ProgressView> progressView_;
    std::shared_ptr<NQVLabel> titleLabel_;
    std::shared_ptr<TemplateImageView> playButton_;
    std::shared_ptr<NQVLabel> continueWatchingLabel_;
};

}  // namespace nqv
