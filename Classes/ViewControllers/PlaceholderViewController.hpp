#pragma once
// The one stand-in for every screen that later work builds: the router makes it for a route whose
// screen does not exist yet, named after the screen class it stands for. It shows the item's title
// (its data type when it has none), the view type and that class name, and loads nothing, so that
// every route can be followed and tested now; a route gets its real screen by replacing its entry
// in the router's table. Main thread only.

#include <string>

#include "Classes/ViewControllers/WEVMenuItemViewController.hpp"

namespace platform::ui {
class Label;
}

namespace nqv {

class PlaceholderViewController : public WEVMenuItemViewController {
public:
    explicit PlaceholderViewController(std::string screenClassName);
    std::string className() const override { return screenClassName_; }

    // The class this screen stands for ("WEVCategoryViewController").
    const std::string& screenClassName() const { return screenClassName_; }
    // Settings the router gives some screens: the tablet grid shows its title, the form screens get
    // a new form model (its class name here).
    bool showTitle() const { return showTitle_; }
    void setShowTitle(bool showTitle) { showTitle_ = showTitle; }
    const std::string& viewModelClassName() const { return viewModelClassName_; }
    void setViewModelClassName(std::string name) { viewModelClassName_ = std::move(name); }

    void setItem(ItemPtr item) override;
    void viewDidLoad() override;

    // "Movies", "category", then the screen class: what the screen shows.
    std::string headline() const;
    std::string detail() const;

private:
    void updateLabels();

    std::string screenClassName_;
    bool showTitle_ = false;
    std::string viewModelClassName_;
    std::shared_ptr<platform::ui::Label> headlineLabel_;
    std::shared_ptr<platform::ui::Label> detailLabel_;
};

}  // namespace nqv
