#pragma once
// The questions of one help section, one row each, as tall as the wrapped question needs (at
// least 60 points). Choosing a question pushes its answer (HelpItemViewController); while the
// answer is open this screen's title is empty, and it becomes the section's name again each time
// this screen is about to appear, when it also reports its page view ("Settings", "FAQ", section
// name). Set the section and the context before it is shown. Main thread only.

#include <memory>
#include <optional>

#include "Classes/DataModels/HelpSection.hpp"
#include "Platform/UIKit/Font.hpp"
#include "Platform/UIKit/TableView.hpp"
#include "Platform/UIKit/ViewController.hpp"

namespace nqv {

class ApplicationContext;

class HelpSectionViewController : public platform::ui::ViewController,
                                  public platform::ui::TableViewDataSource,
                                  public platform::ui::TableViewDelegate {
public:
    static constexpr const char* kCellReuseIdentifier = "HelpSectionCell";

    HelpSectionViewController() = default;
    std::string className() const override { return "HelpSectionViewController"; }

    const HelpSectionPtr& dataModel() const { return dataModel_; }
    void setDataModel(HelpSectionPtr dataModel) { dataModel_ = std::move(dataModel); }
    const std::shared_ptr<ApplicationContext>& context() const { return context_; }
    void setContext(std::shared_ptr<ApplicationContext> context) { context_ = std::move(context); }
    const std::shared_ptr<platform::ui::TableView>& tableView() const { return tableView_; }
    // The question font: the light face at 18 points on a tablet, 14 on a phone.
    const std::optional<platform::ui::Font>& cellFont() const { return cellFont_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The entry of a row; none outside the list.
    HelpItemPtr getItem(const platform::ui::IndexPath& indexPath) const;

    long numberOfRowsInSection(platform::ui::TableView&, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(platform::ui::TableView&,
                                                                     const platform::ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath& indexPath) override;

private:
    std::string displayName() const;

    HelpSectionPtr dataModel_;
    std::shared_ptr<ApplicationContext> context_;
    std::shared_ptr<platform::ui::TableView> tableView_;
    std::optional<platform::ui::Font> cellFont_;
};

}  // namespace nqv
