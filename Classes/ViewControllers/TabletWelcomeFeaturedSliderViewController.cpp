/*
 * Shows the tablet home's featured slider: a strip of image cells laid out by
 * TabletWelcomeFeaturedLayout, with a detail panel to its left naming the entry near the strip's
 * left edge. Each entry is either a last-played item, shown with a progress bar, or a featured
 * aggregate, and blank cells follow the entries. Entries arrive through an observable property
 * whose changes reload the strip and refresh the panel. Scroll callbacks probe the row just inside
 * the left edge and either refresh the panel or dim it during a glide; displayedIndexPath_
 * remembers the row last shown, so repeats are skipped. Taps on a cell or on the panel open the
 * entry through the selection delegate.
 */
#include "Classes/ViewControllers/TabletWelcomeFeaturedSliderViewController.hpp"

#include <cmath>

#include "Classes/DataModels/ImageList.hpp"
#include "Classes/Views/UIView+ImageAsset.hpp"
#include "Classes/Views/UIView+NQVLayout.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/UIKit/Animation.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/TapGestureRecognizer.hpp"

namespace nqv {

namespace ui = platform::ui;

namespace {

// These are the style classes for the detail panel and its three labels.
constexpr const char* kStyleNameHighlightedAssetDetail = "highlightedAssetDetail";
constexpr const char* kStyleNameWelcomeFeaturedType = "welcomeFeaturedType";
constexpr const char* kStyleNameWelcomeFeaturedTitle = "welcomeFeaturedTitle";
constexpr const char* kStyleNameWelcomeFeaturedSubTitle = "welcomeFeaturedSubTitle";

std::shared_ptr<ui::Label> featuredSliderLabel(const char* styleClass) {
    auto label = std::make_shared<ui::Label>();
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    label->setStyleClass(styleClass);
    return label;
}

// Returns the master list's DETAILS asset, whose proportions size the panel and every strip cell,
// or null when there is no master list.
std::shared_ptr<const ImageAsset> featuredSliderDetailsKind() {
    auto master = ImageList::masterList();
    return master ? master->assetOfType(std::string(TabletWelcomeFeaturedSliderViewController::kImageType)) : nullptr;
}

}  // namespace

// A last-played item takes precedence over the featured entry, for both the item and its images.
ItemPtr FeaturedSliderEntry::item() const {
    if (lastPlayed) return lastPlayed;
    return featured ? featured->item() : nullptr;
}

std::shared_ptr<const ImageList> FeaturedSliderEntry::images() const {
    if (lastPlayed) return lastPlayed->images();
    return featured ? featured->images() : nullptr;
}

TabletFeatureSliderCell::TabletFeatureSliderCell() { commonInit(); }
TabletFeatureSliderCell::TabletFeatureSliderCell(const ui::Rect& frame) : CollectionViewCell(frame) { commonInit(); }

void TabletFeatureSliderCell::commonInit() {
    ui::View& content = contentView();
    imageView_ = std::make_shared<ui::RemoteImageView>();
    imageView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    imageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    imageView_->setClipsToBounds(true);
    imageView_->setCrossfadeDuration(0);
    content.addSubview(imageView_);
    ui::pinEdgesToSuperviewEdges(*imageView_);
    // A 10 point progress bar runs along the bottom edge, over the image.
    progress_ = std::make_shared<WEVProgressView>();
    progress_->setTranslatesAutoresizingMaskIntoConstraints(false);
    content.addSubview(progress_);
    ui::pinEdgesToSuperviewEdgesExcluding(*progress_, ui::EdgeInsets{}, ui::Edge::Top);
    ui::setDimension(*progress_, ui::Dimension::Height, 10);
}

void TabletFeatureSliderCell::prepareForReuse() {
    CollectionViewCell::prepareForReuse();
    imageView_->cancelImageLoads();
    imageView_->setCrossfadeDuration(0);
    imageView_->setURL(std::nullopt);
    imageView_->setImage(nullptr);
    // Hiding the bar here matters for blank cells, which cellForItemAtIndexPath returns untouched.
    progress_->hide();
}

void TabletWelcomeFeaturedSliderViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    auto& root = *view();
    // The strip uses TabletWelcomeFeaturedLayout, so flings snap a cell to the strip's left edge
    // and cells dim with their distance from it.
    layout_ = std::make_shared<TabletWelcomeFeaturedLayout>();
    layout_->setScrollDirection(ui::ScrollDirection::Horizontal);
    layout_->setMinimumInteritemSpacing(0);
    layout_->setMinimumLineSpacing(0);
    collectionView_ = std::make_shared<ui::CollectionView>(ui::Rect(), layout_);
    auto self = sharedAs<TabletWelcomeFeaturedSliderViewController>();
    collectionView_->setDelegate(self);
    collectionView_->setDataSource(self);
    collectionView_->setShowsHorizontalScrollIndicator(false);
    collectionView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    collectionView_->registerClass(ui::ViewClass::of<TabletFeatureSliderCell>(), TabletFeatureSliderCell::reuseIdentifier());
    root.addSubview(collectionView_);

    highlightedAssetDetail_ = std::make_shared<ui::View>();
    highlightedAssetDetail_->setTranslatesAutoresizingMaskIntoConstraints(false);
    highlightedAssetDetail_->setStyleClass(kStyleNameHighlightedAssetDetail);
    root.addSubview(highlightedAssetDetail_);
    detailTypeLabel_ = featuredSliderLabel(kStyleNameWelcomeFeaturedType);
    detailSubtitleLabel_ = featuredSliderLabel(kStyleNameWelcomeFeaturedSubTitle);
    detailTitleLabel_ = featuredSliderLabel(kStyleNameWelcomeFeaturedTitle);
    // The title may wrap onto any number of lines, and its right edge stays one margin inside the
    // panel.
    detailTitleLabel_->setNumberOfLines(0);
    highlightedAssetDetail_->addSubview(detailTypeLabel_);
    highlightedAssetDetail_->addSubview(detailSubtitleLabel_);
    highlightedAssetDetail_->addSubview(detailTitleLabel_);

    auto& panel = *highlightedAssetDetail_;
    ui::pinEdgeToSuperviewEdge(panel, ui::Edge::Left);
    ui::pinEdgeToSuperviewEdge(panel, ui::Edge::Bottom);
    ui::pinEdgeToSuperviewEdge(panel, ui::Edge::Top);
    // The panel spans the view's height on the left and is sized against the DETAILS asset; the
    // strip starts at the panel's right edge and fills the rest.
    ui::matchDimension(panel, ui::Dimension::Height, ui::Dimension::Height, *collectionView_);
    autoHeightBasedAspectRatioForAsset(panel, featuredSliderDetailsKind());

    const double margin = NQVLayout::welcomeCellLeftMargin();
    const double top = NQVLayout::welcomeFeaturedMarginTop();
    ui::pinEdge(*detailTypeLabel_, ui::Edge::Top, ui::Edge::Top, panel, top);
    ui::pinEdge(*detailTypeLabel_, ui::Edge::Left, ui::Edge::Left, panel, margin);
    ui::pinEdge(*detailTitleLabel_, ui::Edge::Top, ui::Edge::Bottom, *detailTypeLabel_, 4);
    ui::pinEdge(*detailTitleLabel_, ui::Edge::Left, ui::Edge::Left, panel, margin - 1);
    ui::pinEdge(*detailTitleLabel_, ui::Edge::Right, ui::Edge::Right, panel, -margin);
    ui::pinEdge(*detailSubtitleLabel_, ui::Edge::Top, ui::Edge::Bottom, *detailTitleLabel_, 4);
    ui::pinEdge(*detailSubtitleLabel_, ui::Edge::Left, ui::Edge::Left, panel, margin);

    ui::pinEdgeToSuperviewEdge(*collectionView_, ui::Edge::Top);
    ui::pinEdgeToSuperviewEdge(*collectionView_, ui::Edge::Right);
    ui::pinEdgeToSuperviewEdge(*collectionView_, ui::Edge::Bottom);
    ui::pinEdge(*collectionView_, ui::Edge::Left, ui::Edge::Right, panel);
    root.setNeedsUpdateConstraints();

    std::weak_ptr<TabletWelcomeFeaturedSliderViewController> weak = self;
    viewModelsObservation_ = viewModels_.observe([weak](const std::optional<FeaturedSliderEntries>& entries) {
        auto slider = weak.lock();
        if (!slider || !slider->collectionView_) return;
        // At offset 0 the panel shows the first entry, or clears when there are none, without
        // consulting the probe.
        if (slider->collectionView_->contentOffset().x == 0) {
            std::optional<FeaturedSliderEntry> first;
            if (entries && !entries->empty()) first = entries->front();
            slider->updateFeatureAssetDeatilsWithModel(first);
            slider->collectionView_->reloadData();
        } else {
            // Away from the start the panel follows whatever entry now lies under the probe.
            slider->collectionView_->reloadData();
            // Forgetting the shown index path stops updateFeatureAssetDetails from skipping the
            // refresh when the same row now holds a different entry.
            slider->displayedIndexPath_.reset();
            slider->updateFeatureAssetDetails();
        }
    });
    // A tap on the panel opens the entry the panel shows.
    ui::addGestureRecognizer(panel, std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto slider = weak.lock()) slider->detailTapped();
    }));
}

std::optional<FeaturedSliderEntry> TabletWelcomeFeaturedSliderViewController::entryAt(long row) const {
    const auto& entries = viewModels();
    // Negative rows, rows past the entries (which covers the blank cells) and a missing entry list
    // all give no entry.
    if (!entries || row < 0 || static_cast<std::size_t>(row) >= entries->size()) return std::nullopt;
    return (*entries)[static_cast<std::size_t>(row)];
}

double TabletWelcomeFeaturedSliderViewController::cellWidth() const {
    auto kind = featuredSliderDetailsKind();
    const double height = collectionView_ ? collectionView_->frame().height() : 0;
    if (!kind || kind->size().height <= 0) return height;
    // The width keeps the DETAILS proportions at the strip's height: a height of 300 and an asset
    // of 1600 by 900 give 533.3. Without that asset, or with a zero asset height, the cell is
    // square.
    return height * kind->size().width / kind->size().height;
}

std::optional<std::string> TabletWelcomeFeaturedSliderViewController::findUrlFromImages(const std::shared_ptr<const ImageList>& images,
                                                                                     double desiredHeight) {
    if (!images) return std::nullopt;
    // A DETAILS asset for the desired height is preferred, then any asset for that height;
    // otherwise there is no URL.
    auto asset = images->assetOfType(std::string(kImageType), DesiredHeight{desiredHeight});
    if (!asset) asset = images->assetOfDesiredHeight(desiredHeight);
    auto url = asset ? asset->url() : std::nullopt;
    return url ? std::optional<std::string>(url->absoluteString()) : std::nullopt;
}

long TabletWelcomeFeaturedSliderViewController::numberOfItemsInSection(ui::CollectionView&, long) {
    const auto& entries = viewModels();
    // kBlankCells extra cells follow the entries. They have no entry, show no image and open
    // nothing, but they lengthen the strip past the last entry.
    return (entries ? static_cast<long>(entries->size()) : 0) + kBlankCells;
}

std::shared_ptr<ui::CollectionViewCell> TabletWelcomeFeaturedSliderViewController::cellForItemAtIndexPath(
    ui::CollectionView& view, const ui::IndexPath& indexPath) {
    auto cell = view.dequeueReusableCellAs<TabletFeatureSliderCell>(TabletFeatureSliderCell::reuseIdentifier(), indexPath);
    auto entry = entryAt(indexPath.row());
    if (!cell || !entry) return cell;
    cell->imageView()->setURL(findUrlFromImages(entry->images(), view.frame().height()));
    if (entry->lastPlayed) {
        cell->progress()->show();
        // Last-played items show their progress, or 0 when it is unknown; other entries hide the
        // bar.
        cell->progress()->setProgress(static_cast<float>(entry->lastPlayed->progress().value_or(0)));
    } else {
        cell->progress()->hide();
    }
    return cell;
}

std::optional<ui::Size> TabletWelcomeFeaturedSliderViewController::sizeForItemAtIndexPath(ui::CollectionView& view,
                                                                                        ui::CollectionViewLayout&,
                                                                                        const ui::IndexPath&) {
    const double height = view.frame().height();
    // The layout's snapping reads this same size through the delegate, so snapping and cell widths
    // agree.
    return ui::Size{cellWidth(), height};
}

void TabletWelcomeFeaturedSliderViewController::didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& indexPath) {
    auto entry = entryAt(indexPath.row());
    auto selection = delegate();
    // A blank cell has no entry to open.
    if (entry && selection) selection->itemSelected(entry->item(), parentItem_);
}

void TabletWelcomeFeaturedSliderViewController::detailTapped() {
    // Before any probe has set a shown row, row 0 is used, which matches the first entry the panel
    // shows at offset 0.
    auto entry = entryAt(displayedIndexPath_ ? displayedIndexPath_->row() : 0);
    auto selection = delegate();
    if (entry && selection) selection->itemSelected(entry->item(), parentItem_);
}

void TabletWelcomeFeaturedSliderViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    const ui::Point offset = scrollView.contentOffset();
    // Distance is measured from the previous callback's offset, which is stored at the end of this
    // method.
    const double distance = std::fabs(featuredSliderLastOffset_.x - offset.x);
    // Only a glide dims the panel; a drag, a slow step or a move made by code updates it, so the
    // panel never stays behind on a jump.
    if (distance < kGlideDistance || panningFeaturedSlider_ || !scrollView.isDecelerating()) {
        updateFeatureAssetDetails();
    } else {
        fadeOutFeatureAssetDetails();
    }
    featuredSliderLastOffset_ = offset;
}

void TabletWelcomeFeaturedSliderViewController::scrollViewDidEndDecelerating(ui::ScrollView&) {
    // The glide is over: the panel names the cell it came to rest on.
    displayedIndexPath_.reset();
    updateFeatureAssetDetails();
}

std::optional<ui::IndexPath> TabletWelcomeFeaturedSliderViewController::indexPathForAssetToShowDetailsFor() {
    if (!collectionView_) return std::nullopt;
    const ui::Point offset = collectionView_->contentOffset();
    // The probe sits a quarter of a cell right of the left edge: offset 600 and cell width 400
    // probe x 700, inside row 1. If no cell is there, there is no result.
    return collectionView_->indexPathForItemAtPoint(ui::Point{offset.x + 0.25 * cellWidth(), offset.y});
}

void TabletWelcomeFeaturedSliderViewController::updateFeatureAssetDetails() {
    auto probe = indexPathForAssetToShowDetailsFor();
    // A repeat probe of the shown row does nothing, so continuous scrolling does not restart the
    // animation on every callback.
    if (!probe || probe == displayedIndexPath_) return;
    displayedIndexPath_ = probe;
    auto entry = entryAt(probe->row());
    // The row is recorded even when it is blank. The panel then keeps the previous entry's text
    // and is not refreshed again until the probe moves.
    if (!entry) return;
    updateFeatureAssetDeatilsWithModel(entry);
}

void TabletWelcomeFeaturedSliderViewController::updateFeatureAssetDeatilsWithModel(const std::optional<FeaturedSliderEntry>& entry) {
    std::weak_ptr<TabletWelcomeFeaturedSliderViewController> weak = sharedAs<TabletWelcomeFeaturedSliderViewController>();
    // Restores full opacity over kFadeDuration from wherever a fade left it; the texts change only
    // in the completion, after the animation ends.
    ui::animate(
        kFadeDuration, 0, ui::AnimationOption::kBeginFromCurrentState,
        [weak] {
            if (auto slider = weak.lock()) {
                slider->detailTypeLabel_->setAlpha(1);
                slider->detailTitleLabel_->setAlpha(1);
                slider->detailSubtitleLabel_->setAlpha(1);
            }
        },
        [weak, entry](bool) {
            auto slider = weak.lock();
            if (!slider) return;
            const bool lastPlayed = entry && entry->lastPlayed;
            // The type line reads CONTINUE WATCHING for a last-played entry and FEATURED
            // otherwise, including when there is no entry.
            slider->detailTypeLabel_->setAttributedText(
                ui::AttributedString(platform::localizedString(lastPlayed ? "CONTINUE WATCHING" : "FEATURED")));
            // The font is read while the title's style class still applies; then the class is
            // cleared and the attributed title built with that font is set.
            ui::Font font = slider->detailTitleLabel_->font();
            slider->detailTitleLabel_->setStyleClass("");
            if (!entry) {
                slider->detailTitleLabel_->setAttributedText(ui::AttributedString());
                slider->detailSubtitleLabel_->setText("");
            } else if (lastPlayed) {
                slider->detailTitleLabel_->setAttributedText(entry->lastPlayed->attributedStringForTitleWithFont(font));
                slider->detailSubtitleLabel_->setText("");
            } else {
                slider->detailTitleLabel_->setAttributedText(entry->featured->attributedStringForTitleWithFont(font));
                slider->detailSubtitleLabel_->setText(entry->featured->rating().value_or(""));
            }
        });
}

void TabletWelcomeFeaturedSliderViewController::fadeOutFeatureAssetDetails() {
    // Dims the three labels to half opacity during a glide but keeps their text;
    // updateFeatureAssetDeatilsWithModel brings them back to 1.
    std::weak_ptr<TabletWelcomeFeaturedSliderViewController> weak = sharedAs<TabletWelcomeFeaturedSliderViewController>();
    ui::animate(kFadeDuration, 0, ui::AnimationOption::kBeginFromCurrentState, [weak] {
        if (auto slider = weak.lock()) {
            slider->detailTypeLabel_->setAlpha(0.5);
            slider->detailTitleLabel_->setAlpha(0.5);
            slider->detailSubtitleLabel_->setAlpha(0.5);
        }
    });
}

}  // namespace nqv
