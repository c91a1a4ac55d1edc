/*
 * Builds the continue-watching row and tints its play icon. The constructor creates the four
 * subviews and chains their constraints from top to bottom: the icon is pinned at the top left,
 * the heading's baseline sits on the icon's centre, the title goes under the heading, and the
 * progress bar runs under the title across the full width. TemplateImageView redraws its image at
 * draw time from a pixel copy in the tint colour, keeping only each source pixel's alpha.
 */
#include "Classes/Views/PhoneContinueWatchingCell.hpp"

#include <algorithm>

#include "Classes/Views/UIView+BaselineConstraints.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/GraphicsContext.hpp"

namespace nqv {

using namespace platform::ui;

// Builds an RGBA buffer the size of the image's pixel data. Every pixel gets the tint's colour and
// an alpha of the tint's alpha times the source pixel's alpha, so a tint alpha of 0.5 over a
// source alpha of 255 gives 128.
void TemplateImageView::drawContent(GraphicsContext& context) const {
    auto shown = displayedImage();
    if (!shown) return;
    const Color tint = tintColor();
    // Clamps to 0..1 and rounds to the nearest byte, so 1.0 gives 255 and 0.5 gives 128.
    auto channel = [](double value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0, 1.0) * 255 + 0.5); };
    std::vector<std::uint8_t> filled(shown->pixels().size());
    // The test index + 3 < size stops before a trailing partial pixel, so a buffer whose size is
    // not a multiple of four keeps its last bytes at zero.
    for (std::size_t index = 0; index + 3 < filled.size(); index += 4) {
        filled[index] = channel(tint.red);
        filled[index + 1] = channel(tint.green);
        filled[index + 2] = channel(tint.blue);
        filled[index + 3] = channel(tint.alpha * shown->pixels()[index + 3] / 255.0);
    }
    auto tinted = Image::fromPixels(shown->pixelWidth(), shown->pixelHeight(), std::move(filled), shown->scale(), shown->name());
    // If the buffer cannot become an image, nothing is drawn.
    if (!tinted) return;
    // The tinted image is placed in the bounds by the view's content mode, just as the plain image
    // would be.
    context.drawImage(*tinted, imageRect(tinted->size(), Rect({0, 0}, bounds().size), contentMode()));
}

PhoneContinueWatchingCell::PhoneContinueWatchingCell() { commonInit(); }

void PhoneContinueWatchingCell::commonInit() {
    playButton_ = makeAutoLayoutView<TemplateImageView>(Image::named(kImageName_PlayButton));
    addSubview(playButton_);
    pinEdgeToSuperviewEdge(*playButton_, Edge::Left, 8);
    pinEdgeToSuperviewEdge(*playButton_, Edge::Top, 20);
    setDimension(*playButton_, Dimension::Height, 20);
    setDimension(*playButton_, Dimension::Width, 20);

    continueWatchingLabel_ = makeAutoLayoutView<NQVLabel>();
    continueWatchingLabel_->setStyleClass(kStyleNameContinueWatchingCellHeader);
    continueWatchingLabel_->setText(platform::localizedString("CONTINUE WATCHING"));
    addSubview(continueWatchingLabel_);
    // Putting the heading's baseline on the icon's vertical centre keeps the text level with the
    // icon whatever the font.
    autoConstrainBaselineToAttribute(*continueWatchingLabel_, LayoutAttribute::CenterY, *playButton_, 0);
    pinEdge(*continueWatchingLabel_, Edge::Left, Edge::Right, *playButton_, 20);
    pinEdgeToSuperviewEdge(*continueWatchingLabel_, Edge::Right);

    titleLabel_ = makeAutoLayoutView<NQVLabel>();
    titleLabel_->setStyleClass(kStyleNameContinueWatchingCellTitle);
    titleLabel_->setNumberOfLines(0);
    addSubview(titleLabel_);
    // The title starts right at the heading's bottom, with no gap.
    pinEdge(*titleLabel_, Edge::Top, Edge::Bottom, *continueWatchingLabel_);
    pinEdge(*titleLabel_, Edge::Left, Edge::Right, *playButton_, 20);
    pinEdgeToSuperviewEdge(*titleLabel_, Edge::Right);

    progressView_ = makeAutoLayoutView<ProgressView>(ProgressViewStyle::Default);
    addSubview(progressView_);
    // The bar sits 20 points under the title, so a title with more lines pushes the bar down.
    pinEdge(*progressView_, Edge::Top, Edge::Bottom, *titleLabel_, 20);
    pinEdgeToSuperviewEdge(*progressView_, Edge::Left);
    pinEdgeToSuperviewEdge(*progressView_, Edge::Right);
    setDimension(*progressView_, Dimension::Height, 5);
}

}  // namespace nqv
