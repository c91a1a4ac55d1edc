/*
 * Lists one help section's questions in a grouped table, acting as its own data source and
 * delegate. The row count comes from the section's entry list. Cells, heights and selection all
 * look up their entry through getItem, which returns null outside the list. Heights are measured
 * with the same font the cells use, chosen once at load from the device type. Selecting a row
 * pushes a HelpItemViewController that shares this screen's title and context.
 */
#include "Classes/ViewControllers/HelpSectionViewController.hpp"

#include <algorithm>

#include "Classes/Configuration/PlatformUtilities.hpp"
#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/Metrics/FAQPagePath.hpp"
#include "Classes/Metrics/NQVMetrics.hpp"
#include "Classes/ViewControllers/HelpItemViewController.hpp"
#include "Classes/Views/NQVFonts.hpp"
#include "Platform/UIKit/AttributedString.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/Device.hpp"
#include "Platform/UIKit/NavigationController.hpp"
#include "Platform/UIKit/TableViewCell.hpp"
#include "Platform/UIKit/TextLayout.hpp"
#include "Platform/UIKit/ViewClass.hpp"

namespace nqv {

namespace ui = platform::ui;

namespace {
constexpr double kTabletQuestionSize = 18;
constexpr double kPhoneQuestionSize = 14;
constexpr double kRowPadding = 16;
constexpr double kMinimumQuestionHeight = 44;
constexpr double kMeasureHeightLimit = 20000;
}  // namespace

std::string HelpSectionViewController::displayName() const {
    return dataModel_ ? dataModel_->displayName().value_or("") : "";
}

void HelpSectionViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // Clears any right-hand bar buttons on this screen.
    navigationItem().setRightBarButtonItems({});
    // The font is chosen once here; both the cells and the height measurement read cellFont_, so
    // they must stay the same for rows to fit their text.
    cellFont_ = ui::Font::named(kNQVFontName_Light, PlatformUtilities::isTablet() ? kTabletQuestionSize : kPhoneQuestionSize);
    tableView_ = std::make_shared<ui::TableView>(ui::TableViewStyle::Grouped);
    tableView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    auto self = sharedAs<HelpSectionViewController>();
    tableView_->setDelegate(self);
    tableView_->setDataSource(self);
    // The identifier is registered so that dequeueing in cellForRowAtIndexPath can produce a cell.
    tableView_->registerClass(ui::ViewClass::of<ui::TableViewCell>(), kCellReuseIdentifier);
    view()->addSubview(tableView_);
    // The top follows the top layout guide, so the first question starts below the bars.
    ui::pinEdgeToSuperviewEdge(*tableView_, ui::Edge::Left, 0);
    ui::pinEdgeToSuperviewEdge(*tableView_, ui::Edge::Right, 0);
    ui::pinEdgeToSuperviewEdge(*tableView_, ui::Edge::Bottom, 0);
    ui::pinToTopLayoutGuide(*tableView_, topLayoutGuide(), 0);
    view()->setNeedsUpdateConstraints();
}

void HelpSectionViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    setTitle(displayName());
    // The page name is built from the FAQ menu page, the FAQ key and this section's name.
    if (context_ && context_->metrics()) context_->metrics()->onPage(PageNameParts{kFAQMenuPage, kFAQKey, displayName()});
}

HelpItemPtr HelpSectionViewController::getItem(const ui::IndexPath& indexPath) const {
    // A missing section, a negative row or a row past the end gives null, which callers turn into
    // empty text or the minimum height.
    if (!dataModel_ || indexPath.row() < 0 || indexPath.row() >= static_cast<long>(dataModel_->helpItems().size())) {
        return nullptr;
    }
    return dataModel_->helpItems()[static_cast<std::size_t>(indexPath.row())];
}

long HelpSectionViewController::numberOfRowsInSection(ui::TableView&, long) {
    return dataModel_ ? static_cast<long>(dataModel_->helpItems().size()) : 0;
}

std::shared_ptr<ui::TableViewCell> HelpSectionViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                  const ui::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCell(kCellReuseIdentifier, indexPath);
    // If dequeueing fails, no cell is configured and null is returned.
    if (!cell) return nullptr;
    auto item = getItem(indexPath);
    auto label = cell->textLabel();
    label->setText(item ? item->question().value_or("") : "");
    label->setFont(cellFont_);
    label->setLineBreakMode(ui::LineBreakMode::WordWrap);
    // Zero lines, together with word wrap, lets a long question wrap over as many lines as the
    // measured height allows.
    label->setNumberOfLines(0);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    return cell;
}

std::optional<double> HelpSectionViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    auto item = getItem(indexPath);
    // A row with no entry gets 44 + 16 = 60 points.
    if (!item) return kMinimumQuestionHeight + kRowPadding;
    ui::TextAttributes attributes;
    attributes.font = cellFont_;
    ui::AttributedString question(item->question().value_or(""), attributes);
    // The width comes from the screen, not the table, minus the row padding. The 20000 height
    // limit leaves room for any real question.
    const double width = ui::Screen::main().bounds().width() - kRowPadding;
    const double measured = ui::boundingRectOfText(question, ui::Size(width, kMeasureHeightLimit)).height();
    // For example, text measured at 20 points is raised to 44, giving 60; at 70 points the row is
    // 86.
    return std::max(measured, kMinimumQuestionHeight) + kRowPadding;
}

void HelpSectionViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    auto item = getItem(indexPath);
    if (!item) return;
    auto answer = std::make_shared<HelpItemViewController>();
    answer->setTitle(displayName());
    answer->setDataModel(item);
    answer->setContext(context_);
    // The back button of the answer then shows no section name; viewWillAppear brings it back.
    setTitle("");
    // Without a navigation controller nothing is pushed, and the title stays empty until this
    // screen next appears.
    if (auto* navigation = navigationController()) navigation->pushViewController(answer, ui::Animated::Yes);
}

}  // namespace nqv
