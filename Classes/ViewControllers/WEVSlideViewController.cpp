/*
 * Shows one slide: an aspect-fit image filling the screen, with a title above a rating line at the
 * bottom left. A tap either plays the item or selects it, depending on where it lands.
 * setViewModel only stores the model and its image list, and viewDidLoad copies them into the
 * views. So the model must be set before the view loads; a later setViewModel leaves the screen
 * unchanged.
 */
#include "Classes/ViewControllers/WEVSlideViewController.hpp"

#include "Classes/Metrics/VideoMetricsDetails.hpp"
#include "Classes/Utils/TapLocationProcessor.hpp"
#include "Classes/Views/TabletCarouselCollectionViewCell.hpp"
#include "Classes/Views/UIView+ImageAsset.hpp"
#include "Classes/Views/UIView+NQVLayout.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/TapGestureRecognizer.hpp"

namespace nqv {

namespace ui = platform::ui;

void WEVSlideViewController::setViewModel(std::shared_ptr<WEVSlideViewModel> viewModel) {
    viewModel_ = std::move(viewModel);
    images_ = viewModel_ ? viewModel_->images() : nullptr;
}

std::optional<std::string> WEVSlideViewController::findUrlFromImages(const std::shared_ptr<const ImageList>& images,
                                                                     double desiredHeight) {
    // The lookup first asks for an asset of kImageType near the desired height, then for any asset
    // near that height. It returns nullopt when there is no list, no asset or no URL.
    if (!images) return std::nullopt;
    auto asset = images->assetOfType(std::string(kImageType), DesiredHeight{desiredHeight});
    if (!asset) asset = images->assetOfDesiredHeight(desiredHeight);
    auto url = asset ? asset->url() : std::nullopt;
    return url ? std::optional<std::string>(url->absoluteString()) : std::nullopt;
}

void WEVSlideViewController::viewDidLoad() {
    WEVViewController::viewDidLoad();
    ui::View& root = *view();
    // The slide's texts are light: it lies on the application's dark ground.
    root.setBackgroundColor(ui::Color::black());
    root.setUserInteractionEnabled(true);
    std::weak_ptr<WEVSlideViewController> weak = sharedAs<WEVSlideViewController>();
    ui::addGestureRecognizer(root, std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer& recognizer) {
        if (auto self = weak.lock()) self->tappedOn(recognizer);
    }));

    imageView_ = std::make_shared<ui::RemoteImageView>();
    imageView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    imageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    imageView_->setCrossfadeDuration(0);
    root.addSubview(imageView_);
    titleLabel_ = ui::makeAutoLayoutView<NQVLabel>();
    titleLabel_->setStyleClass(kStyleNameLargeSlideTitleLabel);
    root.addSubview(titleLabel_);
    metaLabel_ = ui::makeAutoLayoutView<NQVLabel>();
    metaLabel_->setStyleClass(kStyleNameLargeSlideSubTitleLabel);
    root.addSubview(metaLabel_);

    const double margin = NQVLayout::welcomeCellLeftMargin();
    ui::pinEdgesToSuperviewEdges(*imageView_);
    ui::alignAxisToSuperviewAxis(*imageView_, ui::Axis::Vertical);
    ui::pinEdgeToSuperviewEdge(*metaLabel_, ui::Edge::Left, margin);
    ui::pinEdgeToSuperviewEdge(*metaLabel_, ui::Edge::Bottom, 20);
    // The title sits 2 points further left than the rating, and its bottom is 8 points above the
    // rating's top. The rating sits 20 points above the bottom.
    ui::pinEdgeToSuperviewEdge(*titleLabel_, ui::Edge::Left, margin - 2);
    ui::pinEdge(*titleLabel_, ui::Edge::Bottom, ui::Edge::Top, *metaLabel_, -8);

    // The stylesheet's title font, read once; the class is then taken off so that restyling
    // leaves the attributed title alone.
    ui::Font font = titleLabel_->font();
    titleLabel_->setStyleClass("");
    titleLabel_->setAttributedText(viewModel_ ? viewModel_->attributedStringForTitleWithFont(font) : ui::AttributedString());
    metaLabel_->setText(viewModel_ ? viewModel_->rating().value_or("") : "");
    // The desired height is the root view's frame height at the moment the view loads.
    imageView_->setURL(findUrlFromImages(images_, root.frame().height()));

    // Any earlier proportion constraint is switched off before the new one replaces it, so the two
    // never compete.
    if (imageAspectConstraint_) imageAspectConstraint_->setActive(false);
    imageAspectConstraint_ = autoWidthBasedAspectRatioForAsset(*imageView_, viewModel_ ? viewModel_->templateImage() : nullptr);
    // The edges win over the template's proportions: the image is drawn aspect-fit inside them.
    if (imageAspectConstraint_) imageAspectConstraint_->setPriority(ui::LayoutPriority::kDefaultLow);
    root.setNeedsUpdateConstraints();
}

void WEVSlideViewController::tappedOn(ui::GestureRecognizer& recognizer) {
    auto selection = delegate();
    // Without a delegate the tap has nowhere to go; it only cancels touches in the view.
    if (!selection) {
        recognizer.setCancelsTouchesInView(true);
        return;
    }
    ui::View& root = *view();
    const double y = recognizer.locationInView(&root).y;
    // Tap positions are judged against the slide's height; a result of 1 counts as a tap on the
    // metadata area.
    const bool metadata = TapLocationProcessor::locationOfTap(y, root.frame().height()) == 1;
    if (!metadata && item() && item()->isPlayable()) {
        // A tap outside the metadata area on a playable item plays the full video, not a preview,
        // recorded as a carousel play.
        selection->playVideo(item(), false,
                             VideoMetricsDetails::make(collectMetricsPathItems(), NQVMetricsVideoLocationCarousel, false));
        return;
    }
    // Metadata taps, and any tap on an item that cannot play, select the item with the slide's
    // parent item as origin.
    selection->itemSelected(item(), parentItem());
}

}  // namespace nqv
