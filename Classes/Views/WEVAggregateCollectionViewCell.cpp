/*
 * Lays out and fills a collection tile from an item identifier (through a view model whose fill
 * and resume-point request are held in loads_), from a data model or ready list entry, or from an
 * AggregateViewModel given to populateFromModel. commonInit makes the subviews and the tap
 * recogniser; the constraints are added once, in the first updateConstraints pass. setItem and
 * prepareForReuse both cancel loads_ and clear the previous fill before anything new is shown.
 * Taps pass through a gate that lets the recogniser begin only while a tap delegate is set, then
 * go to that delegate according to whether they land on the image. Watchlist entries also get a
 * lazily made delete button whose visibility follows the entry's flag.
 */
#include "Classes/Views/WEVAggregateCollectionViewCell.hpp"

#include "Classes/AggregateCells/AssetCollectionItemViewModel.hpp"
#include "Classes/ViewModels/WatchlistViewModel.hpp"
#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataModels/ExtraDataModel.hpp"
#include "Classes/DataModels/ItemDataModel.hpp"
#include "Classes/Session/PlaybackMarker.hpp"
#include "Classes/Views/RemoteImageView+Fade.hpp"
#include "Classes/Views/UIView+NQVLayout.hpp"
#include "Classes/Views/WEVAggregateCell.hpp"
#include "Classes/Views/WEVAggregateCellBinding.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/UIKit/ControlEvents.hpp"
#include "Platform/UIKit/Device.hpp"

namespace nqv {

using namespace platform::ui;

// Delegate of the tile's tap recogniser; it decides only whether a tap may begin, not where it
// goes.
class WEVAggregateCollectionViewCell::TapGate : public GestureRecognizerDelegate {
public:
    explicit TapGate(WEVAggregateCollectionViewCell& cell) : cell_(cell) {}
    // Without a tap delegate the tap goes on to the collection, which selects the tile.
    bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return cell_.tapDelegate() != nullptr; }

private:
    // Owned by the cell: never outlives it.
    WEVAggregateCollectionViewCell& cell_;
};

WEVAggregateCollectionViewCell::WEVAggregateCollectionViewCell() { commonInit(); }

WEVAggregateCollectionViewCell::WEVAggregateCollectionViewCell(const Rect& frame) : CollectionViewCell(frame) { commonInit(); }

WEVAggregateCollectionViewCell::~WEVAggregateCollectionViewCell() = default;

// Shared by both constructors: makes and styles the subviews and the recogniser, and leaves every
// constraint to updateConstraints, which setNeedsUpdateConstraints below schedules.
void WEVAggregateCollectionViewCell::commonInit() {
    View& content = contentView();
    setClipsToBounds(true);
    content.setClipsToBounds(true);

    contentImageView_ = makeAutoLayoutView<RemoteImageView>();
    contentImageView_->setContentMode(ContentMode::ScaleAspectFill);
    contentImageView_->setClipsToBounds(true);
    contentImageView_->setCrossfadeDuration(kBaseAnimationDuration);
    content.addSubview(contentImageView_);

    titleTextView_ = makeAutoLayoutView<Label>();
    titleTextView_->setNumberOfLines(2);
    titleTextView_->setClipsToBounds(false);
    titleTextView_->setStyleClass(kStyleNameAggregateCellTitleTextView);
    titleTextView_->setLineBreakMode(LineBreakMode::TruncateTail);
    content.addSubview(titleTextView_);

    ratingsLabel_ = makeAutoLayoutView<NQVLabel>();
    ratingsLabel_->setStyleClass(kStyleNameAggregateCellRating);
    ratingsLabel_->setTextAlignment(TextAlignment::Right);
    content.addSubview(ratingsLabel_);

    progressView_ = makeAutoLayoutView<WEVProgressView>();
    // Inserted directly above the image view so the progress bar draws over the image, whose
    // bottom edge it is pinned to.
    content.insertSubviewAbove(progressView_, contentImageView_.get());
    content.setNeedsUpdateConstraints();

    tapGate_ = std::make_shared<TapGate>(*this);
    // The cell owns its recogniser, so the action never runs after the cell is gone.
    tapRecognizer_ = std::make_shared<TapGestureRecognizer>([this](GestureRecognizer& recognizer) { tapped(recognizer); });
    // The gate is held in tapGate_ as well as being set as delegate, so the tile keeps it for as
    // long as the recogniser.
    tapRecognizer_->setDelegate(tapGate_);
    addGestureRecognizer(*this, tapRecognizer_);
}

// Overridable hook; subclasses can return their own model type, and setItem stores whatever comes
// back in viewModel_.
std::shared_ptr<AggregateViewModel> WEVAggregateCollectionViewCell::makeViewModel(
    const std::shared_ptr<const ItemIdentifier>& item, const std::shared_ptr<ApplicationContext>& context,
    const std::shared_ptr<const ItemIdentifier>& parent) {
    return AggregateViewModel::initWithItemIdentifier(item, context, parent);
}

void WEVAggregateCollectionViewCell::setItem(const std::shared_ptr<const ItemIdentifier>& item,
                                             const std::shared_ptr<ApplicationContext>& context,
                                             const std::shared_ptr<const ItemIdentifier>& parent) {
    // Cancelled and cleared first, so that the previous binding's pending fill and resume-point
    // request are withdrawn before the new model exists.
    loads_.cancel();
    clearFill();
    viewModel_ = makeViewModel(item, context, parent);
    // A null item passes no identifier; commonSetupWithItemId ignores the identifier either way.
    commonSetupWithItemId(item ? item->assetURN() : std::nullopt);
    // Without a view model the rating column is collapsed.
    showRating(viewModel_ && viewModel_->showRating());
    followDeleteFlagOf(item);
    // The fill is handed over with loads_, which the next setItem or prepareForReuse cancels.
    aggregate_cell::fillWhenLoaded(*this, loads_, context);
    contentView().setNeedsUpdateConstraints();
}

void WEVAggregateCollectionViewCell::setDataModel(const std::shared_ptr<const ItemDataModel>& model,
                                                  const std::shared_ptr<ApplicationContext>& context,
                                                  const std::shared_ptr<const ItemIdentifier>& parent) {
    aggregate_cell::showDataModel(*this, model, context, parent);
}

void WEVAggregateCollectionViewCell::setExtraDataModel(const std::shared_ptr<const ExtraDataModel>& model,
                                                       const std::shared_ptr<ApplicationContext>& context) {
    aggregate_cell::showExtraDataModel(*this, model, context);
}

// Unlike setItem, this leaves viewModel_ and loads_ untouched; commonSetupWithItemId hides the
// progress bar, then the entry's texts replace the blanks, an absent title or rating becoming
// empty text.
void WEVAggregateCollectionViewCell::configureWithAssetCollectionItemViewModel(const AssetCollectionItemViewModel& entry) {
    commonSetupWithItemId(entry.assetURN());
    showRating(entry.showRating());
    titleTextView_->setText(entry.title().value_or(""));
    ratingsLabel_->setText(entry.displayRating().value_or(""));
    showImage(entry.images());
    contentView().setNeedsUpdateConstraints();
}

void WEVAggregateCollectionViewCell::populateFromModel(const std::shared_ptr<AggregateViewModel>& model,
                                                       const std::shared_ptr<ApplicationContext>& context) {
    // A null model changes nothing, not even the blanks.
    if (!model) return;
    // The stylesheet's title font, read at the first fill; the class then comes off so that
    // restyling leaves the attributed title alone.
    if (!titleFont_) {
        titleFont_ = titleTextView_->font();
        titleTextView_->setStyleClass("");
    }
    titleTextView_->setAttributedText(model->attributedStringForTitleWithFont(titleFont_));
    ratingsLabel_->setText(model->rating().value_or(""));
    showImage(model->images());
    // Without a context the tile is only being measured, so no resume point is requested.
    if (context) {
        // Weak, so a pending request does not keep a reused or released tile alive; the cast
        // relies on weak_from_this referring to this tile.
        std::weak_ptr<View> weakSelf = weak_from_this();
        // The handle goes into loads_, so the next cancel withdraws this request too; the callback
        // runs on the main queue.
        loads_.setMarker(PlaybackMarker::playbackMarkerForIdentifier(model->offeringTKey(), context)
                             .done(
                                 [weakSelf](const PlaybackMarkerPtr& marker) {
                                     auto self = std::static_pointer_cast<WEVAggregateCollectionViewCell>(weakSelf.lock());
                                     if (!self) return;
                                     self->progressView_->configureForPlaybackMarker(marker);
                                     self->contentView().setNeedsUpdateConstraints();
                                 },
                                 platform::DispatchQueue::main()));
    }
    contentView().setNeedsUpdateConstraints();
}

// Asks the list for the asset nearest the image view's size in pixels: 160×90 points on a scale-2
// screen requests 320×180. No list, no matching asset or no URL all clear the image instead.
void WEVAggregateCollectionViewCell::showImage(const std::shared_ptr<const ImageList>& images) {
    const Size size = contentImageView_->bounds().size;
    const double scale = Screen::main().scale();
    auto asset = images ? images->assetOfDesiredSize(Size{size.width * scale, size.height * scale}) : nullptr;
    auto url = asset ? asset->url() : std::nullopt;
    setURL(*contentImageView_, url ? std::optional<std::string>(url->absoluteString()) : std::nullopt, kBaseAnimationDuration,
           0, 0);
}

// Shows blanks for a binding in progress: a single space rather than empty text, with the progress
// bar hidden until a resume point arrives.
void WEVAggregateCollectionViewCell::commonSetupWithItemId(const std::optional<std::string>&) {
    progressView_->hide();
    titleTextView_->setText(" ");
    ratingsLabel_->setText(" ");
}

// Hiding adds one zero-height constraint and keeps it in hideRatingsConstraint_ (which
// isRatingHidden reads); a repeated hide adds no second one, and showing deactivates and drops it.
// The fixed 44-point width stays, so the title still ends 8 points before the rating column.
void WEVAggregateCollectionViewCell::showRating(bool show) {
    if (show) {
        if (hideRatingsConstraint_) hideRatingsConstraint_->setActive(false);
        hideRatingsConstraint_.reset();
        return;
    }
    if (!hideRatingsConstraint_) hideRatingsConstraint_ = setDimension(*ratingsLabel_, Dimension::Height, 0);
}

void WEVAggregateCollectionViewCell::updateConstraints() {
    CollectionViewCell::updateConstraints();
    // The base pass runs every time, but the tile's constraints are added only on the first pass;
    // adding them again would duplicate them.
    if (constraintsConfigured_) return;
    constraintsConfigured_ = true;
    View& content = contentView();
    const double margin = NQVLayout::aggregateCellMarginSide();
    const double titleTop = NQVLayout::aggregateCellTitleMarginTop();

    pinEdgeToSuperviewEdge(*contentImageView_, Edge::Top);
    pinEdgeToSuperviewEdge(*contentImageView_, Edge::Left);
    pinEdgeToSuperviewEdge(*contentImageView_, Edge::Right);
    // Keeps the image's bottom at least 44 points above the content's bottom, leaving room for the
    // title row.
    pinEdgeToSuperviewEdge(*contentImageView_, Edge::Bottom, 44, LayoutRelation::GreaterOrEqual);
    // Height is 0.5625 of the content width (16:9): a 320-point tile gets a 180-point image.
    matchDimension(*contentImageView_, Dimension::Height, Dimension::Width, content, 0, 0.5625);

    pinEdge(*titleTextView_, Edge::Top, Edge::Bottom, *contentImageView_, titleTop);
    pinEdgeToSuperviewEdge(*titleTextView_, Edge::Left, margin);
    pinEdge(*titleTextView_, Edge::Right, Edge::Left, *ratingsLabel_, -8);
    pinEdgeToSuperviewEdge(*titleTextView_, Edge::Bottom, 0, LayoutRelation::GreaterOrEqual);

    pinEdgeToSuperviewEdge(*ratingsLabel_, Edge::Right, margin);
    setDimension(*ratingsLabel_, Dimension::Width, 44);
    pinEdgeToSuperviewEdge(*ratingsLabel_, Edge::Bottom, 0, LayoutRelation::GreaterOrEqual);
    pinEdge(*ratingsLabel_, Edge::Top, Edge::Bottom, *contentImageView_, titleTop);

    pinEdge(*progressView_, Edge::Left, Edge::Left, *contentImageView_);
    pinEdge(*progressView_, Edge::Right, Edge::Right, *contentImageView_);
    pinEdge(*progressView_, Edge::Bottom, Edge::Bottom, *contentImageView_);
}

void WEVAggregateCollectionViewCell::tapped(GestureRecognizer& recognizer) {
    // Only a completed tap acts; other recogniser states are ignored.
    if (recognizer.state() != GestureRecognizer::kRecognized) return;
    auto delegate = tapDelegate();
    // Checked again, because the delegate is held weakly and may have gone since the gate let the
    // tap begin.
    if (!delegate) return;
    const double y = recognizer.locationInView(this).y;
    // A tap exactly on the image's bottom edge counts as an image tap.
    if (y <= contentImageView_->frame().maxY()) {
        delegate->tappedImageForCell(*this);
    } else {
        delegate->tappedMetadataForCell(*this);
    }
}

// The tile follows the delete-mode flag of the watchlist entry it shows, and of that one only.
void WEVAggregateCollectionViewCell::followDeleteFlagOf(const std::shared_ptr<const ItemIdentifier>& item) {
    // Dropped first, so the previously shown entry's flag no longer drives the button.
    deleteFlag_.dispose();
    auto entry = std::dynamic_pointer_cast<const WatchlistViewModel>(item);
    if (!entry) {
        // Any item that is not a watchlist entry, null included, hides an existing button; none is
        // made for it.
        if (deleteButton_) deleteButton_->setHidden(true);
        return;
    }
    // Made once per tile and reused; its size and position constraints are added only here, at
    // creation.
    if (!deleteButton_) {
        deleteButton_ = makeAutoLayoutView<Button>();
        deleteButton_->setTitle(platform::localizedString("X"));
        deleteButton_->layer().setCornerRadius(16);
        deleteButton_->layer().setBorderWidth(1);
        deleteButton_->layer().setBorderColor(Color::whiteColor());
        // Weak, so the button's action does not keep the tile alive.
        std::weak_ptr<View> weakSelf = weak_from_this();
        addControlAction(*deleteButton_, ControlEvent::kTouchUpInside, [weakSelf](Control&) {
            if (auto self = std::static_pointer_cast<WEVAggregateCollectionViewCell>(weakSelf.lock())) self->deleteTapped();
        });
        contentView().addSubview(deleteButton_);
        setDimension(*deleteButton_, Dimension::Width, 32);
        setDimension(*deleteButton_, Dimension::Height, 32);
        pinEdge(*deleteButton_, Edge::Top, Edge::Top, *contentImageView_, 8);
        pinEdge(*deleteButton_, Edge::Right, Edge::Right, *contentImageView_, -8);
    }
    std::weak_ptr<Button> weakButton = deleteButton_;
    // From here the button's visibility is set only by this observer, from the entry's flag.
    deleteFlag_ = entry->showDeleteProperty().observe([weakButton](const bool& show) {
        if (auto button = weakButton.lock()) button->setHidden(!show);
    });
}

void WEVAggregateCollectionViewCell::deleteTapped() {
    // Delegates without a delete action ignore it.
    if (auto delegate = tapDelegate()) delegate->tappedDeleteForCell(*this);
}

void WEVAggregateCollectionViewCell::clearFill() {
    // Pending downloads are cancelled before the URL is cleared, so none lands on the cleared
    // image.
    contentImageView_->cancelImageLoads();
    setURL(*contentImageView_, std::nullopt, kBaseAnimationDuration, 0, 0);
    progressView_->hide();
    // Empty text here, unlike the single-space blanks of commonSetupWithItemId.
    titleTextView_->setText("");
    ratingsLabel_->setText("");
}

void WEVAggregateCollectionViewCell::prepareForReuse() {
    CollectionViewCell::prepareForReuse();
    loads_.cancel();
    clearFill();
    // Puts the image's crossfade back to its base duration for the next binding.
    contentImageView_->setCrossfadeDuration(kBaseAnimationDuration);
}

}  // namespace nqv
