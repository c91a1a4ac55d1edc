/*
 * Builds and runs the last-played strip. viewDidLoad lays out the thumbnail on the left, with the
 * caption, title and subtitle to its right, and wires up the signed-in observation and the tap.
 * fetchLastPlayed withdraws any earlier request and, when signed in, asks for the last-played
 * entry, delivering the result on the main queue. An entry with an identifier fills the labels and
 * the thumbnail and restores the full height; no entry, no identifier or a failure collapses the
 * strip to zero height. A tap hands the stored entry to the delegate to play.
 */
#include "Classes/ViewControllers/WEVLastPlayedViewController.hpp"

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataModels/ImageList.hpp"
#include "Classes/Metrics/VideoMetricsDetails.hpp"
#include "Classes/Views/UIView+ImageAsset.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/Device.hpp"
#include "Platform/UIKit/TapGestureRecognizer.hpp"

namespace nqv {

namespace ui = platform::ui;

// A request still pending is withdrawn here; its callbacks hold the strip only weakly in any case.
WEVLastPlayedViewController::~WEVLastPlayedViewController() {
    if (lastPlayedRequest_) lastPlayedRequest_->cancel();
}

void WEVLastPlayedViewController::viewDidLoad() {
    WEVMenuItemViewController::viewDidLoad();
    auto& root = *view();
    // Clipping hides the labels and thumbnail while the height constraint is at zero; the
    // constraint is kept so the update methods can switch between 0 and kFullHeight.
    root.setClipsToBounds(true);
    viewHeightConstraint_ = ui::setDimension(root, ui::Dimension::Height, kFullHeight);

    imageView_ = std::make_shared<ui::RemoteImageView>();
    imageView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    root.addSubview(imageView_);
    ui::pinToBottomLayoutGuide(*imageView_, bottomLayoutGuide(), 8);
    ui::pinEdgeToSuperviewEdge(*imageView_, ui::Edge::Top, 8);
    ui::pinEdgeToSuperviewEdge(*imageView_, ui::Edge::Left, 8);

    lastPlayedLabel_ = std::make_shared<NQVLabel>();
    lastPlayedLabel_->setTranslatesAutoresizingMaskIntoConstraints(false);
    lastPlayedLabel_->setLabelType(1);
    lastPlayedLabel_->setText(platform::localizedString("Last Played"));
    root.addSubview(lastPlayedLabel_);
    ui::pinEdge(*lastPlayedLabel_, ui::Edge::Left, ui::Edge::Right, *imageView_, 8);
    ui::pinEdge(*lastPlayedLabel_, ui::Edge::Top, ui::Edge::Top, *imageView_);

    titleLabel_ = std::make_shared<NQVLabel>();
    titleLabel_->setTranslatesAutoresizingMaskIntoConstraints(false);
    titleLabel_->setLabelType(2);
    titleLabel_->setText(" ");
    root.addSubview(titleLabel_);
    ui::pinEdge(*titleLabel_, ui::Edge::Left, ui::Edge::Right, *imageView_, 8);
    ui::alignAxis(*titleLabel_, ui::Axis::Horizontal, *imageView_);

    subtitleLabel_ = std::make_shared<NQVLabel>();
    subtitleLabel_->setTranslatesAutoresizingMaskIntoConstraints(false);
    subtitleLabel_->setLabelType(2);
    subtitleLabel_->setText(" ");
    root.addSubview(subtitleLabel_);
    ui::pinEdge(*subtitleLabel_, ui::Edge::Left, ui::Edge::Right, *imageView_, 8);
    ui::pinEdge(*subtitleLabel_, ui::Edge::Top, ui::Edge::Bottom, *titleLabel_, 8);

    // Both blocks capture the strip weakly, so the observation and the recognizer do not keep it
    // alive.
    auto weak = std::weak_ptr<WEVLastPlayedViewController>(sharedAs<WEVLastPlayedViewController>());
    if (context()) {
        // Each change of the flag fetches again; fetchLastPlayed itself collapses the strip when
        // the user is signed out.
        signedInObservation_ = context()->signedIn().observe([weak](const bool&) {
            if (auto self = weak.lock()) self->fetchLastPlayed();
        });
    }
    ui::addGestureRecognizer(root, std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->tapped();
    }));
}

void WEVLastPlayedViewController::viewWillAppear(bool animated) {
    WEVMenuItemViewController::viewWillAppear(animated);
    fetchLastPlayed();
}

void WEVLastPlayedViewController::fetchLastPlayed() {
    // Moving out of the optional leaves it engaged with a moved-from promise, hence the explicit
    // reset that follows.
    if (auto request = std::move(lastPlayedRequest_)) request->cancel();
    lastPlayedRequest_.reset();
    if (!context() || !context()->isSignedIn()) {
        updateForNoLastPlayed();
        return;
    }
    auto weak = std::weak_ptr<WEVLastPlayedViewController>(sharedAs<WEVLastPlayedViewController>());
    lastPlayedRequest_ = LastPlayedViewModel::lastPlayedAssetWithContext(context()).then(
        [weak](const LastPlayedViewModelPtr& entry) -> None {
            auto self = weak.lock();
            if (!self) return {};
            // An entry without an identifier counts as nothing played, and the previous entry
            // stays stored.
            if (entry && entry->identifier()) {
                self->lastPlayed_ = entry;
                self->updateForLastPlayed();
            } else {
                self->updateForNoLastPlayed();
            }
            return {};
        },
        [weak](const platform::ErrorPtr& error) -> Outcome<None> {
            // A failure collapses the strip and passes the error on unchanged.
            if (auto self = weak.lock()) self->updateForNoLastPlayed();
            return error;
        },
        platform::DispatchQueue::main());
}

void WEVLastPlayedViewController::updateForLastPlayed() {
    // The labels and constraint exist only after viewDidLoad, so an entry that arrives earlier is
    // stored but not shown yet.
    if (!lastPlayed_ || !isViewLoaded()) return;
    titleLabel_->setText(lastPlayed_->title().value_or(""));
    subtitleLabel_->setText(lastPlayed_->subtitle().value_or(""));
    configureImageView();
    // Restores the full height after an earlier collapse.
    viewHeightConstraint_->setConstant(kFullHeight);
    view()->setNeedsUpdateConstraints();
}

void WEVLastPlayedViewController::updateForNoLastPlayed() {
    if (!isViewLoaded()) return;
    viewHeightConstraint_->setConstant(0);
    view()->setNeedsUpdateConstraints();
}

void WEVLastPlayedViewController::configureImageView() {
    // The previous aspect constraint is removed first, so repeated entries do not stack
    // conflicting constraints.
    if (imageAspectConstraint_) imageView_->removeConstraint(imageAspectConstraint_);
    auto master = ImageList::masterList();
    imageAspectConstraint_ = autoWidthBasedAspectRatioForAsset(*imageView_, master ? master->assetOfType("THUMB") : nullptr);
    // Sized for the shown strip: the thumbnail is the strip's height less its margins.
    const double scale = ui::Screen::main().scale();
    // The top and bottom margins are 8 points each, so the height is 84. With a 16:9 thumb master,
    // the width is 84*16/9, about 149.3; on a 2x screen that asks for about 299x168 pixels.
    double height = kFullHeight - 16;
    // Without a usable thumb size, the image view's current width is used.
    double width = imageView_->bounds().width();
    if (imageAspectConstraint_ && master && master->assetOfType("THUMB")) {
        auto thumb = master->assetOfType("THUMB")->size();
        if (thumb.height > 0) width = height * thumb.width / thumb.height;
    }
    // The URL stays empty when the entry has no image list or no asset of that size.
    std::optional<std::string> url;
    if (lastPlayed_->images()) {
        if (auto asset = lastPlayed_->images()->assetOfDesiredSize(ui::Size(width * scale, height * scale))) {
            if (auto address = asset->url()) url = address->absoluteString();
        }
    }
    imageView_->setURL(url);
}

void WEVLastPlayedViewController::tapped() {
    auto selection = delegate();
    // Does nothing without an entry, or once the weakly held delegate is gone.
    if (!lastPlayed_ || !selection) return;
    selection->playVideo(lastPlayed_, false,
                         VideoMetricsDetails::make(collectMetricsPathItems(), NQVMetricsVideoLocationBrowseGrid, false, true));
}

}  // namespace nqv
