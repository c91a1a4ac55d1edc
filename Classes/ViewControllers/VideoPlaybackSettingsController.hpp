#pragma once
// The video playback settings screen: the playback settings form in a grouped table, through the
// table-form builder, titled "Settings" with no buttons on the right. Each appearance reads the
// settings again and records a page view over the navigation stack.
//
// Main thread only. Owns its form, table and form controller; the controller holds the screen
// (its delegate) weakly.

#include <memory>

#include "Classes/ViewControllers/VideoPlaybackSettingsForm.hpp"
#include "Classes/ViewControllers/WEVViewController.hpp"
#include "Platform/UIKit/Form/FormController.hpp"
#include "Platform/UIKit/TableView.hpp"

namespace nqv {

class VideoPlaybackSettingsController : public WEVViewController, public platform::ui::TableViewDelegate {
public:
    std::string className() const override { return "VideoPlaybackSettingsController"; }

    const std::shared_ptr<VideoPlaybackSettingsForm>& viewModel() const { return viewModel_; }
    // The screen puts a new form of its own in place when its view loads.
    void setViewModel(std::shared_ptr<VideoPlaybackSettingsForm> form) { viewModel_ = std::move(form); }
    const std::shared_ptr<platform::ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<platform::ui::FormController>& formController() const { return formController_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    std::optional<PagePathParts> metricsPathItems() const override { return metricsPathItemsFromParentAndItem(); }

private:
    std::shared_ptr<VideoPlaybackSettingsForm> viewModel_;
    std::shared_ptr<platform::ui::TableView> tableView_;
    std::shared_ptr<platform::ui::FormController> formController_;
};

}  // namespace nqv
