#pragma once
// The tablet page of one playable item. It shows what the phone page shows, loads once per page
// (on its first appearance; later appearances record the detail event only) and cancels a load
// still running when it disappears. A page that was left before its load settled loads again
// when it comes back, so it never stays empty. The language is chosen from a popover list under
// a "PLAYS IN: …" button, and a hero tap plays the details model's asset in that language.
// Main thread only.

#include <memory>

#include "Classes/ViewControllers/Phone/PhoneAssetDetailsViewController.hpp"
#include "Classes/Details/WEVTabletCreditsViewController.hpp"
#include "Classes/ViewControllers/Tablet/LanguageSelectionViewController.hpp"
#include "Platform/UIKit/Popover.hpp"

namespace nqv {

class TabletAssetDetailsViewController : public PhoneAssetDetailsViewController {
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

protected:
    // The hero at the left (the golden section of the width), title and synopsis to its right,
    // the buttons under the hero; credits and extras start below the lower of the two columns.
    void placeViews() override;
    void placeButtons(bool hasPreview) override;
    platform::ui::View& columnAnchor() override { return *columnGuide_; }
    void showLanguageChoice() override;
    void observeViewModel() override;
    void removeLoadedSections() override;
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
};

}  // namespace nqv
