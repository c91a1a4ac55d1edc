/*
 * Builds the list row's views and constraints once, then swaps only the image's width rule when
 * the list names an image template. The constructor places a left image with a provisional 16:9
 * width-from-height rule and a wrapping title above a subtitle to its right. templateImage
 * replaces that rule with the asset's proportions. prepareForReuse stops the image load and
 * empties image, URL and texts so that a reused row starts blank.
 */
#include "Classes/Views/WEVLeftImageCell.hpp"

#include "Classes/Views/UIView+ImageAsset.hpp"
#include "Classes/Views/UIView+NQVLayout.hpp"
#include "Platform/UIKit/AutoLayout.hpp"

namespace nqv {

using namespace platform::ui;

WEVLeftImageCell::WEVLeftImageCell() {
    setSelectionStyle(TableViewCellSelectionStyle::None);
    // The texts are light (stylesheet): the cell shows its table's dark ground.
    setBackgroundColor(Color::clear());
    View& content = contentView();
    content.setClipsToBounds(true);
    setClipsToBounds(true);

    contentImageView_ = makeAutoLayoutView<RemoteImageView>();
    contentImageView_->setContentMode(ContentMode::ScaleAspectFill);
    contentImageView_->setClipsToBounds(true);
    contentImageView_->setCrossfadeDuration(0);
    content.addSubview(contentImageView_);

    titleLabel_ = makeAutoLayoutView<NQVLabel>();
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setLineBreakMode(LineBreakMode::WordWrap);
    titleLabel_->setStyleClass(kStyleNamePhoneLeftImageCellTitle);
    subTitleLabel_ = makeAutoLayoutView<NQVLabel>();
    subTitleLabel_->setStyleClass(kStyleNamePhoneLeftImageCellSubTitle);
    content.addSubview(titleLabel_);
    content.addSubview(subTitleLabel_);

    pinEdgeToSuperviewEdge(*contentImageView_, Edge::Top);
    pinEdgeToSuperviewEdge(*contentImageView_, Edge::Left);
    // The image's bottom stops the row gap short of the content's bottom, which is why cellHeight
    // adds that same gap to the content height.
    pinEdgeToSuperviewEdge(*contentImageView_, Edge::Bottom, NQVLayout::tableCellVerticalSpacing());
    // Until a row gives its image's template, a 16:9 picture frame, so that a row without a
    // picture of a known kind keeps its texts where the others have them.
    imageAspectConstraint_ = matchDimension(*contentImageView_, Dimension::Width, Dimension::Height, *contentImageView_, 0, 16.0 / 9);

    pinEdgeToSuperviewEdge(*titleLabel_, Edge::Top, 8);
    pinEdge(*titleLabel_, Edge::Left, Edge::Right, *contentImageView_, 8);
    // The title wraps freely but is capped at 50 points, so with the 8-point top inset and 8-point
    // gap the subtitle's top sits at most 8 + 50 + 8 = 66 points down.
    setDimension(*titleLabel_, Dimension::Height, 50, LayoutRelation::LessOrEqual);
    pinEdgeToSuperviewEdge(*titleLabel_, Edge::Right, 8);

    pinEdge(*subTitleLabel_, Edge::Top, Edge::Bottom, *titleLabel_, 8);
    pinEdge(*subTitleLabel_, Edge::Left, Edge::Right, *contentImageView_, 8);
    pinEdgeToSuperviewEdge(*subTitleLabel_, Edge::Right, 8);
    content.setNeedsUpdateConstraints();
}

double WEVLeftImageCell::cellHeight() {
    // A static height, the same for every row, whatever its texts or image.
    return NQVLayout::phoneLeftSideCellContentHeight() + NQVLayout::tableCellVerticalSpacing();
}

void WEVLeftImageCell::templateImage(const std::shared_ptr<const ImageAsset>& asset) {
    // The old rule is switched off first so that two width-from-height rules never compete; the
    // new one may be null when there is no asset, which this guard handles on the next call.
    if (imageAspectConstraint_) imageAspectConstraint_->setActive(false);
    imageAspectConstraint_ = autoHeightBasedAspectRatioForAsset(*contentImageView_, asset, LayoutRelation::Equal);
}

void WEVLeftImageCell::prepareForReuse() {
    // The load is cancelled before the image and URL are cleared, so a download started for the
    // earlier item cannot land in the reused row.
    contentImageView_->cancelImageLoads();
    // Restores the constructor's zero crossfade in case the row's last use changed it.
    contentImageView_->setCrossfadeDuration(0);
    contentImageView_->setImage(nullptr);
    contentImageView_->setURL(std::nullopt);
    subTitleLabel_->setText("");
    titleLabel_->setText("");
}

}  // namespace nqv
