/*
 * Lays out the tablet details page. The hero thumbnail sits at the left with the title and summary
 * column to its right and the preview and watchlist buttons below it; extras, credits and
 * neighbour-episode images are added on each load. Constraints made once in `placeViews` and
 * `showLanguageChoice` stay for the page's life. Per-load views and constraints go into
 * `loadedViews_` and `loadConstraints_`, and `removeLoadedSections` drops the tablet's own
 * references to them. A load starts on appearance when none has completed, and an unfinished one
 * is cancelled on disappearance. The language button opens a popover list that writes
 * `selectedLanguage`, and `observeViewModel` reacts to it by retitling the button and closing the
 * popover.
 */
#include "Classes/ViewControllers/Tablet/TabletAssetDetailsViewController.hpp"

#include <algorithm>
#include <cctype>

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataModels/EpisodeDataModel.hpp"
#include "Classes/DataModels/ExtraDataModel.hpp"
#include "Classes/DataModels/ImageAsset.hpp"
#include "Classes/DataModels/ImageList.hpp"
#include "Classes/Views/UIView+ImageAsset.hpp"
#include "Classes/Views/WEVAggregateCollectionViewCell.hpp"
#include "Platform/UIKit/CollectionViewFlowLayout.hpp"
#include "Platform/UIKit/Device.hpp"
#include "Classes/Metrics/NQVMetrics.hpp"
#include "Classes/DataModels/VideoList.hpp"
#include "Classes/Views/UIView+NQVLayout.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/Foundation/TextFormat.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/Control.hpp"
#include "Platform/UIKit/ControlEvents.hpp"
#include "Platform/UIKit/Image.hpp"

namespace nqv {

namespace ui = platform::ui;

namespace {

constexpr double kTabletLanguageButtonMinimumWidth = 200;
constexpr double kTabletLanguagePopoverWidth = 320;
constexpr double kTabletDetailsMargin = 20;
// The hero's width as a share of the content view's width, with its height set by the 9:16 ratio.
// Example: for content 1024 wide, the hero is about 632.9 wide and 356 high.
constexpr double kTabletDetailsHeroShare = 0.6180339887498948;
constexpr double kTabletDetailsButtonHeight = 44;
constexpr double kTabletExtrasHeadingHeight = 30;
constexpr double kTabletExtrasHeadingToCarousel = 8;
// This kern applies to the extras heading's letters. `tabletExtrasHeadingText` removes it from the
// count and gives it to the space instead.
constexpr double kTabletExtrasKern = 2.0;
// The carousel's tile: the "DETAILS_320x180" image and its two text lines below it.
constexpr double kTabletExtrasTextHeight = 44;
// The neighbour images end this far from the hero and the title block, so that only a sliver
// of each shows inside the page's edges.
constexpr double kTabletNeighbourGap = 12;
constexpr double kTabletDetailsNeighbourWhite = 0.075;

std::string tabletDetailsUppercased(std::string text) {
    // Each byte goes through `toupper` as an unsigned char, since a negative char would be
    // undefined input. In the default C locale only ASCII letters change, so "english" becomes
    // "ENGLISH" and bytes above 127 pass through unchanged.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

// None of these constraints goes into `loadConstraints_`, so they outlive each load. The per-load
// sections and buttons hang from the hero, title and summary placed here.
void TabletAssetDetailsViewController::placeViews() {
    ui::pinEdgeToSuperviewEdge(*thumbnailContainer_, ui::Edge::Top, NQVLayout::assetDetailMarginTop());
    ui::pinEdgeToSuperviewEdge(*thumbnailContainer_, ui::Edge::Left, kTabletDetailsMargin);
    ui::matchDimension(*thumbnailContainer_, ui::Dimension::Width, ui::Dimension::Width, *contentView_, 0, kTabletDetailsHeroShare);
    ui::setAspectRatio(*thumbnailContainer_, 9.0 / 16.0);
    ui::pinEdge(*progressView_, ui::Edge::Bottom, ui::Edge::Bottom, *thumbnailContainer_, 0);
    ui::pinEdge(*progressView_, ui::Edge::Left, ui::Edge::Left, *thumbnailContainer_, 0);
    ui::pinEdge(*progressView_, ui::Edge::Right, ui::Edge::Right, *thumbnailContainer_, 0);

    // Both buttons share the hero's bottom plus a margin. The watchlist button's left edge is left
    // to `placeButtons`, because it depends on whether a preview exists.
    ui::pinEdge(*previewButton_, ui::Edge::Top, ui::Edge::Bottom, *thumbnailContainer_, NQVLayout::assetDetailButtonMarginTop());
    ui::pinEdge(*previewButton_, ui::Edge::Left, ui::Edge::Left, *thumbnailContainer_, 0);
    ui::pinEdge(*watchlistButton_, ui::Edge::Top, ui::Edge::Bottom, *thumbnailContainer_, NQVLayout::assetDetailButtonMarginTop());
    ui::setDimension(*previewButton_, ui::Dimension::Height, kTabletDetailsButtonHeight);
    ui::setDimension(*watchlistButton_, ui::Dimension::Height, kTabletDetailsButtonHeight);

    // The title column starts level with the hero's top and one margin to its right, so the two
    // form side-by-side columns.
    ui::pinEdge(*titleCell_, ui::Edge::Top, ui::Edge::Top, *thumbnailContainer_, 0);
    ui::pinEdge(*titleCell_, ui::Edge::Left, ui::Edge::Right, *thumbnailContainer_, kTabletDetailsMargin);
    ui::pinEdgeToSuperviewEdge(*titleCell_, ui::Edge::Right, kTabletDetailsMargin);
    ui::pinEdge(*summaryCell_, ui::Edge::Top, ui::Edge::Bottom, *titleCell_, NQVLayout::assetDetailSummaryMarginTop());
    ui::pinEdge(*summaryCell_, ui::Edge::Left, ui::Edge::Left, *titleCell_, 0);
    ui::pinEdge(*summaryCell_, ui::Edge::Right, ui::Edge::Right, *titleCell_, 0);

    // An empty line below both columns, as low as the lower of them.
    columnGuide_ = ui::makeAutoLayoutView<ui::View>();
    contentView_->addSubview(columnGuide_);
    ui::pinEdgeToSuperviewEdge(*columnGuide_, ui::Edge::Left, 0);
    ui::setDimension(*columnGuide_, ui::Dimension::Height, 0);
    ui::setDimension(*columnGuide_, ui::Dimension::Width, 0);
    // Two required `>=` constraints keep the guide below both columns, and the priority-250
    // equality pulls it up toward the watchlist button's bottom as far as they allow. Example:
    // with the watchlist bottom at 400 and the summary bottom at 520, the guide sits at 520. With
    // the summary bottom at 300, it sits at 400.
    ui::pinEdge(*columnGuide_, ui::Edge::Top, ui::Edge::Bottom, *watchlistButton_, 0, ui::LayoutRelation::GreaterOrEqual);
    ui::pinEdge(*columnGuide_, ui::Edge::Top, ui::Edge::Bottom, *summaryCell_, 0, ui::LayoutRelation::GreaterOrEqual);
    ui::withPriority(250, [this] { ui::pinEdge(*columnGuide_, ui::Edge::Top, ui::Edge::Bottom, *watchlistButton_, 0); });
}

void TabletAssetDetailsViewController::placeButtons(bool hasPreview) {
    if (hasPreview) {
        // This constraint is stored in `loadConstraints_`, so each load can choose again. With a
        // preview, the watchlist button sits one margin right of it. Without one, it takes the
        // preview's place at the hero's left edge.
        loadConstraints_.push_back(ui::pinEdge(*watchlistButton_, ui::Edge::Left, ui::Edge::Right, *previewButton_, kTabletDetailsMargin));
    } else {
        loadConstraints_.push_back(ui::pinEdge(*watchlistButton_, ui::Edge::Left, ui::Edge::Left, *thumbnailContainer_, 0));
    }
}

// Returns the view the next section can be placed below, or null when there are no extras and
// nothing was added.
ui::View* TabletAssetDetailsViewController::addExtrasCarousel(ui::View& above) {
    const auto count = dataModel_ && dataModel_->extras() ? dataModel_->extras()->size() : 0;
    if (count == 0) return nullptr;
    extrasTitleView_ = ui::makeAutoLayoutView<NQVLabel>();
    extrasTitleView_->setStyleClass("extrasSectionTitleLabel");
    extrasTitleView_->setText(platform::localizedString("EXTRAS"));
    // The style class is applied only long enough to read its font, then cleared before the
    // attributed text is set. The heading keeps that font through `tabletExtrasHeadingText`.
    const ui::Font styled = extrasTitleView_->font();
    extrasTitleView_->setStyleClass("");
    extrasTitleView_->setAttributedText(tabletExtrasHeadingText(styled, count));
    contentView_->addSubview(extrasTitleView_);
    loadConstraints_.push_back(ui::pinEdge(*extrasTitleView_, ui::Edge::Top, ui::Edge::Bottom, above, kTabletDetailsMargin));
    loadConstraints_.push_back(ui::setDimension(*extrasTitleView_, ui::Dimension::Height, kTabletExtrasHeadingHeight));
    loadConstraints_.push_back(ui::pinEdge(*extrasTitleView_, ui::Edge::Left, ui::Edge::Left, *thumbnailContainer_, 0));

    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::Horizontal);
    auto tile = ImageList::masterList() ? ImageList::masterList()->assetWithIdentifier(std::string("DETAILS_320x180")) : nullptr;
    // Falls back to 320×180 when the master list or that asset is missing. Each item is the image
    // plus its text lines, e.g. 320 by 180+44=224.
    const ui::Size imageSize = tile ? tile->size() : ui::Size(320, 180);
    layout->setItemSize(ui::Size(imageSize.width, imageSize.height + kTabletExtrasTextHeight));
    // The zero frame is never used for layout; with autoresizing off, the constraints below give
    // the carousel its size.
    extrasCarousel_ = std::make_shared<ui::CollectionView>(ui::Rect(), layout);
    extrasCarousel_->setTranslatesAutoresizingMaskIntoConstraints(false);
    extrasCarousel_->setBackgroundColor(ui::Color::black());
    auto self = sharedAs<TabletAssetDetailsViewController>();
    extrasCarousel_->setDataSource(std::shared_ptr<ui::CollectionViewDataSource>(self, static_cast<ui::CollectionViewDataSource*>(this)));
    extrasCarousel_->setDelegate(std::shared_ptr<ui::CollectionViewDelegate>(self, static_cast<ui::CollectionViewDelegate*>(this)));
    extrasCarousel_->registerClass(ui::ViewClass::of<WEVAggregateCollectionViewCell>(), WEVAggregateCollectionViewCell::reuseIdentifier());
    contentView_->addSubview(extrasCarousel_);
    loadedViews_.push_back(extrasCarousel_);
    loadConstraints_.push_back(
        ui::pinEdge(*extrasCarousel_, ui::Edge::Top, ui::Edge::Bottom, *extrasTitleView_, kTabletExtrasHeadingToCarousel));
    loadConstraints_.push_back(ui::pinEdgeToSuperviewEdge(*extrasCarousel_, ui::Edge::Left, kTabletDetailsMargin));
    // It runs past the page's right edge, so the row reads as going on.
    loadConstraints_.push_back(ui::pinEdgeToSuperviewEdge(*extrasCarousel_, ui::Edge::Right, -kTabletDetailsMargin));
    // Making the carousel exactly one item high keeps the horizontal flow layout to a single row.
    loadConstraints_.push_back(ui::setDimension(*extrasCarousel_, ui::Dimension::Height, layout->itemSize().height));
    // Reloads only after the data source, delegate and cell class are in place, so the first pass
    // can dequeue tiles.
    extrasCarousel_->reloadData();
    return extrasCarousel_.get();
}

ui::AttributedString TabletAssetDetailsViewController::tabletExtrasHeadingText(const ui::Font& styledFont, std::size_t count) {
    // The ranges below assume the heading is the word, one space, then the count. The word's
    // length is measured as an AttributedString so it is in the same units as the text's ranges,
    // and the count is ASCII digits, so its byte size matches. Example: a six-unit word and a
    // count of 12 put the space at 6 and the number at 7 with length 2.
    ui::AttributedString text = extrasHeadingText(styledFont, count, kTabletExtrasKern);
    const std::string word = platform::localizedString("EXTRAS");
    const std::string number = platform::formatText("%u", {static_cast<std::int64_t>(count)});
    const ui::AttributedString wordOnly(word);
    // The number keeps the attributes found at its first character, minus the kern, and they
    // replace whatever the number had before.
    ui::TextAttributes numberAttributes = text.attributesAt(wordOnly.length() + 1);
    numberAttributes.kern.reset();
    text.setAttributes(numberAttributes, ui::TextRange{wordOnly.length() + 1, number.size()});
    // The space between takes the kern of the whole text.
    ui::TextAttributes spaceAttributes;
    spaceAttributes.kern = kTabletExtrasKern;
    text.addAttributes(spaceAttributes, ui::TextRange{wordOnly.length(), 1});
    return text;
}

std::shared_ptr<const ExtraDataModel> TabletAssetDetailsViewController::extraAt(const ui::IndexPath& indexPath) const {
    // Every carousel callback goes through this, so an index past the current extras, or missing
    // extras, yields null instead of reaching into the vector.
    if (!dataModel_ || !dataModel_->extras() || indexPath.row() < 0 ||
        indexPath.row() >= static_cast<long>(dataModel_->extras()->size())) {
        return nullptr;
    }
    return (*dataModel_->extras())[static_cast<std::size_t>(indexPath.row())];
}

long TabletAssetDetailsViewController::numberOfItemsInSection(ui::CollectionView&, long) {
    return dataModel_ && dataModel_->extras() ? static_cast<long>(dataModel_->extras()->size()) : 0;
}

std::shared_ptr<ui::CollectionViewCell> TabletAssetDetailsViewController::cellForItemAtIndexPath(ui::CollectionView& carousel,
                                                                                               const ui::IndexPath& indexPath) {
    auto cell = carousel.dequeueReusableCellAs<WEVAggregateCollectionViewCell>(WEVAggregateCollectionViewCell::reuseIdentifier(),
                                                                               indexPath);
    // A dequeue that does not produce this cell type falls back to a fresh cell, so the code below
    // always has one to set up.
    if (!cell) cell = std::make_shared<WEVAggregateCollectionViewCell>();
    auto self = sharedAs<TabletAssetDetailsViewController>();
    cell->setTapDelegate(std::shared_ptr<WEVItemCellTapDelegate>(self, static_cast<WEVItemCellTapDelegate*>(this)));
    // Filled on a later turn, after the carousel has the cell.
    std::weak_ptr<WEVAggregateCollectionViewCell> weakCell = cell;
    auto extra = extraAt(indexPath);
    auto context = this->context();
    platform::DispatchQueue::main()->async([weakCell, extra, context] {
        // Only a weak reference crosses the turn, so a cell already released by then is skipped.
        // The extra is looked up now, at dequeue time.
        auto shown = weakCell.lock();
        if (shown && extra) shown->setExtraDataModel(extra, context);
    });
    return cell;
}

void TabletAssetDetailsViewController::didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& indexPath) {
    auto extra = extraAt(indexPath);
    // The delegate gets both the picked extra's item and this page's item. An index with no extra
    // does nothing.
    if (auto delegate = this->delegate(); delegate && extra) delegate->itemSelected(extra->item(), item());
}

void TabletAssetDetailsViewController::tappedImageForCell(ui::View& cell) {
    auto* tile = dynamic_cast<WEVAggregateCollectionViewCell*>(&cell);
    if (!tile || !extrasCarousel_) return;
    // A tile the carousel no longer places has no index path and is ignored, as is one whose index
    // has no extra.
    auto indexPath = extrasCarousel_->indexPathForCell(*tile);
    auto extra = indexPath ? extraAt(*indexPath) : nullptr;
    if (auto delegate = this->delegate(); delegate && extra) delegate->playVideo(extra->item(), false, metricsDetails(false));
}

void TabletAssetDetailsViewController::tappedMetadataForCell(ui::View& cell) {
    auto* tile = dynamic_cast<WEVAggregateCollectionViewCell*>(&cell);
    if (!tile || !extrasCarousel_) return;
    // A tap on the text goes the same way as selecting the item in the carousel.
    if (auto indexPath = extrasCarousel_->indexPathForCell(*tile)) didSelectItemAtIndexPath(*extrasCarousel_, *indexPath);
}

std::shared_ptr<ui::RemoteImageView> TabletAssetDetailsViewController::getImageView(const std::shared_ptr<const ItemIdentifier>& item) {
    auto neighbour = ui::makeAutoLayoutView<ui::RemoteImageView>();
    neighbour->setContentMode(ui::ContentMode::ScaleAspectFit);
    // The hero's faint ground, so the sliver shows while its image loads.
    neighbour->setBackgroundColor(ui::Color::white(1, kTabletDetailsNeighbourWhite));
    std::shared_ptr<const ImageAsset> asset;
    if (item && item->images()) {
        // The requested width is the view's current bounds width in pixels, i.e. points times the
        // screen scale.
        asset = item->images()->assetOfType(std::string("DETAILS"),
                                            DesiredWidth{neighbour->bounds().width() * ui::Screen::main().scale()});
    }
    // When no aspect constraint comes from the asset, 9:16 is used, matching the hero so both
    // slivers line up with it.
    if (!autoHeightBasedAspectRatioForAsset(*neighbour, asset)) ui::setAspectRatio(*neighbour, 9.0 / 16.0);
    auto url = asset ? asset->url() : std::nullopt;
    // A missing asset or URL sets no URL, so only the faint background shows.
    neighbour->setURL(url ? std::optional<std::string>(url->absoluteString()) : std::nullopt);
    return neighbour;
}

void TabletAssetDetailsViewController::showNeighbourEpisodes(const FeatureDataModel& model) {
    // Neighbours from an earlier model are dropped first, so a page that is not an episode shows
    // none.
    previousEpisodeView_.reset();
    nextEpisodeView_.reset();
    const auto* episode = dynamic_cast<const EpisodeDataModel*>(&model);
    if (!episode) return;
    auto placeBeside = [this](const std::shared_ptr<ui::RemoteImageView>& neighbour) {
        contentView_->addSubview(neighbour);
        loadedViews_.push_back(neighbour);
        // Both neighbours span exactly the hero's height.
        loadConstraints_.push_back(ui::pinEdge(*neighbour, ui::Edge::Top, ui::Edge::Top, *thumbnailContainer_, 0));
        loadConstraints_.push_back(ui::pinEdge(*neighbour, ui::Edge::Bottom, ui::Edge::Bottom, *thumbnailContainer_, 0));
    };
    if (episode->previousEpisode()) {
        previousEpisodeView_ = getImageView(episode->previousEpisode());
        placeBeside(previousEpisodeView_);
        loadConstraints_.push_back(
            ui::pinEdge(*previousEpisodeView_, ui::Edge::Right, ui::Edge::Left, *thumbnailContainer_, -kTabletNeighbourGap));
    }
    if (episode->nextEpisode()) {
        nextEpisodeView_ = getImageView(episode->nextEpisode());
        placeBeside(nextEpisodeView_);
        // The next image starts 12 right of the title column's right edge, not the hero's, so it
        // sits past the whole text column.
        loadConstraints_.push_back(ui::pinEdge(*nextEpisodeView_, ui::Edge::Left, ui::Edge::Right, *titleCell_, kTabletNeighbourGap));
    }
}

void TabletAssetDetailsViewController::viewWillAppear(bool animated) {
    WEVViewController::viewWillAppear(animated);
    // Requires a context and an item before anything else runs.
    NQV_REQUIRE_PARAMETER(context() && item());
    // A load cancelled by an earlier disappearance never completes; without a fresh one the page
    // would stay empty for good.
    if (!viewModel_ || !loadCompleted_) {
        std::weak_ptr<TabletAssetDetailsViewController> weak = sharedAs<TabletAssetDetailsViewController>();
        // `loadCompleted_` is set only from the promise's result, delivered on the main queue and
        // through a weak reference, so a page already freed is not touched. On an appearance that
        // starts a load, the early return skips the metrics call.
        startLoad();
        viewModel_->promise().done(
            [weak](const AssetDetailViewModel::FeaturePtr&) {
                if (auto self = weak.lock()) self->loadCompleted_ = true;
            },
            platform::DispatchQueue::main());
        return;
    }
    if (auto metrics = context()->metrics()) metrics->detailSelectedFor(item(), collectMetricsPathItems());
}

void TabletAssetDetailsViewController::viewWillDisappear(bool animated) {
    PhoneAssetDetailsViewController::viewWillDisappear(animated);
    // Only an unfinished load is cancelled; a completed one stays, so the next appearance reports
    // metrics instead of reloading.
    if (viewModel_ && !loadCompleted_) viewModel_->promise().cancel();
}

void TabletAssetDetailsViewController::modelLoaded(const std::shared_ptr<const FeatureDataModel>& model) {
    PhoneAssetDetailsViewController::modelLoaded(model);
    // A model that is no longer the current `dataModel_` gets only the base handling, so a stale
    // result never adds neighbours.
    if (!model || dataModel_ != model) return;
    showNeighbourEpisodes(*model);
    // The hero plays the details model's asset: the one the language list switches.
    if (viewModel_ && viewModel_->assetViewModel()) videoAssetViewModel_ = viewModel_->assetViewModel();
}

void TabletAssetDetailsViewController::showLanguageChoice() {
    // The button is offered only when the videos have more than one media version. It is made
    // once, and later loads reuse it with its constraints.
    if (!dataModel_ || !dataModel_->videos() || dataModel_->videos()->mediaVersions().size() <= 1) return;
    if (!availableVersionsButton_) {
        availableVersionsButton_ = ui::makeAutoLayoutView<ui::Button>();
        availableVersionsButton_->setStyleClass("languageSelectionButton");
        availableVersionsButton_->setImage(ui::Image::named("arrowDown"), ui::ControlState::kNormal);
        std::weak_ptr<TabletAssetDetailsViewController> weak = sharedAs<TabletAssetDetailsViewController>();
        // The action holds the page weakly, since the button lives inside the page's own view.
        ui::addControlAction(*availableVersionsButton_, ui::ControlEvent::kTouchUpInside, [weak](ui::Control&) {
            if (auto self = weak.lock()) self->languageButtonTapped();
        });
        contentView_->addSubview(availableVersionsButton_);
        ui::alignAxis(*availableVersionsButton_, ui::Axis::Horizontal, *watchlistButton_);
        ui::pinEdge(*availableVersionsButton_, ui::Edge::Right, ui::Edge::Right, *thumbnailContainer_, 0);
        ui::setDimension(*availableVersionsButton_, ui::Dimension::Width, kTabletLanguageButtonMinimumWidth,
                         ui::LayoutRelation::GreaterOrEqual);
        ui::setDimension(*availableVersionsButton_, ui::Dimension::Height, 44);
    }
}

std::shared_ptr<ui::View> TabletAssetDetailsViewController::addCreditsSection(const std::string& type,
                                                                            const FeatureDataModel::Credits::mapped_type& credits,
                                                                            ui::View& above, double spacing) {
    // `tabletCreditsViewControllers_` keeps each block alive after this returns, because only its
    // view joins the hierarchy.
    auto block = std::make_shared<WEVTabletCreditsViewController>();
    // Given its credits before its view goes on screen, where it builds its columns.
    block->credits(credits, CreditDataModel::displayTitleForCreditType(type));
    auto blockView = block->view();
    blockView->setTranslatesAutoresizingMaskIntoConstraints(false);
    contentView_->addSubview(blockView);
    (void)spacing;
    loadConstraints_.push_back(ui::pinEdge(*blockView, ui::Edge::Top, ui::Edge::Bottom, above, kTabletDetailsMargin));
    loadConstraints_.push_back(ui::pinEdgeToSuperviewEdge(*blockView, ui::Edge::Left, kTabletDetailsMargin));
    loadConstraints_.push_back(ui::pinEdgeToSuperviewEdge(*blockView, ui::Edge::Right, kTabletDetailsMargin));
    // The content is built after the view is placed and constrained.
    block->buildContent();
    tabletCreditsViewControllers_.push_back(block);
    return blockView;
}

void TabletAssetDetailsViewController::removeLoadedSections() {
    // Clears the tablet's own references after the shared cleanup, so the next load starts with no
    // carousel, neighbours or credit blocks.
    PhoneAssetDetailsViewController::removeLoadedSections();
    tabletCreditsViewControllers_.clear();
    extrasCarousel_.reset();
    previousEpisodeView_.reset();
    nextEpisodeView_.reset();
}

void TabletAssetDetailsViewController::observeViewModel() {
    PhoneAssetDetailsViewController::observeViewModel();
    if (!viewModel_) return;
    std::weak_ptr<TabletAssetDetailsViewController> weak = sharedAs<TabletAssetDetailsViewController>();
    // A pick in the language list lands here. The button reads, for example, "PLAYS IN: FRENCH",
    // and a visible popover closes. A null language leaves the title as it was.
    modelObservations_ += viewModel_->selectedLanguageProperty().observe([weak](const std::optional<std::string>& language) {
        auto self = weak.lock();
        if (!self || !language) return;
        if (self->availableVersionsButton_) {
            self->availableVersionsButton_->setTitle(
                platform::formatText(platform::localizedString("PLAYS IN: %@"), {tabletDetailsUppercased(*language)}));
        }
        if (self->languagePopover_ && self->languagePopover_->isPopoverVisible()) self->languagePopover_->dismiss(ui::Animated::Yes);
    });
}

void TabletAssetDetailsViewController::languageButtonTapped() {
    if (!availableVersionsButton_ || !viewModel_) return;
    // The picker and popover are made once. The height is the language count times the estimated
    // row height, e.g. 3 × 44 = 132.
    if (!languagePicker_) {
        languagePicker_ = std::make_shared<LanguageSelectionViewController>();
        languagePicker_->setViewModel(viewModel_);
        languagePopover_ = std::make_shared<ui::Popover>(languagePicker_);
        languagePopover_->setPopoverContentSize(
            ui::Size(kTabletLanguagePopoverWidth,
                     static_cast<double>(viewModel_->availableLanguages().size()) * LanguageSelectionViewController::estimatedRowHeight()));
    }
    // A second tap while the list is open closes it instead of presenting it again.
    if (languagePopover_->isPopoverVisible()) {
        languagePopover_->dismiss(ui::Animated::Yes);
        return;
    }
    // The anchor is the button's frame in the content view's coordinates, with the arrow pointing
    // up at it.
    languagePopover_->presentFromRect(availableVersionsButton_->frame(), *contentView_, ui::PopoverArrowDirection::kUp,
                                      ui::Animated::Yes);
}

}  // namespace nqv
