/*
 * Builds the row's subviews once, lays them out on the first constraint pass and rebinds them for
 * each item. setItem withdraws the previous loads, clears the fill, makes a view model, shows
 * placeholders and sizes the image, then hands the load to the shared binding, whose completion
 * calls populateFromModel. populateFromModel writes the attributed title, the rating and the image
 * URL, and with a context it also requests the resume point for the progress bar. The zero-height
 * constraints for the rating and subtitle and the aspect constraint are kept as fields, so later
 * bindings switch or replace them instead of stacking new ones.
 */
#include "Classes/Views/WEVAggregateCell.hpp"

#include <cmath>

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataModels/ExtraDataModel.hpp"
#include "Classes/DataModels/ItemDataModel.hpp"
#include "Classes/Session/PlaybackMarker.hpp"
#include "Classes/Views/UIView+ImageAsset.hpp"
#include "Classes/Views/WEVAggregateCellBinding.hpp"
#include "Classes/Views/UIView+NQVLayout.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/Device.hpp"

namespace nqv {

using namespace platform::ui;

// The recogniser may begin only while the cell has a tap delegate; without one the tap goes on
// to the table, which selects the row.
class WEVAggregateCell::TapGate : public GestureRecognizerDelegate {
public:
    explicit TapGate(WEVAggregateCell& cell) : cell_(cell) {}
    bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return cell_.tapDelegate() != nullptr; }

private:
    // The cell owns the gate and the recogniser: the gate never outlives it.
    WEVAggregateCell& cell_;
};

// Only the views are built here; all constraints wait for the first updateConstraints pass, which
// setNeedsUpdateConstraints below requests.
WEVAggregateCell::WEVAggregateCell() {
    View& content = contentView();
    content.setClipsToBounds(true);
    setClipsToBounds(true);

    contentImageView_ = makeAutoLayoutView<RemoteImageView>();
    contentImageView_->setContentMode(ContentMode::ScaleAspectFill);
    contentImageView_->setClipsToBounds(true);
    // A crossfade of zero stops a reused cell's new image from fading in over the old one;
    // clearFill sets it again for the same reason.
    contentImageView_->setCrossfadeDuration(0);
    content.addSubview(contentImageView_);

    titleTextView_ = makeAutoLayoutView<TextView>();
    titleTextView_->setBackgroundColor(Color::clear());
    titleTextView_->setEditable(false);
    titleTextView_->setScrollEnabled(false);
    titleTextView_->setClipsToBounds(false);
    titleTextView_->setStyleClass(kStyleNameAggregateCellTitleTextView);
    content.addSubview(titleTextView_);

    subTitleLabel_ = makeAutoLayoutView<NQVLabel>();
    content.addSubview(subTitleLabel_);

    ratingsLabel_ = makeAutoLayoutView<NQVLabel>();
    ratingsLabel_->setStyleClass(kStyleNameAggregateCellRating);
    ratingsLabel_->setInsets(EdgeInsets{});
    ratingsLabel_->setTextAlignment(TextAlignment::Right);
    content.addSubview(ratingsLabel_);

    progressView_ = makeAutoLayoutView<WEVProgressView>();
    // The bar is placed directly above the image, so it draws over the picture but under the
    // labels added around it.
    content.insertSubviewAbove(progressView_, contentImageView_.get());

    identifierLabel_ = makeAutoLayoutView<NQVLabel>();
    content.addSubview(identifierLabel_);

    shouldBeTransparent(true);
    content.setNeedsUpdateConstraints();

    tapGate_ = std::make_shared<TapGate>(*this);
    // The cell owns its recogniser, so the action never runs after the cell is gone.
    tapRecognizer_ = std::make_shared<TapGestureRecognizer>([this](GestureRecognizer& recognizer) { tapped(recognizer); });
    tapRecognizer_->setDelegate(tapGate_);
    addGestureRecognizer(*this, tapRecognizer_);
}

WEVAggregateCell::~WEVAggregateCell() = default;

// The base kind builds a plain AggregateViewModel for the item; subclasses override this, and
// setItem always goes through it.
std::shared_ptr<AggregateViewModel> WEVAggregateCell::makeViewModel(const std::shared_ptr<const ItemIdentifier>& item,
                                                                    const std::shared_ptr<ApplicationContext>& context,
                                                                    const std::shared_ptr<const ItemIdentifier>& parent) {
    return AggregateViewModel::initWithItemIdentifier(item, context, parent);
}

void WEVAggregateCell::setItem(const std::shared_ptr<const ItemIdentifier>& item, const std::shared_ptr<ApplicationContext>& context,
                               const std::shared_ptr<const ItemIdentifier>& parent) {
    // The previous binding's fill and marker requests are cancelled before anything is cleared, so
    // a late completion cannot write the old item into the reused row.
    loads_.cancel();
    clearFill();
    viewModel_ = makeViewModel(item, context, parent);
    commonSetupWithItemId(item ? item->assetURN() : std::nullopt);
    // With no view model the rating is hidden, since the condition is false.
    showRating(viewModel_ && viewModel_->showRating());
    constrainAspectRatioUsingTemplateImage(viewModel_ ? viewModel_->templateImage() : nullptr);
    aggregate_cell::fillWhenLoaded(*this, loads_, context);
    contentView().setNeedsUpdateConstraints();
}

void WEVAggregateCell::setDataModel(const std::shared_ptr<const ItemDataModel>& model,
                                    const std::shared_ptr<ApplicationContext>& context,
                                    const std::shared_ptr<const ItemIdentifier>& parent) {
    // The shared helper rebinds through setItem with no context, so no load starts, and then fills
    // from the model at once.
    aggregate_cell::showDataModel(*this, model, context, parent);
}

void WEVAggregateCell::setExtraDataModel(const std::shared_ptr<const ExtraDataModel>& model,
                                         const std::shared_ptr<ApplicationContext>& context) {
    // A null model still clears the row through setItem but leaves only placeholders, because the
    // helper stops before filling.
    aggregate_cell::showExtraDataModel(*this, model, context);
}

void WEVAggregateCell::populateFromModel(const std::shared_ptr<AggregateViewModel>& model,
                                         const std::shared_ptr<ApplicationContext>& context) {
    // A null model leaves the placeholders that setItem already wrote.
    if (!model) return;
    // The stylesheet's font for the title, read before the class is taken off so that restyling
    // leaves the attributed title alone.
    if (!titleFont_) titleFont_ = titleTextView_->font();
    titleTextView_->setStyleClass("");
    titleTextView_->setAttributedText(model->attributedStringForTitleWithFont(titleFont_));

    // Pull the text view's first line up to the top of its frame.
    Rect first = titleTextView_->rectForCharacterRange(TextRange{0, 2});
    if (first.origin.y > 0) {
        titleTextView_->setTextContainerInset(EdgeInsets{-first.origin.y / 2, first.origin.x > 0 ? -first.origin.x : 0, 0, 0});
    }
    subTitleLabel_->setText(" ");
    // An item with no rating shows an empty badge, not a placeholder.
    ratingsLabel_->setText(model->rating().value_or(""));

    if (const auto& images = model->images()) {
        // The asset is chosen in pixels: bounds of 320 by 180 on a scale-2 screen ask for 640 by
        // 360. An asset or URL that is missing leaves the image view empty.
        const Size size = contentImageView_->bounds().size;
        const double scale = Screen::main().scale();
        auto asset = images->assetOfDesiredSize(Size{size.width * scale, size.height * scale});
        auto url = asset ? asset->url() : std::nullopt;
        if (url) contentImageView_->setURL(url->absoluteString());
    }

    // Without a context no resume point is requested, so the bar stays hidden as
    // commonSetupWithItemId and clearFill left it.
    if (context) {
        std::weak_ptr<View> weakSelf = weak_from_this();
        loads_.setMarker(PlaybackMarker::playbackMarkerForIdentifier(model->offeringTKey(), context)
                             .done(
                                 [weakSelf](const PlaybackMarkerPtr& marker) {
                                     // The weak pointer lets a cell that is already gone drop the
                                     // result; a reused cell is covered because loads_ cancels the
                                     // marker.
                                     auto self = std::static_pointer_cast<WEVAggregateCell>(weakSelf.lock());
                                     if (!self) return;
                                     self->progressView_->configureForPlaybackMarker(marker);
                                     self->contentView().setNeedsUpdateConstraints();
                                 },
                                 platform::DispatchQueue::main()));
    }
    contentView().setNeedsUpdateConstraints();
}

void WEVAggregateCell::shouldBeTransparent(bool transparent) {
    // False does nothing, so a subclass that stays opaque keeps whatever background it set.
    if (transparent) setBackgroundColor(Color::clear());
}

void WEVAggregateCell::showRating(bool show) {
    if (show) {
        if (hideRatingsConstraint_) hideRatingsConstraint_->setActive(false);
        return;
    }
    // The zero-height constraint is made on the first hide and only toggled afterwards, so
    // repeated bindings never add a second one.
    if (!hideRatingsConstraint_) {
        hideRatingsConstraint_ = setDimension(*ratingsLabel_, Dimension::Height, 0);
    } else {
        hideRatingsConstraint_->setActive(true);
    }
}

void WEVAggregateCell::showSubtitle(bool show) {
    if (show) {
        if (hideSubtitleConstraint_) hideSubtitleConstraint_->setActive(false);
        return;
    }
    // This follows the same rule as the rating: one zero-height constraint, made once and then
    // switched on and off.
    if (!hideSubtitleConstraint_) {
        hideSubtitleConstraint_ = setDimension(*subTitleLabel_, Dimension::Height, 0);
    } else {
        hideSubtitleConstraint_->setActive(true);
    }
}

// The URN is ignored; each text gets a single-space placeholder and the resume bar is hidden until
// a marker arrives.
void WEVAggregateCell::commonSetupWithItemId(const std::optional<std::string>&) {
    progressView_->hide();
    identifierLabel_->setText(" ");
    titleTextView_->setText(" ");
    subTitleLabel_->setText(" ");
    ratingsLabel_->setText(" ");
}

void WEVAggregateCell::constrainAspectRatioUsingTemplateImage(const std::shared_ptr<const ImageAsset>& asset) {
    // The old constraint is switched off before its replacement is made, so two aspect ratios
    // never compete across bindings.
    if (imageAspectConstraint_) imageAspectConstraint_->setActive(false);
    imageAspectConstraint_ = autoWidthBasedAspectRatioForAsset(*contentImageView_, asset, LayoutRelation::Equal);
}

void WEVAggregateCell::updateConstraints() {
    TableViewCell::updateConstraints();
    // The flag makes the whole block run once per cell; later passes only run the base class's
    // work.
    if (constraintsConfigured_) return;
    constraintsConfigured_ = true;
    const double margin = NQVLayout::aggregateCellMarginSide();
    const double titleTop = NQVLayout::aggregateCellTitleMarginTop();
    // The cap height is read from the title font as it stands on the first pass, before any
    // binding has cleared its style class.
    const double capHeight = titleTextView_->font().capHeight();

    pinEdgeToSuperviewEdge(*contentImageView_, Edge::Top);
    pinEdgeToSuperviewEdge(*contentImageView_, Edge::Left);
    pinEdgeToSuperviewEdge(*contentImageView_, Edge::Right);
    // This leaves at least titleTop + capHeight + 44 points under the image for the text; with 10
    // and 12 that is 66.
    pinEdgeToSuperviewEdge(*contentImageView_, Edge::Bottom, titleTop + capHeight + 44, LayoutRelation::GreaterOrEqual);

    pinEdge(*identifierLabel_, Edge::Top, Edge::Top, *contentImageView_);
    pinEdge(*identifierLabel_, Edge::Left, Edge::Left, *contentImageView_);

    pinEdge(*titleTextView_, Edge::Top, Edge::Bottom, *contentImageView_, titleTop);
    pinEdgeToSuperviewEdge(*titleTextView_, Edge::Left, margin);
    // The title ends 8 points short of the rating badge, which has a fixed width of 44 and sits at
    // the right margin.
    pinEdge(*titleTextView_, Edge::Right, Edge::Left, *ratingsLabel_, -8);
    setDimension(*titleTextView_, Dimension::Height, 30);

    pinEdgeToSuperviewEdge(*ratingsLabel_, Edge::Right, margin);
    setDimension(*ratingsLabel_, Dimension::Width, 44);
    // The badge's bottom lies below the title's top by floor(capHeight - descender); a cap height
    // of 12 and a descender of -3 give 15.
    pinEdge(*ratingsLabel_, Edge::Bottom, Edge::Top, *titleTextView_,
            std::floor(capHeight - ratingsLabel_->font().descender()));

    pinEdge(*subTitleLabel_, Edge::Top, Edge::Bottom, *titleTextView_);
    pinEdgeToSuperviewEdge(*subTitleLabel_, Edge::Left, margin);
    pinEdgeToSuperviewEdge(*subTitleLabel_, Edge::Right, margin);
    // The subtitle keeps at least 8 points above the content's bottom edge and takes the full
    // width between the margins.
    pinEdgeToSuperviewEdge(*subTitleLabel_, Edge::Bottom, 8, LayoutRelation::GreaterOrEqual);

    // The bar runs the image's full width along its bottom edge.
    pinEdge(*progressView_, Edge::Left, Edge::Left, *contentImageView_);
    pinEdge(*progressView_, Edge::Right, Edge::Right, *contentImageView_);
    pinEdge(*progressView_, Edge::Bottom, Edge::Bottom, *contentImageView_);
}

void WEVAggregateCell::tapped(GestureRecognizer& recognizer) {
    // Only a recognised tap is acted on, and only while a delegate is set, matching the gate's
    // check.
    if (recognizer.state() != GestureRecognizer::kRecognized) return;
    auto delegate = tapDelegate();
    if (!delegate) return;
    const double y = recognizer.locationInView(this).y;
    // A tap whose y is at or above the image's bottom edge counts as an image tap; anything lower
    // counts as a metadata tap.
    if (contentImageView_->frame().maxY() >= y) {
        delegate->tappedImageForCell(*this);
    } else {
        delegate->tappedMetadataForCell(*this);
    }
}

// The texts are cleared to empty, not to placeholders; commonSetupWithItemId writes the
// placeholders afterwards when an item is bound.
void WEVAggregateCell::clearFill() {
    contentImageView_->cancelImageLoads();
    contentImageView_->setCrossfadeDuration(0);
    contentImageView_->setImage(nullptr);
    contentImageView_->setURL(std::nullopt);
    progressView_->hide();
    subTitleLabel_->setText("");
    titleTextView_->setText("");
    ratingsLabel_->setText("");
    identifierLabel_->setText("");
}

void WEVAggregateCell::prepareForReuse() {
    // The aspect constraint is switched off and dropped here, so the next setItem starts without
    // one. The view model is kept until that binding replaces it.
    TableViewCell::prepareForReuse();
    loads_.cancel();
    if (imageAspectConstraint_) imageAspectConstraint_->setActive(false);
    imageAspectConstraint_.reset();
    clearFill();
}

}  // namespace nqv
