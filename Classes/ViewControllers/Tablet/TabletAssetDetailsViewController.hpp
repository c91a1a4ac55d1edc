#pragma once
// The tablet page of one playable item. It shows what the phone page shows, loads once per page
// (on its first appearance; later appearances record the detail event only) and cancels a load
// still running when it disappears. A page that was left before its load settled loads again
// when it comes back, so it never stays empty. The language is chosen from a popover list under
// a "PLAYS IN: …" button, and a hero tap plays the details model's asset in that language. The
// extras are a horizontal carousel above the credits; an episode shows thin slivers of the
// previous and next episodes' images at the page's side edges (the episode pager pages to them).
// Main thread only. The carousel holds the page weakly as its data source and delegate.

#include <memory>

#include "Classes/ViewControllers/Phone/PhoneAssetDetailsViewController.hpp"
#include "Classes/Details/WEVTabletCreditsViewController.hpp"
#include "Classes/ViewControllers/Tablet/LanguageSelectionViewController.hpp"
#include "Platform/UIKit/CollectionView.hpp"
#include "Platform/UIKit/Popover.hpp"

namespace nqv {

class TabletAssetDetailsViewController : public PhoneAssetDetailsViewController,
                                         public platform::ui::CollectionViewDataSource,
                                         public platform::ui::CollectionViewDelegate {
public:
    std::string className() const override { return "TabletAssetDetailsViewController"; }

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void modelLoaded(const std::shared_ptr<const FeatureDataModel>& model) override;

    void languageButtonTapped();
    const std::shared_ptr<platform::ui::Button>& languageButton() const { return availableVersionsButton_; }
    const std::shared_ptr<platform::ui::Popover>& languagePopover() const { return languagePopover_; }
    const std::vector<std::shared_ptr<WEVTabletCreditsViewController>>& tabletCreditsViewControllers() const {
        return tabletCreditsViewControllers_;
    }
    const std::shared_ptr<platform::ui::CollectionView>& extrasCarousel() const { return extrasCarousel_; }
    // The neighbour episodes' images; none for a movie, an extra or a missing neighbour.
    const std::shared_ptr<platform::ui::RemoteImageView>& previousEpisodeView() const { return previousEpisodeView_; }
    const std::shared_ptr<platform::ui::RemoteImageView>& nextEpisodeView() const { return nextEpisodeView_; }
    // A neighbour image for an episode: its narrowest "DETAILS" image, as tall as that image's shape.
    std::shared_ptr<platform::ui::RemoteImageView> getImageView(const std::shared_ptr<const ItemIdentifier>& item);

    // Extras carousel.
    long numberOfItemsInSection(platform::ui::CollectionView&, long section) override;
    std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAtIndexPath(platform::ui::CollectionView&,
                                                                             const platform::ui::IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(platform::ui::CollectionView&, const platform::ui::IndexPath& indexPath) override;
    void tappedImageForCell(platform::ui::View& cell) override;
    void tappedMetadataForCell(platform::ui::View& cell) override;
    // "EXTRAS 3" as the tablet sets it: the word kerned, the number in the next lighter face.
    static platform::ui::AttributedString tabletExtrasHeadingText(const platform::ui::Font& styledFont, std::size_t count);

protected:
    // The hero at the left (the golden section of the width), title and synopsis to its right,
    // the buttons under the hero; credits and extras start below the lower of the two columns.
    void placeViews() override;
    void placeButtons(bool hasPreview) override;
    platform::ui::View& columnAnchor() override { return *columnGuide_; }
    void showLanguageChoice() override;
    void observeViewModel() override;
    void removeLoadedSections() override;
    platform::ui::View* addExtrasCarousel(platform::ui::View& above) override;
    // Credits in two columns per type rather than collapsible sections.
    std::shared_ptr<platform::ui::View> addCreditsSection(const std::string& type,
                                                          const FeatureDataModel::Credits::mapped_type& credits,
                                                          platform::ui::View& above, double spacing) override;

private:
    std::shared_ptr<platform::ui::View> columnGuide_;
    std::shared_ptr<platform::ui::Button> availableVersionsButton_;
    std::shared_ptr<LanguageSelectionViewController> languagePicker_;
    std::shared_ptr<platform::ui::Popover> languagePopover_;
    std::vector<std::shared_ptr<WEVTabletCreditsViewController>> tabletCreditsViewControllers_;
    bool loadCompleted_ = false;
    std::shared_ptr<platform::ui::CollectionView> extrasCarousel_;
    std::shared_ptr<platform::ui::RemoteImageView> previousEpisodeView_;
    std::shared_ptr<platform::ui::RemoteImageView> nextEpisodeView_;

    // The extra shown by a carousel cell, if any.
    std::shared_ptr<const ExtraDataModel> extraAt(const platform::ui::IndexPath& indexPath) const;
    void showNeighbourEpisodes(const FeatureDataModel& model);
};

}  // namespace nqv
