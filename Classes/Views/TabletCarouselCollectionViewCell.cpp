/*
 * Builds and fills a tablet carousel cell: a full-size remote image with a title and a rating
 * label over its lower part. setViewModel fills the labels, keeps the image set, replaces the
 * image's aspect constraint and lays out, so that updateImage can choose an asset for the image
 * view's pixel size. layoutSubviews repeats that choice after every layout. The carousel layout's
 * attributes set the image and text alpha, and a tap goes to the tap delegate as an image tap or a
 * metadata tap depending on where it fell.
 */
#include "Classes/Views/TabletCarouselCollectionViewCell.hpp"

#include "Classes/Utils/TapLocationProcessor.hpp"
#include "Classes/Views/CarouselLayoutAttributes.hpp"
#include "Classes/Views/UIView+ImageAsset.hpp"
#include "Classes/Views/UIView+NQVLayout.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/Device.hpp"

namespace nqv {

using namespace platform::ui;

TabletCarouselCollectionViewCell::TabletCarouselCollectionViewCell() { commonInit(); }

TabletCarouselCollectionViewCell::TabletCarouselCollectionViewCell(const Rect& frame) : CollectionViewCell(frame) {
    commonInit();
}

void TabletCarouselCollectionViewCell::commonInit() {
    View& content = contentView();
    // The tap recogniser is attached to the content view, so the content view must accept touches.
    content.setUserInteractionEnabled(true);

    imageView_ = std::make_shared<RemoteImageView>();
    imageView_->setContentMode(ContentMode::ScaleAspectFit);
    // With no cross-fade, a new image replaces the old one at once.
    imageView_->setCrossfadeDuration(0);
    content.addSubview(imageView_);
    titleLabel_ = makeAutoLayoutView<Label>();
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setStyleClass(kStyleNameLargeSlideTitleLabel);
    content.addSubview(titleLabel_);
    metaLabel_ = makeAutoLayoutView<Label>();
    metaLabel_->setStyleClass(kStyleNameLargeSlideSubTitleLabel);
    content.addSubview(metaLabel_);

    // The image fills the content, the rating label sits the bottom margin above the content's
    // bottom, and the title sits just above the rating label.
    pinEdgesToSuperviewEdges(*imageView_);
    pinEdge(*titleLabel_, Edge::Left, Edge::Left, *imageView_, NQVLayout::categoryCarouselLeftMargin());
    pinEdge(*titleLabel_, Edge::Right, Edge::Right, *imageView_);
    pinEdge(*metaLabel_, Edge::Top, Edge::Bottom, *titleLabel_, NQVLayout::categoryCarouselInterLabelMargin());
    pinEdge(*metaLabel_, Edge::Left, Edge::Left, *imageView_, NQVLayout::categoryCarouselLeftMargin());
    pinEdge(*metaLabel_, Edge::Right, Edge::Right, *imageView_);
    pinEdgeToSuperviewEdge(*metaLabel_, Edge::Bottom, NQVLayout::categoryCarouselBottomMargin());

    titleLabel_->setText("");
    metaLabel_->setText("");
    content.setNeedsUpdateConstraints();

    // The recogniser belongs to the content view, which the cell owns: it never outlives the cell.
    tapRecognizer_ = std::make_shared<TapGestureRecognizer>([this](GestureRecognizer& recognizer) { tapped(recognizer); });
    addGestureRecognizer(content, tapRecognizer_);
}

void TabletCarouselCollectionViewCell::setViewModel(std::shared_ptr<AggregateViewModel> viewModel) {
    viewModel_ = std::move(viewModel);
    // The stylesheet's font for the title class, read once; the class is then taken off so that
    // restyling leaves the attributed title alone.
    Font font = titleLabel_->font();
    titleLabel_->setStyleClass("");
    titleLabel_->setAttributedText(viewModel_ ? viewModel_->attributedStringForTitleWithFont(font) : AttributedString());
    // A missing rating shows as empty text.
    metaLabel_->setText(viewModel_ ? viewModel_->rating().value_or("") : "");
    images_ = viewModel_ ? viewModel_->images() : nullptr;

    // The old aspect constraint is switched off before a new one is made, so constraints from
    // earlier models do not pile up on a reused cell.
    if (imageAspectConstraint_) imageAspectConstraint_->setActive(false);
    imageAspectConstraint_ = autoWidthBasedAspectRatioForAsset(*imageView_, viewModel_ ? viewModel_->templateImage() : nullptr,
                                                               LayoutRelation::Equal);
    // Laying out first lets updateImage see the image view's new size.
    contentView().layoutIfNeeded();
    updateImage();
}

void TabletCarouselCollectionViewCell::updateImage() {
    if (!images_ || !imageView_) return;
    const Size size = imageView_->bounds().size;
    // Nothing is chosen while the view has no size; layoutSubviews calls again once it has one.
    if (size.width == 0 || size.height == 0) return;
    const double scale = Screen::main().scale();
    // Asks for the asset that fits the view in pixels, so a 300 by 200 point view at scale 2 asks
    // for 600 by 400.
    auto asset = images_->assetOfDesiredSize(Size{size.width * scale, size.height * scale});
    auto url = asset ? asset->url() : std::nullopt;
    std::optional<std::string> text = url ? std::optional<std::string>(url->absoluteString()) : std::nullopt;
    // The URL is set only when it changes, so repeated layouts do not restart the load.
    if (imageView_->url() != text) imageView_->setURL(text);
    contentView().setNeedsUpdateConstraints();
}

void TabletCarouselCollectionViewCell::layoutSubviews() {
    CollectionViewCell::layoutSubviews();
    updateImage();
}

void TabletCarouselCollectionViewCell::applyLayoutAttributes(const LayoutAttributes& attributes) {
    const auto* carousel = dynamic_cast<const CarouselLayoutAttributes*>(&attributes);
    // Attributes from any other layout are ignored, and the alphas stay as they were.
    if (!carousel) return;
    imageView_->setAlpha(carousel->imageAlpha());
    titleLabel_->setAlpha(carousel->textAlpha());
    metaLabel_->setAlpha(carousel->textAlpha());
}

void TabletCarouselCollectionViewCell::prepareForReuse() {
    CollectionViewCell::prepareForReuse();
    // The URL is cleared before the image, so the reused cell starts blank.
    imageView_->setURL(std::nullopt);
    imageView_->setImage(nullptr);
    titleLabel_->setText("");
    metaLabel_->setText("");
}

void TabletCarouselCollectionViewCell::tapped(GestureRecognizer& recognizer) {
    if (recognizer.state() != GestureRecognizer::kRecognized) return;
    auto delegate = tapDelegate();
    if (!delegate) {
        // With no delegate, the recogniser is set to cancel the view's touches and the tap leads
        // nowhere.
        recognizer.setCancelsTouchesInView(true);
        return;
    }
    View& content = contentView();
    const double y = recognizer.locationInView(&content).y;
    // TapLocationProcessor turns the tap's height within the content into a zone: zone 0 is the
    // image, and any other zone is the metadata.
    if (TapLocationProcessor::locationOfTap(y, content.frame().height()) == 0) {
        delegate->tappedImageForCell(*this);
    } else {
        delegate->tappedMetadataForCell(*this);
    }
}

}  // namespace nqv
