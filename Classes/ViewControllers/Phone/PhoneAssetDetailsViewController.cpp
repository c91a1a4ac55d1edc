/*
 * Builds and fills the phone details page of one item. viewDidLoad makes the fixed views and
 * placeViews pins them into one column inside a scroll view. Each appearance calls startLoad,
 * whose promise calls modelLoaded on the main queue. modelLoaded clears what the previous load
 * added, then chains the credits sections and the extras list below columnAnchor(). The chain ends
 * with a bottom pin to the column, so the column's height, and through PhoneDetailsScrollView the
 * scroll content size, follow the loaded content. Cast state observations swap the hero image for
 * a cast remote, and the page serves as the extras table's data source and delegate.
 */
#include "Classes/ViewControllers/Phone/PhoneAssetDetailsViewController.hpp"

#include <cmath>

#include "Classes/Chromecast/ChromecastManager.hpp"
#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataModels/CreditDataModel.hpp"
#include "Classes/DataModels/EpisodeDataModel.hpp"
#include "Classes/DataModels/ExtraDataModel.hpp"
#include "Classes/DataModels/ImageAsset.hpp"
#include "Classes/DataModels/ImageList.hpp"
#include "Classes/Metrics/VideoMetricsDetails.hpp"
#include "Classes/Views/NQVFonts.hpp"
#include "Classes/Views/UIView+NQVLayout.hpp"
#include "Classes/Views/WEVAggregateCell.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/Foundation/TextFormat.hpp"
#include "Platform/Foundation/URL.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/Control.hpp"
#include "Platform/UIKit/ControlEvents.hpp"
#include "Platform/UIKit/Device.hpp"
#include "Platform/UIKit/TapGestureRecognizer.hpp"
#include "Platform/UIKit/ViewClass.hpp"

namespace nqv {

namespace ui = platform::ui;

namespace {

constexpr const char* kPhoneDetailsActionButtonStyle = "assetActionButton";
constexpr const char* kPhoneDetailsExtrasCell = "WEVAggregateCell";
// Fixed height of both the preview and watchlist buttons, set in placeViews.
constexpr double kPhoneDetailsButtonHeight = 44;
constexpr double kPhoneDetailsPreviewToWatchlist = 24;
constexpr double kPhoneDetailsCreditsBelowSynopsis = 8;
constexpr double kPhoneDetailsExtrasSpacing = 20;
constexpr double kPhoneDetailsColumnBottom = 8;
// Second argument to Color::white for the hero's backdrop, which shows until or unless an image
// arrives.
constexpr double kPhoneDetailsHeroWhite = 0.075;

// The page's scroll view: its content is its one column view, as large as that column is after
// each layout pass.
class PhoneDetailsScrollView : public ui::ScrollView {
public:
    // Copies the column's laid-out size into the content size after every pass; the comparison
    // skips a set when nothing changed. This relies on the column being the first subview, which
    // holds because viewDidLoad adds contentView_ to the scroll view before anything else.
    void layoutSubviews() override {
        ui::ScrollView::layoutSubviews();
        if (subviews().empty()) return;
        const ui::Size column = subviews().front()->frame().size;
        if (contentSize() != column) setContentSize(column);
    }
};

// Returns null when the controller's dynamic type is not T; shared_from_this needs the controller
// to be owned by a shared_ptr already.
template <typename T>
std::shared_ptr<T> phoneDetailsShared(ui::ViewController& screen) {
    return std::dynamic_pointer_cast<T>(screen.shared_from_this());
}

}  // namespace

void PhoneAssetDetailsViewController::viewDidLoad() {
    WEVViewController::viewDidLoad();
    std::weak_ptr<PhoneAssetDetailsViewController> weak = phoneDetailsShared<PhoneAssetDetailsViewController>(*this);
    // The recorder asks for the page's name parts only when it records, and holds the page weakly;
    // once the page is gone it gets empty parts. With no context it is given a null metrics sink.
    timedMetricsRecorder_ = MinimumTimeMetricRecorder::make(context() ? context()->metrics() : nullptr, [weak] {
        auto self = weak.lock();
        return self ? self->collectMetricsPathItems() : PageNameParts{};
    });
    view()->setBackgroundColor(ui::Color::black());

    // The scroll view fills the view below the top layout guide.
    scrollView_ = ui::makeAutoLayoutView<PhoneDetailsScrollView>();
    view()->addSubview(scrollView_);
    ui::pinEdgeToSuperviewEdge(*scrollView_, ui::Edge::Left, 0);
    ui::pinEdgeToSuperviewEdge(*scrollView_, ui::Edge::Right, 0);
    ui::pinEdgeToSuperviewEdge(*scrollView_, ui::Edge::Bottom, 0);
    ui::pinToTopLayoutGuide(*scrollView_, topLayoutGuide(), 0);

    // Pinned top and left, with its width matched to the root view's, so only vertical scrolling
    // is possible. Its height has no constraint until modelLoaded closes the chain with a bottom
    // pin.
    contentView_ = ui::makeAutoLayoutView<ui::View>();
    scrollView_->addSubview(contentView_);
    ui::pinEdgeToSuperviewEdge(*contentView_, ui::Edge::Top, 0);
    ui::pinEdgeToSuperviewEdge(*contentView_, ui::Edge::Left, 0);
    ui::matchDimension(*contentView_, ui::Dimension::Width, ui::Dimension::Width, *view());

    thumbnailContainer_ = ui::makeAutoLayoutView<ui::View>();
    contentView_->addSubview(thumbnailContainer_);

    thumbnail_ = ui::makeAutoLayoutView<ui::RemoteImageView>();
    thumbnail_->setContentMode(ui::ContentMode::ScaleAspectFit);
    thumbnail_->setBackgroundColor(ui::Color::white(1, kPhoneDetailsHeroWhite));
    thumbnail_->setUserInteractionEnabled(true);
    // Tapping the hero calls thumbnailPressed, which does nothing until a load has finished.
    ui::addGestureRecognizer(*thumbnail_, std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
                                 if (auto self = weak.lock()) self->thumbnailPressed();
                             }));
    // The first value places the hero image or the remote.
    if (auto chromecast = context() ? context()->chromecast() : nullptr) {
        castStateObservation_ = chromecast->state().observe([weak](const ChromecastStateDataModel&) {
            if (auto self = weak.lock()) self->loadThumbnailView();
        });
    } else {
        // Without a cast service the hero is placed once here and never swapped.
        loadThumbnailView();
    }

    watchlistButton_ = ui::makeAutoLayoutView<WEVWatchlistButton>();
    // Starts out of the watchlist; the model's observation in observeViewModel sets the real state
    // after a load.
    watchlistButton_->setInWatchlist(false, false);
    watchlistButton_->setStyleClass(kPhoneDetailsActionButtonStyle);
    // Not placed until the content has loaded: a watchlist change needs the content's key.
    watchlistButton_->setHidden(true);
    ui::addControlAction(*watchlistButton_, ui::ControlEvent::kTouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->watchlistPressed();
    });

    titleCell_ = ui::makeAutoLayoutView<WEVAssetDetailTitleCell>();
    progressView_ = ui::makeAutoLayoutView<WEVProgressView>();
    previewButton_ = ui::makeAutoLayoutView<ui::Button>();
    previewButton_->setStyleClass(kPhoneDetailsActionButtonStyle);
    previewButton_->setTitle(platform::localizedString("PREVIEW"));
    previewButton_->setHidden(true);
    ui::addControlAction(*previewButton_, ui::ControlEvent::kTouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->previewPressed();
    });
    summaryCell_ = ui::makeAutoLayoutView<WEVSummaryCell>();
    // All column parts must share contentView_ as their superview before placeViews pins them to
    // it and to each other.
    for (const auto& part : std::vector<std::shared_ptr<ui::View>>{titleCell_, progressView_, previewButton_, watchlistButton_, summaryCell_}) {
        contentView_->addSubview(part);
    }

    // Constraints are pinned only after every view is in the hierarchy, because pins between
    // siblings need a common ancestor.
    placeViews();
    view()->setNeedsUpdateConstraints();
}

std::shared_ptr<WEVChromecastVideoViewController> PhoneAssetDetailsViewController::makeChromecastRemote() {
    return std::make_shared<WEVChromecastVideoViewController>();
}

// Only one change can happen per call. Before any item is set, or without a cast service, `wanted`
// stays false.
void PhoneAssetDetailsViewController::loadThumbnailView() {
    auto chromecast = context() ? context()->chromecast() : nullptr;
    bool wanted = false;
    if (chromecast && item()) {
        const auto& state = chromecast->state().value();
        wanted = state.casting && state.item && state.item->isEqualToItemIdentifier(*item());
    }
    // Uses the child-controller order: add the child, insert its view, then didMove. If a remote
    // already exists, repeated cast updates fall through and change nothing.
    if (wanted && !chromecastVC_) {
        thumbnail_->removeFromSuperview();
        chromecastVC_ = makeChromecastRemote();
        addChildViewController(chromecastVC_);
        chromecastVC_->setContext(context());
        auto remoteView = chromecastVC_->view();
        remoteView->setTranslatesAutoresizingMaskIntoConstraints(false);
        thumbnailContainer_->addSubview(remoteView);
        ui::pinEdgesToSuperviewEdges(*remoteView);
        chromecastVC_->didMoveToParentViewController(this);
    } else if (!wanted && thumbnail_->superview() != thumbnailContainer_.get()) {
        if (chromecastVC_) {
            chromecastVC_->willMoveToParentViewController(nullptr);
            chromecastVC_->view()->removeFromSuperview();
            chromecastVC_->removeFromParentViewController();
            chromecastVC_.reset();
        }
        thumbnailContainer_->addSubview(thumbnail_);
        ui::pinEdgesToSuperviewEdges(*thumbnail_);
    }
    view()->setNeedsLayout();
}

void PhoneAssetDetailsViewController::placeViews() {
    ui::pinEdgeToSuperviewEdge(*thumbnailContainer_, ui::Edge::Top, 0);
    ui::pinEdgeToSuperviewEdge(*thumbnailContainer_, ui::Edge::Left, 0);
    ui::pinEdgeToSuperviewEdge(*thumbnailContainer_, ui::Edge::Right, 0);
    // A ratio of 9/16 (0.5625), the same factor extrasRowHeightForWidth uses for the extras' row
    // images.
    ui::setAspectRatio(*thumbnailContainer_, 9.0 / 16.0);
    const double side = NQVLayout::assetDetailMarginSide();
    // The progress bar overlays the hero's bottom edge across its full width.
    ui::pinEdge(*progressView_, ui::Edge::Bottom, ui::Edge::Bottom, *thumbnailContainer_, 0);
    ui::pinEdge(*progressView_, ui::Edge::Left, ui::Edge::Left, *thumbnailContainer_, 0);
    ui::pinEdge(*progressView_, ui::Edge::Right, ui::Edge::Right, *thumbnailContainer_, 0);
    ui::pinEdge(*titleCell_, ui::Edge::Top, ui::Edge::Bottom, *thumbnailContainer_, NQVLayout::assetDetailTitleMarginTop());
    ui::pinEdgeToSuperviewEdge(*titleCell_, ui::Edge::Left, side);
    ui::pinEdgeToSuperviewEdge(*titleCell_, ui::Edge::Right, side);
    ui::pinEdge(*previewButton_, ui::Edge::Top, ui::Edge::Bottom, *titleCell_, NQVLayout::assetDetailButtonMarginTop());
    ui::pinEdgeToSuperviewEdge(*previewButton_, ui::Edge::Left, side);
    // Both buttons share the same top. The watchlist button gets no horizontal constraint here;
    // placeButtons adds it once the page knows whether a preview exists.
    ui::pinEdge(*watchlistButton_, ui::Edge::Top, ui::Edge::Bottom, *titleCell_, NQVLayout::assetDetailButtonMarginTop());
    ui::setDimension(*previewButton_, ui::Dimension::Height, kPhoneDetailsButtonHeight);
    ui::setDimension(*watchlistButton_, ui::Dimension::Height, kPhoneDetailsButtonHeight);
    ui::pinEdge(*summaryCell_, ui::Edge::Top, ui::Edge::Bottom, *watchlistButton_, NQVLayout::assetDetailSummaryMarginTop());
    ui::pinEdgeToSuperviewEdge(*summaryCell_, ui::Edge::Left, side);
    ui::pinEdgeToSuperviewEdge(*summaryCell_, ui::Edge::Right, side);
}

// The constraint goes into loadConstraints_, so the next load's removeLoadedSections deactivates
// it before a new one is added; otherwise two horizontal positions would conflict. With a preview,
// the button sits 24 to the right of the preview button; without one, it is centred in the column.
void PhoneAssetDetailsViewController::placeButtons(bool hasPreview) {
    if (hasPreview) {
        loadConstraints_.push_back(
            ui::pinEdge(*watchlistButton_, ui::Edge::Left, ui::Edge::Right, *previewButton_, kPhoneDetailsPreviewToWatchlist));
    } else {
        loadConstraints_.push_back(ui::alignAxisToSuperviewAxis(*watchlistButton_, ui::Axis::Vertical));
    }
}

void PhoneAssetDetailsViewController::viewWillAppear(bool animated) {
    WEVViewController::viewWillAppear(animated);
    // Both context and item are needed, because every appearance builds a new details model from
    // them.
    NQV_REQUIRE_PARAMETER(context() && item());
    startLoad();
}

void PhoneAssetDetailsViewController::startLoad() {
    // Replaces any earlier model, so each appearance loads afresh.
    viewModel_ = AssetDetailViewModel::make(item(), context());
    auto self = phoneDetailsShared<PhoneAssetDetailsViewController>(*this);
    // The handler keeps the page until the load settles: a page left while loading is still filled.
    viewModel_->promise().done([self](const AssetDetailViewModel::FeaturePtr& model) { self->modelLoaded(model); },
                               platform::DispatchQueue::main());
    // The delegate gets the promise's core so its loading overlay can last as long as the load.
    if (auto delegate = this->delegate()) delegate->presentLoadingIndicatorWhileProcessingPromise(viewModel_->promise().core());
}

void PhoneAssetDetailsViewController::viewWillDisappear(bool animated) {
    WEVViewController::viewWillDisappear(animated);
    // Stops the delay timer that modelLoaded may have started when recordPageViewRightAway_ is
    // false.
    if (timedMetricsRecorder_) timedMetricsRecorder_->stopDelayTimerForRecordingCurrentPage();
}

std::optional<PagePathParts> PhoneAssetDetailsViewController::metricsPathItems() const {
    // Empty until a load has produced a model with a name.
    if (!dataModel_ || !dataModel_->name()) return std::nullopt;
    return PagePathParts{*dataModel_->name()};
}

void PhoneAssetDetailsViewController::removeLoadedSections() {
    // Constraints are deactivated before their views are removed, and the height binding is
    // disposed before its constraint is dropped. On the first load everything here is already
    // empty, so nothing happens.
    ui::LayoutConstraint::deactivate(loadConstraints_);
    loadConstraints_.clear();
    for (const auto& loaded : loadedViews_) loaded->removeFromSuperview();
    loadedViews_.clear();
    creditsViewControllers_.clear();
    extrasHeightBinding_.dispose();
    extrasHeightConstraint_.reset();
    if (extrasTitleView_) extrasTitleView_->removeFromSuperview();
    if (extrasView_) extrasView_->removeFromSuperview();
    extrasTitleView_.reset();
    extrasView_.reset();
}

void PhoneAssetDetailsViewController::showLanguageChoice() { summaryCell_->setVideoAssetViewModel(videoAssetViewModel_); }

void PhoneAssetDetailsViewController::modelLoaded(const std::shared_ptr<const FeatureDataModel>& model) {
    // A null model, or a load that finishes before the view exists, leaves the page unchanged.
    if (!model || !isViewLoaded()) return;
    dataModel_ = model;
    // Either records the page view now or starts the delay timer that viewWillDisappear stops.
    if (recordPageViewRightAway_) {
        timedMetricsRecorder_->recordViewForCurrentPage();
    } else {
        timedMetricsRecorder_->startDelayTimerForRecordingCurrentPage();
    }
    videoAssetViewModel_ = std::make_shared<VideoAssetViewModel>(model);

    if (model->images()) {
        // Asks for an image as wide as the wider of the hero and the page, in pixels. For example,
        // 375 points at scale 3 asks for 1125. A missing asset clears the URL, while a model with
        // no images leaves the hero as it was.
        const double width = std::max(thumbnail_->bounds().width(), view()->bounds().width());
        auto asset = model->images()->assetOfType(std::string("DETAILS"), DesiredWidth{width * ui::Screen::main().scale()});
        auto url = asset ? asset->url() : std::nullopt;
        thumbnail_->setURL(url ? std::optional<std::string>(url->absoluteString()) : std::nullopt);
    }
    titleCell_->setFeature(model, nullptr);

    // Each load replaces what the previous one built, so returning to the page never stacks
    // a second set of sections.
    removeLoadedSections();
    // The preview button is shown only when the model has a preview asset; the watchlist button
    // appears only after a load.
    const bool hasPreview = model->previewViewAsset() != nullptr;
    previewButton_->setHidden(!hasPreview);
    watchlistButton_->setHidden(false);
    watchlistButton_->titleLabel().sizeToFit();
    placeButtons(hasPreview);

    auto summary = std::make_shared<WEVSummaryViewModel>();
    // A missing synopsis becomes an empty string.
    summary->setSummary(model->summary().value_or(""));
    summaryCell_->setViewModel(summary);
    showLanguageChoice();

    // `above` walks down the column. Only the first credits section gets the 8-point gap; later
    // sections sit flush, and each new view becomes the next one's `above`. On a phone
    // addExtrasCarousel returns null, so the credits follow the synopsis directly.
    ui::View* above = &columnAnchor();
    double spacing = kPhoneDetailsCreditsBelowSynopsis;
    ui::View* carousel = model->extras() && !model->extras()->empty() ? addExtrasCarousel(*above) : nullptr;
    if (carousel) above = carousel;
    if (model->credits()) {
        // One section per credit type, in the map's iteration order.
        for (const auto& [type, credits] : *model->credits()) {
            auto sectionView = addCreditsSection(type, credits, *above, spacing);
            loadedViews_.push_back(sectionView);
            above = sectionView.get();
            spacing = 0;
        }
    }

    const auto extrasCount = model->extras() ? model->extras()->size() : 0;
    // The extras list is built only when there are extras and no carousel showed them.
    if (extrasCount > 0 && !carousel) {
        const double side = NQVLayout::assetDetailMarginSide();
        extrasTitleView_ = ui::makeAutoLayoutView<NQVLabel>();
        extrasTitleView_->setStyleClass("extrasSectionTitleLabel");
        // The style class is applied only to read its font. It is then cleared, and the heading is
        // set as attributed text built from that font.
        const ui::Font styled = extrasTitleView_->font();
        extrasTitleView_->setStyleClass("");
        extrasTitleView_->setAttributedText(extrasHeadingText(styled, extrasCount, 1.0));
        contentView_->addSubview(extrasTitleView_);
        loadConstraints_.push_back(ui::pinEdge(*extrasTitleView_, ui::Edge::Top, ui::Edge::Bottom, *above, kPhoneDetailsExtrasSpacing));
        loadConstraints_.push_back(ui::pinEdgeToSuperviewEdge(*extrasTitleView_, ui::Edge::Left, side));
        loadConstraints_.push_back(ui::pinEdgeToSuperviewEdge(*extrasTitleView_, ui::Edge::Right, side));

        extrasView_ = ui::makeAutoLayoutView<ui::TableView>();
        // The table never scrolls itself. Its height constraint tracks its content size, so the
        // outer scroll view scrolls the whole column.
        extrasView_->setBounces(false);
        extrasView_->setBackgroundColor(ui::Color::black());
        extrasView_->setScrollEnabled(false);
        extrasView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        extrasView_->registerClass(ui::ViewClass::of<WEVAggregateCell>(), kPhoneDetailsExtrasCell);
        auto self = phoneDetailsShared<PhoneAssetDetailsViewController>(*this);
        // Aliasing constructor: the pointer addresses this page as the interface base but shares
        // the page's own ownership, so whatever holds it keeps the page alive.
        extrasView_->setDataSource(std::shared_ptr<ui::TableViewDataSource>(self, static_cast<ui::TableViewDataSource*>(this)));
        extrasView_->setDelegate(std::shared_ptr<ui::TableViewDelegate>(self, static_cast<ui::TableViewDelegate*>(this)));
        contentView_->addSubview(extrasView_);
        loadConstraints_.push_back(ui::pinEdge(*extrasView_, ui::Edge::Top, ui::Edge::Bottom, *extrasTitleView_, kPhoneDetailsExtrasSpacing));
        loadConstraints_.push_back(ui::pinEdgeToSuperviewEdge(*extrasView_, ui::Edge::Left, 0));
        loadConstraints_.push_back(ui::pinEdgeToSuperviewEdge(*extrasView_, ui::Edge::Right, 0));
        extrasHeightConstraint_ = ui::setDimension(*extrasView_, ui::Dimension::Height, 0);
        loadConstraints_.push_back(extrasHeightConstraint_);
        // The binding holds the height constraint weakly and writes only on change. With 3 extras
        // at width 375, each row is 255, so the height becomes 765.
        std::weak_ptr<ui::LayoutConstraint> weakHeight = extrasHeightConstraint_;
        extrasHeightBinding_ = extrasView_->contentSizeSignal().subscribe([weakHeight](const ui::Size& size) {
            auto height = weakHeight.lock();
            if (height && height->constant() != size.height) height->setConstant(size.height);
        });
        extrasView_->reloadData();
        above = extrasView_.get();
    }
    // Closes the chain: the last view's bottom sits 8 points above the column's bottom, which
    // fixes the column's height. The negative constant puts `above` inside the column.
    loadConstraints_.push_back(ui::pinEdge(*above, ui::Edge::Bottom, ui::Edge::Bottom, *contentView_, -kPhoneDetailsColumnBottom));
    observeViewModel();
    view()->setNeedsUpdateConstraints();
    view()->setNeedsLayout();
}

std::shared_ptr<ui::View> PhoneAssetDetailsViewController::addCreditsSection(const std::string& type,
                                                                           const FeatureDataModel::Credits::mapped_type& credits,
                                                                           ui::View& above, double spacing) {
    auto section = std::make_shared<WEVCreditsViewController>();
    auto sectionView = section->view();
    sectionView->setTranslatesAutoresizingMaskIntoConstraints(false);
    contentView_->addSubview(sectionView);
    loadConstraints_.push_back(ui::pinEdge(*sectionView, ui::Edge::Top, ui::Edge::Bottom, above, spacing));
    loadConstraints_.push_back(ui::pinEdgeToSuperviewEdge(*sectionView, ui::Edge::Left, 0));
    loadConstraints_.push_back(ui::pinEdgeToSuperviewEdge(*sectionView, ui::Edge::Right, 0));
    // The section's title comes from the credit type.
    section->credits(credits, CreditDataModel::displayTitleForCreditType(type));
    // Kept here so the section's controller outlives this call; the next load's
    // removeLoadedSections clears it.
    creditsViewControllers_.push_back(section);
    return sectionView;
}

void PhoneAssetDetailsViewController::observeViewModel() {
    // Drops the previous load's observations first, so only the current model's updates reach the
    // buttons and progress bar.
    modelObservations_.disposeAll();
    if (!viewModel_) return;
    std::weak_ptr<PhoneAssetDetailsViewController> weak = phoneDetailsShared<PhoneAssetDetailsViewController>(*this);
    modelObservations_ += viewModel_->inWatchlistProperty().observe([weak](const bool& inWatchlist) {
        if (auto self = weak.lock()) self->watchlistButton_->setInWatchlist(inWatchlist, false);
    });
    modelObservations_ += viewModel_->playbackMarkerProperty().observe([weak](const AssetDetailViewModel::MarkerPtr& marker) {
        auto self = weak.lock();
        if (!self) return;
        // A null marker hides the bar; otherwise the bar shows the playback position.
        if (marker) {
            self->progressView_->configureForPlaybackMarker(marker);
        } else {
            self->progressView_->hide();
        }
    });
}

std::string PhoneAssetDetailsViewController::lighterExtrasFaceName(const std::string& faceName) {
    // Bold becomes Medium, Medium becomes Book, and any other face, Book included, becomes Thin.
    if (faceName == kNQVFontName_Bold) return kNQVFontName_Medium;
    if (faceName == kNQVFontName_Medium) return kNQVFontName_Book;
    return kNQVFontName_Thin;
}

ui::AttributedString PhoneAssetDetailsViewController::extrasHeadingText(const ui::Font& styledFont, std::size_t count, double kern) {
    const std::string word = platform::localizedString("EXTRAS");
    // Formats the count as text, then joins it to the word with one space.
    const std::string number = platform::formatText("%u", {static_cast<std::int64_t>(count)});
    ui::AttributedString text(platform::formatText("%@ %@", {word, number}));
    // If the lighter face cannot be made, the number keeps the styled font.
    const ui::Font lighter = ui::Font::named(lighterExtrasFaceName(styledFont.fontName()), styledFont.pointSize()).value_or(styledFont);
    ui::TextAttributes wordAttributes;
    wordAttributes.font = styledFont;
    wordAttributes.kern = kern;
    // Ranges count code points; the word comes first and the number follows one space after it.
    const ui::AttributedString wordOnly(word);
    text.setAttributes(wordAttributes, ui::TextRange{0, wordOnly.length()});
    ui::TextAttributes numberAttributes;
    numberAttributes.font = lighter;
    numberAttributes.kern = kern;
    // The number's range starts one past the word for the space. For example, with the word
    // "EXTRAS" and count 3, the word covers {0, 6} and the number covers {7, 1}; the number's byte
    // size equals its length because it is digits.
    text.setAttributes(numberAttributes, ui::TextRange{wordOnly.length() + 1, number.size()});
    return text;
}

std::shared_ptr<VideoMetricsDetails> PhoneAssetDetailsViewController::metricsDetails(bool preview) const {
    // Tags the play request with the page's name parts, the product-info location and the preview
    // flag.
    return VideoMetricsDetails::make(collectMetricsPathItems(), NQVMetricsVideoLocationProductInfo, preview);
}

void PhoneAssetDetailsViewController::thumbnailPressed() {
    // Before the content has loaded there is nothing to play.
    if (!videoAssetViewModel_) return;
    // The boolean matches the one given to metricsDetails: false for the full asset here, true in
    // previewPressed.
    if (auto delegate = this->delegate()) delegate->playVideoForAsset(videoAssetViewModel_, false, metricsDetails(false));
}

void PhoneAssetDetailsViewController::previewPressed() {
    // The button that calls this is shown only when the loaded model has a preview asset.
    if (auto delegate = this->delegate()) delegate->playVideo(item(), true, metricsDetails(true));
}

void PhoneAssetDetailsViewController::watchlistPressed() {
    // Only asks the model to toggle; the button changes when the model's watchlist property
    // notifies the observation in observeViewModel.
    if (viewModel_) viewModel_->toggleInWatchlist();
}

void PhoneAssetDetailsViewController::tappedImageForCell(ui::View& cell) {
    auto* row = dynamic_cast<WEVAggregateCell*>(&cell);
    // Maps the cell back to its row through the table, and ignores cells that are not in it or
    // rows outside the current extras.
    if (!row || !extrasView_ || !dataModel_ || !dataModel_->extras()) return;
    auto indexPath = extrasView_->indexPathForCell(*row);
    if (!indexPath || indexPath->row() < 0 || indexPath->row() >= static_cast<long>(dataModel_->extras()->size())) return;
    const auto& extra = (*dataModel_->extras())[static_cast<std::size_t>(indexPath->row())];
    // Plays the extra's own item as a full video, not a preview.
    if (auto delegate = this->delegate(); delegate && extra) delegate->playVideo(extra->item(), false, metricsDetails(false));
}

void PhoneAssetDetailsViewController::tappedMetadataForCell(ui::View& cell) {
    auto* row = dynamic_cast<WEVAggregateCell*>(&cell);
    if (!row || !extrasView_ || !dataModel_ || !dataModel_->extras()) return;
    auto indexPath = extrasView_->indexPathForCell(*row);
    if (!indexPath || indexPath->row() < 0 || indexPath->row() >= static_cast<long>(dataModel_->extras()->size())) return;
    const auto& extra = (*dataModel_->extras())[static_cast<std::size_t>(indexPath->row())];
    // Opens the extra's item, passing this page's item as the second argument.
    if (auto delegate = this->delegate(); delegate && extra) delegate->itemSelected(extra->item(), item());
}

long PhoneAssetDetailsViewController::numberOfRowsInSection(ui::TableView&, long) {
    // The list has one section, and the section index is ignored.
    return dataModel_ && dataModel_->extras() ? static_cast<long>(dataModel_->extras()->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> PhoneAssetDetailsViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                          const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<WEVAggregateCell>(tableView.dequeueReusableCell(kPhoneDetailsExtrasCell, indexPath));
    // A dequeue that gives no cell, or one of another type, is replaced by a new cell.
    if (!cell) cell = std::make_shared<WEVAggregateCell>();
    // The cell's texts are light, made for the page's dark ground.
    cell->setBackgroundColor(ui::Color::black());
    auto self = phoneDetailsShared<PhoneAssetDetailsViewController>(*this);
    // Same aliasing as the table's data source: the cell's tap delegate is this page, and it
    // shares the page's ownership.
    cell->setTapDelegate(std::shared_ptr<WEVItemCellTapDelegate>(self, static_cast<WEVItemCellTapDelegate*>(this)));
    std::shared_ptr<const ExtraDataModel> extra;
    // An out-of-range row leaves `extra` null, and the cell is then never filled.
    if (dataModel_ && dataModel_->extras() && indexPath.row() >= 0 &&
        indexPath.row() < static_cast<long>(dataModel_->extras()->size())) {
        extra = (*dataModel_->extras())[static_cast<std::size_t>(indexPath.row())];
    }
    // Filled on a later turn, after the list has the cell.
    std::weak_ptr<WEVAggregateCell> weakCell = cell;
    auto context = this->context();
    // The block holds the cell weakly and the extra and context strongly. If the cell is gone by
    // the time the block runs, nothing happens.
    platform::DispatchQueue::main()->async([weakCell, extra, context] {
        auto shown = weakCell.lock();
        if (shown && extra) shown->setExtraDataModel(extra, context);
    });
    return cell;
}

double PhoneAssetDetailsViewController::extrasRowHeightForWidth(double width) {
    // A 9/16 image height, rounded up through a float, plus 44. Width 375 gives 210.9375, then
    // 211, then 255; width 320 gives 180, then 224.
    return static_cast<double>(std::ceil(static_cast<float>(width * 0.5625))) + 44;
}

std::optional<double> PhoneAssetDetailsViewController::heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath&) {
    // Every row has the same height, which depends only on the table's width.
    return extrasRowHeightForWidth(tableView.bounds().width());
}

std::optional<double> PhoneAssetDetailsViewController::estimatedHeightForRowAtIndexPath(ui::TableView& tableView,
                                                                                        const ui::IndexPath&) {
    // Returns the exact height, so the estimate and the final size agree.
    return extrasRowHeightForWidth(tableView.bounds().width());
}

}  // namespace nqv
