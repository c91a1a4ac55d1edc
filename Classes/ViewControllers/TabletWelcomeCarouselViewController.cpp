/*
 * Drives the tablet home's featured carousel: a paging horizontal strip with one strip-sized cell
 * per entry and a page control drawn over its bottom edge. Entries sit in an observable property,
 * and each change resets the dot count and reloads the strip. Cells report taps back to the
 * carousel, which finds the tapped entry by index path and asks the weakly held selection delegate
 * to play or open it. Swipes update the dots and dot taps move the strip, keeping the two in step.
 */
#include "Classes/ViewControllers/TabletWelcomeCarouselViewController.hpp"

#include <cmath>

#include "Classes/DataModels/ImageList.hpp"
#include "Classes/Metrics/VideoMetricsDetails.hpp"
#include "Classes/Utils/TapLocationProcessor.hpp"
#include "Classes/Views/TabletCarouselCollectionViewCell.hpp"
#include "Classes/Views/UIView+ImageAsset.hpp"
#include "Classes/Views/UIView+NQVLayout.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/ControlEvents.hpp"

namespace nqv {

namespace ui = platform::ui;

TabletWelcomeCarouselCell::TabletWelcomeCarouselCell() { commonInit(); }
TabletWelcomeCarouselCell::TabletWelcomeCarouselCell(const ui::Rect& frame) : CollectionViewCell(frame) { commonInit(); }

// Both constructors build the cell here. The image fills the content view. The rating label sits
// 20 points above the bottom at the shared left margin, and the title sits 8 points above the
// rating and 2 points further left.
void TabletWelcomeCarouselCell::commonInit() {
    ui::View& content = contentView();
    imageView_ = std::make_shared<ui::RemoteImageView>();
    imageView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    imageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    imageView_->setClipsToBounds(true);
    imageView_->setCrossfadeDuration(0);
    content.addSubview(imageView_);
    ui::pinEdgesToSuperviewEdges(*imageView_);

    subTitleLabel_ = std::make_shared<NQVLabel>();
    subTitleLabel_->setTranslatesAutoresizingMaskIntoConstraints(false);
    subTitleLabel_->setStyleClass(kStyleNameLargeSlideSubTitleLabel);
    content.addSubview(subTitleLabel_);
    ui::pinEdgeToSuperviewEdge(*subTitleLabel_, ui::Edge::Left, NQVLayout::welcomeCellLeftMargin());
    ui::pinEdgeToSuperviewEdge(*subTitleLabel_, ui::Edge::Bottom, 20);

    titleLabel_ = std::make_shared<NQVLabel>();
    titleLabel_->setTranslatesAutoresizingMaskIntoConstraints(false);
    titleLabel_->setStyleClass(kStyleNameLargeSlideTitleLabel);
    content.addSubview(titleLabel_);
    ui::pinEdgeToSuperviewEdge(*titleLabel_, ui::Edge::Left, NQVLayout::welcomeCellLeftMargin() - 2);
    ui::pinEdge(*titleLabel_, ui::Edge::Bottom, ui::Edge::Top, *subTitleLabel_, -8);

    // The recogniser belongs to the cell's content view and never outlives the cell.
    ui::addGestureRecognizer(content, std::make_shared<ui::TapGestureRecognizer>(
                                          [this](ui::GestureRecognizer& recognizer) { tapped(recognizer); }));
}

void TabletWelcomeCarouselCell::tapped(ui::GestureRecognizer& recognizer) {
    if (recognizer.state() != ui::GestureRecognizer::kRecognized) return;
    auto tapDelegate = delegate();
    // Without a live delegate the tap goes nowhere; the recogniser is only set to cancel touches
    // in the view.
    if (!tapDelegate) {
        recognizer.setCancelsTouchesInView(true);
        return;
    }
    ui::View& content = contentView();
    const double y = recognizer.locationInView(&content).y;
    // TapLocationProcessor classifies the tap's height within the content view; a result of 1 goes
    // to the metadata handler, and any other result goes to the image handler.
    if (TapLocationProcessor::locationOfTap(y, content.frame().height()) == 1) {
        tapDelegate->tappedMetadataForCell(*this);
    } else {
        tapDelegate->tappedImageForCell(*this);
    }
}

void TabletWelcomeCarouselCell::prepareForReuse() {
    CollectionViewCell::prepareForReuse();
    // Pending loads are cancelled before the URL and image are cleared, and the crossfade stays at
    // zero, so the reused cell starts blank until its next entry sets a URL.
    imageView_->cancelImageLoads();
    imageView_->setCrossfadeDuration(0);
    imageView_->setURL(std::nullopt);
    imageView_->setImage(nullptr);
    subTitleLabel_->setText("");
    titleLabel_->setText("");
}

void TabletWelcomeCarouselViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // Zero spacing plus paging makes each page exactly one cell, because sizeForItemAtIndexPath
    // gives each cell the collection view's frame size.
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::Horizontal);
    layout->setMinimumInteritemSpacing(0);
    layout->setMinimumLineSpacing(0);
    collectionView_ = std::make_shared<ui::CollectionView>(ui::Rect(), layout);
    auto self = sharedAs<TabletWelcomeCarouselViewController>();
    collectionView_->setDelegate(self);
    collectionView_->setDataSource(self);
    collectionView_->setPagingEnabled(true);
    collectionView_->setShowsHorizontalScrollIndicator(false);
    collectionView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    collectionView_->registerClass(ui::ViewClass::of<TabletWelcomeCarouselCell>(), TabletWelcomeCarouselCell::reuseIdentifier());
    view()->addSubview(collectionView_);

    pageControl_ = std::make_shared<ui::PageControl>();
    pageControl_->setTranslatesAutoresizingMaskIntoConstraints(false);
    pageControl_->setBackgroundColor(ui::Color::clear());
    view()->addSubview(pageControl_);
    // A 20 point dot row is centred on the strip and pinned to its bottom edge; it is added after
    // the strip, so it is drawn over the images.
    ui::setDimension(*pageControl_, ui::Dimension::Height, 20);
    ui::alignAxis(*pageControl_, ui::Axis::Vertical, *collectionView_);
    ui::pinEdge(*pageControl_, ui::Edge::Bottom, ui::Edge::Bottom, *collectionView_);

    ui::pinEdgesToSuperviewEdges(*collectionView_);
    auto master = ImageList::masterList();
    // The strip's height is tied to the master list's DETAILS asset, and null is passed when there
    // is no master list.
    autoHeightBasedAspectRatioForAsset(*collectionView_, master ? master->assetOfType(kImageType) : nullptr);
    view()->setNeedsUpdateConstraints();

    std::weak_ptr<TabletWelcomeCarouselViewController> weak = self;
    // Tapping the dots scrolls to the chosen page; the closure holds the carousel weakly, so the
    // control does not keep it alive.
    ui::addControlAction(*pageControl_, ui::ControlEvent::kValueChanged, [weak](ui::Control&) {
        if (auto carousel = weak.lock()) carousel->onChangePage();
    });
    // The carousel stores the subscription while its closure holds the carousel weakly, which
    // avoids a retain cycle; an empty optional shows no dots and no cells.
    viewModelsObservation_ = viewModels_.observe([weak](const std::optional<AggregateViewModels>& models) {
        auto carousel = weak.lock();
        if (!carousel || !carousel->collectionView_) return;
        carousel->pageControl_->setNumberOfPages(models ? static_cast<long>(models->size()) : 0);
        carousel->collectionView_->reloadData();
    });
}

PagePathParts TabletWelcomeCarouselViewController::metricsPathItems() const {
    PagePathParts parts;
    // Only a parent that is a WEVViewController contributes its path. For a parent path of Home
    // the result is Home, Featured; with no such parent it is just Featured.
    if (auto* screen = dynamic_cast<WEVViewController*>(parentViewController().get())) {
        if (auto parentParts = screen->metricsPathItems()) parts = *parentParts;
    }
    parts.emplace_back(kPageMetricsTitle);
    return parts;
}

std::optional<std::string> TabletWelcomeCarouselViewController::findUrlFromImages(const std::shared_ptr<const ImageList>& images,
                                                                               double desiredHeight) {
    if (!images) return std::nullopt;
    // A DETAILS asset for the desired height is preferred, then any asset for that height; missing
    // images, no asset or no URL all give no URL.
    auto asset = images->assetOfType(std::string(kImageType), DesiredHeight{desiredHeight});
    if (!asset) asset = images->assetOfDesiredHeight(desiredHeight);
    auto url = asset ? asset->url() : std::nullopt;
    return url ? std::optional<std::string>(url->absoluteString()) : std::nullopt;
}

void TabletWelcomeCarouselViewController::onChangePage() {
    if (!collectionView_) return;
    // Page p starts at p times the strip width: with a width of 1024, page 2 scrolls to x 2048.
    collectionView_->setContentOffset(ui::Point{collectionView_->frame().width() * static_cast<double>(pageControl_->currentPage()), 0},
                                      ui::Animated::Yes);
}

void TabletWelcomeCarouselViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    if (&scrollView != collectionView_.get()) return;
    const float width = static_cast<float>(collectionView_->frame().width());
    if (width <= 0) {
        // No width yet: nothing to page by.
        platform::logMessage(platform::LogLevel::Warning, "The home carousel has no width to page by");
        return;
    }
    // Any fractional page rounds up. At x 1536 with width 1024 the page is 1.5, so the dot moves
    // to 2; at x 2048 it is exactly 2.
    const float page = static_cast<float>(scrollView.contentOffset().x) / width;
    float whole = 0;
    const float fraction = std::modf(page, &whole);
    pageControl_->setCurrentPage(fraction != 0 ? static_cast<long>(page + 1) : static_cast<long>(page));
}

long TabletWelcomeCarouselViewController::numberOfItemsInSection(ui::CollectionView&, long) {
    return viewModels() ? static_cast<long>(viewModels()->size()) : 0;
}

std::shared_ptr<ui::CollectionViewCell> TabletWelcomeCarouselViewController::cellForItemAtIndexPath(ui::CollectionView& view,
                                                                                                   const ui::IndexPath& indexPath) {
    auto cell = view.dequeueReusableCellAs<TabletWelcomeCarouselCell>(TabletWelcomeCarouselCell::reuseIdentifier(), indexPath);
    const auto& models = viewModels();
    if (!cell || !models || indexPath.row() < 0 || static_cast<std::size_t>(indexPath.row()) >= models->size()) return cell;
    const auto& entry = (*models)[static_cast<std::size_t>(indexPath.row())];
    cell->imageView()->setURL(findUrlFromImages(entry->images(), view.frame().height()));
    // The font is read while the title's style class still applies. Then the class is cleared, and
    // the title is set as attributed text built with that font.
    ui::Font font = cell->titleLabel()->font();
    cell->titleLabel()->setStyleClass("");
    cell->titleLabel()->setAttributedText(entry->attributedStringForTitleWithFont(font));
    // The carousel becomes the cell's weakly held tap delegate, so taps route to
    // tappedImageForCell and tappedMetadataForCell.
    cell->setDelegate(sharedAs<TabletWelcomeCarouselViewController>());
    cell->subTitleLabel()->setText(entry->rating().value_or(""));
    return cell;
}

std::optional<ui::Size> TabletWelcomeCarouselViewController::sizeForItemAtIndexPath(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                                                    const ui::IndexPath&) {
    return view.frame().size;
}

std::shared_ptr<AggregateViewModel> TabletWelcomeCarouselViewController::entryForCell(ui::View& cell) const {
    auto* carouselCell = dynamic_cast<ui::CollectionViewCell*>(&cell);
    const auto& models = viewModels();
    if (!carouselCell || !collectionView_ || !models) return nullptr;
    // A tapped cell is mapped back to its entry by index path. A cell the collection view no
    // longer places, or a row past the current entries, yields no entry.
    auto indexPath = collectionView_->indexPathForCell(*carouselCell);
    if (!indexPath || indexPath->row() < 0 || static_cast<std::size_t>(indexPath->row()) >= models->size()) return nullptr;
    return (*models)[static_cast<std::size_t>(indexPath->row())];
}

void TabletWelcomeCarouselViewController::tappedImageForCell(ui::View& cell) {
    auto entry = entryForCell(cell);
    auto selection = delegate();
    if (!entry || !entry->item() || !selection) return;
    // Playable items start full playback, not a preview, tagged with this carousel's page path and
    // the carousel play location. Other items open through itemSelected with the parent item.
    if (entry->item()->isPlayable()) {
        selection->playVideo(entry->item(), false, VideoMetricsDetails::make(metricsPathItems(), NQVMetricsVideoLocationCarousel, false));
    } else {
        selection->itemSelected(entry->item(), parentItem_);
    }
}

void TabletWelcomeCarouselViewController::tappedMetadataForCell(ui::View& cell) {
    auto entry = entryForCell(cell);
    auto selection = delegate();
    // A metadata tap always opens the item, even a playable one, as long as the entry, its item
    // and the delegate all exist.
    if (entry && entry->item() && selection) selection->itemSelected(entry->item(), parentItem_);
}

}  // namespace nqv
