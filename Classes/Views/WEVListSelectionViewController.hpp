#pragma once
// The option-list overlay: a translucent layer over the whole window with the options as rows of
// text, the current choice highlighted, and a close mark at the top right. The opening screen
// owns it: it sets the view's alpha to 0, configures it, adds the view to the window pinned to
// its edges, and calls show; a tapped row is reported through the selection callback (which
// usually hides the overlay); a tap above or below the rows hides it without a report.
//
// The list rests 10 points low while hidden; show raises it over 0.2 s while the overlay fades
// to 0.9, and fades the close mark in over 0.6 s; hide lowers it and fades out over 0.2 s and then
// takes the view out of the window. The hide animation keeps the overlay alive until it has run,
// so the opener may drop it in its callback. The overlay is its table's data source and delegate.
// Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/ImageView.hpp"
#include "Platform/UIKit/LayoutConstraint.hpp"
#include "Platform/UIKit/TableView.hpp"
#include "Platform/UIKit/ViewController.hpp"

namespace nqv {

inline constexpr const char* kImageName_CloseButton = "close";
inline constexpr const char* kStyleSeriesSelectorLabelSelected = "seriesSelectorLabelSelected";
inline constexpr const char* kStyleSeriesSelectorLabelNotSelected = "seriesSelectorLabelNotSelected";

// Where the list stands in the overlay.
enum class WEVListSelectionLocation : long { Bottom = 0, Center = 1 };

class WEVListSelectionViewController : public platform::ui::ViewController,
                                       public platform::ui::TableViewDataSource,
                                       public platform::ui::TableViewDelegate {
public:
    using SelectionBlock = std::function<void(long index, const std::string& title)>;

    static constexpr double preanimationTableViewOffsetFromSuperviewEdge = 10;
    static constexpr double backgroundOpacity = 0.9;
    static constexpr double kShowDuration = 0.2;
    static constexpr double kCloseMarkFadeDuration = 0.6;
    static constexpr const char* cellId = "WEVListSelectionViewControllerCell";

    std::string className() const override { return "WEVListSelectionViewController"; }

    // Stores the callback, the titles, the highlighted row and the location (1 centres the list;
    // any other value puts it at the bottom), then reloads the list.
    void configureWithOptions(std::vector<std::string> titles, long highlightedOptionIndex, long optionLocation,
                              SelectionBlock selectionBlock);
    void show();
    void hide();

    const std::vector<std::string>& optionTitles() const { return optionTitles_; }
    long optionIndex() const { return optionIndex_; }
    long optionLocation() const { return optionLocation_; }
    const std::shared_ptr<platform::ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<platform::ui::ImageView>& closeButton() const { return closeButton_; }
    const std::shared_ptr<platform::ui::LayoutConstraint>& tableviewTopConstraint() const { return topConstraint_; }
    const std::shared_ptr<platform::ui::LayoutConstraint>& tableviewBottomConstraint() const { return bottomConstraint_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Table data source and delegate.
    long numberOfRowsInSection(platform::ui::TableView&, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(platform::ui::TableView& table,
                                                                       const platform::ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath&) override;
    void didSelectRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath& indexPath) override;

    // Fills a row: one new label with the title, in the highlighted or the plain look.
    void configureCell(platform::ui::TableViewCell& cell, const std::string& title, bool currentlySelected);

private:
    void tappedBackground(platform::ui::GestureRecognizer& recognizer);

    std::vector<std::string> optionTitles_;
    long optionIndex_ = 0;
    long optionLocation_ = 0;
    SelectionBlock selectionBlock_;
    std::shared_ptr<platform::ui::TableView> tableView_;
    std::shared_ptr<platform::ui::ImageView> closeButton_;
    std::shared_ptr<platform::ui::LayoutConstraint> topConstraint_;
    std::shared_ptr<platform::ui::LayoutConstraint> bottomConstraint_;
};

}  // namespace nqv
