#pragma once
// The phone page of one playable item (movie, episode, extra): the hero image, the title block,
// the preview and watchlist buttons, a progress bar over the hero's bottom edge, the synopsis with
// its language row, one collapsible credits section per credit type and the list of extras. Every
// appearance makes a new details model and fills the page from the content it loads; a load
// replaces the credits and extras of the previous one. Play requests and the choice of an extra go
// to the delegate. The tablet page derives from it and changes when it loads and how the language
// is chosen.
//
// While the cast receiver has this very item loaded, a small cast remote (a child screen) stands
// in the hero image's place.
//
// Main thread only. The page holds its details model, and the model's observations hold the page
// weakly; the load's handler keeps the page until the load settles. The cast state's observation
// holds the page weakly and ends with it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/DataModels/FeatureDataModel.hpp"
#include "Classes/Details/WEVCreditsViewController.hpp"
#include "Classes/Details/WEVSummaryCell.hpp"
#include "Classes/Metrics/MinimumTimeMetricRecorder.hpp"
#include "Classes/Metrics/MinimumTimeMetricRecorderDelayPageView.hpp"
#include "Classes/ViewControllers/Chromecast/WEVChromecastVideoViewController.hpp"
#include "Classes/ViewControllers/WEVViewController.hpp"
#include "Classes/ViewModels/AssetDetailViewModel.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Classes/Views/WEVAssetDetailTitleCell.hpp"
#include "Classes/Views/WEVItemCellTapDelegate.hpp"
#include "Classes/Views/WEVProgressView.hpp"
#include "Classes/Views/WEVWatchlistButton.hpp"
#include "Platform/Reactive/Subscription.hpp"
#include "Platform/UIKit/Button.hpp"
#include "Platform/UIKit/RemoteImageView.hpp"
#include "Platform/UIKit/ScrollView.hpp"
#include "Platform/UIKit/TableView.hpp"

namespace nqv {

class PhoneAssetDetailsViewController : public WEVViewController,
                                        public platform::ui::TableViewDataSource,
                                        public platform::ui::TableViewDelegate,
                                        public WEVItemCellTapDelegate,
                                        public MinimumTimeMetricRecorderDelayPageView {
public:
    std::string className() const override { return "PhoneAssetDetailsViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    bool recordPageViewRightAway() const override { return recordPageViewRightAway_; }
    void setRecordPageViewRightAway(bool rightAway) override { recordPageViewRightAway_ = rightAway; }
    std::optional<PagePathParts> metricsPathItems() const override;

    // Fills the page from the loaded content.
    virtual void modelLoaded(const std::shared_ptr<const FeatureDataModel>& model);
    // While the receiver has this page's item loaded, the cast remote-control screen takes the
    // hero image's place; otherwise the hero image is shown.
    void loadThumbnailView();
    const std::shared_ptr<WEVChromecastVideoViewController>& chromecastVC() const { return chromecastVC_; }

    // Requests.
    void thumbnailPressed();
    void previewPressed();
    void watchlistPressed();
    void tappedImageForCell(platform::ui::View& cell) override;
    void tappedMetadataForCell(platform::ui::View& cell) override;

    // Extras list.
    long numberOfRowsInSection(platform::ui::TableView&, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(platform::ui::TableView&,
                                                                       const platform::ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath&) override;
    std::optional<double> estimatedHeightForRowAtIndexPath(platform::ui::TableView& tableView,
                                                           const platform::ui::IndexPath& indexPath) override;
    static double extrasRowHeightForWidth(double width);
    // "EXTRAS 3": the word in the styled face, the number in the next lighter one.
    static platform::ui::AttributedString extrasHeadingText(const platform::ui::Font& styledFont, std::size_t count,
                                                            double kern);
    static std::string lighterExtrasFaceName(const std::string& faceName);

    const AssetDetailViewModelPtr& viewModel() const { return viewModel_; }
    const std::shared_ptr<const FeatureDataModel>& dataModel() const { return dataModel_; }
    const std::shared_ptr<VideoAssetViewModel>& videoAssetViewModel() const { return videoAssetViewModel_; }
    const std::shared_ptr<WEVWatchlistButton>& watchlistButton() const { return watchlistButton_; }
    const std::shared_ptr<platform::ui::Button>& previewButton() const { return previewButton_; }
    const std::shared_ptr<WEVSummaryCell>& summaryCell() const { return summaryCell_; }
    const std::shared_ptr<WEVProgressView>& progressView() const { return progressView_; }
    const std::shared_ptr<platform::ui::RemoteImageView>& thumbnail() const { return thumbnail_; }
    const std::vector<std::shared_ptr<WEVCreditsViewController>>& creditsViewControllers() const {
        return creditsViewControllers_;
    }
    const std::shared_ptr<NQVLabel>& extrasTitleView() const { return extrasTitleView_; }
    const std::shared_ptr<platform::ui::TableView>& extrasView() const { return extrasView_; }
    const std::shared_ptr<platform::ui::ScrollView>& scrollView() const { return scrollView_; }

protected:
    // The constraints of the views that do not depend on the content.
    virtual void placeViews();
    // The horizontal place of the watchlist button, beside the preview button or without it.
    virtual void placeButtons(bool hasPreview);
    // Makes the details model and starts its load, with the delegate's loading overlay over it.
    void startLoad();
    // The view that the credits and extras follow (the synopsis on a phone).
    virtual platform::ui::View& columnAnchor() { return *summaryCell_; }
    // Hands the asset model to the synopsis, which offers the language on a phone.
    virtual void showLanguageChoice();
    // Adds the credits section of one type below `above`; the section's view.
    virtual std::shared_ptr<platform::ui::View> addCreditsSection(const std::string& type,
                                                                  const FeatureDataModel::Credits::mapped_type& credits,
                                                                  platform::ui::View& above, double spacing);
    // Observes the model after a load; subclasses add their own observations.
    virtual void observeViewModel();
    // The extras as a carousel above the credits (the tablet's); the view the credits follow, or
    // none where the extras are a list below the credits.
    virtual platform::ui::View* addExtrasCarousel(platform::ui::View& above) {
        (void)above;
        return nullptr;
    }
    // The remote that stands in the hero while this item plays on the cast receiver.
    virtual std::shared_ptr<WEVChromecastVideoViewController> makeChromecastRemote();
    // Removes what the previous load built below the anchor.
    virtual void removeLoadedSections();
    std::shared_ptr<VideoMetricsDetails> metricsDetails(bool preview) const;

    AssetDetailViewModelPtr viewModel_;
    std::shared_ptr<const FeatureDataModel> dataModel_;
    std::shared_ptr<VideoAssetViewModel> videoAssetViewModel_;
    std::shared_ptr<MinimumTimeMetricRecorder> timedMetricsRecorder_;
    std::shared_ptr<platform::ui::ScrollView> scrollView_;
    // The column inside the scroll view; its height is the scroll content's.
    std::shared_ptr<platform::ui::View> contentView_;
    std::shared_ptr<platform::ui::View> thumbnailContainer_;
    std::shared_ptr<platform::ui::RemoteImageView> thumbnail_;
    std::shared_ptr<WEVAssetDetailTitleCell> titleCell_;
    std::shared_ptr<WEVProgressView> progressView_;
    std::shared_ptr<platform::ui::Button> previewButton_;
    std::shared_ptr<WEVWatchlistButton> watchlistButton_;
    std::shared_ptr<WEVSummaryCell> summaryCell_;
    std::vector<std::shared_ptr<WEVCreditsViewController>> creditsViewControllers_;
    // Every view a load added to the column, removed by the next load.
    std::vector<std::shared_ptr<platform::ui::View>> loadedViews_;
    std::shared_ptr<NQVLabel> extrasTitleView_;
    std::shared_ptr<platform::ui::TableView> extrasView_;
    std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> loadConstraints_;
    std::shared_ptr<platform::ui::LayoutConstraint> extrasHeightConstraint_;
    platform::Subscription extrasHeightBinding_;
    platform::SubscriptionBag modelObservations_;
    std::shared_ptr<WEVChromecastVideoViewController> chromecastVC_;
    platform::Subscription castStateObservation_;
    bool recordPageViewRightAway_ = false;
};

}  // namespace nqv
