/*
 * Checks the menu item cell's class answers, how a table lays the cell out when it is registered
 * and dequeued under its reuse identifier, and that it draws its title. Menu is the data source
 * that binds each row's entry. menuEntry builds entries whose title may be absent.
 */
#include "Classes/Views/MenuItemTableViewCell.hpp"

#include <gtest/gtest.h>

#include "Platform/UIKit/TableView.hpp"
#include "Platform/UIKit/ViewClass.hpp"
#include "Tests/Classes/Views/WidgetRendering.hpp"

namespace nqv {
namespace {

using namespace platform::ui;

// Passing nullopt models an entry without a title.
std::shared_ptr<WEVNavigationMenuItem> menuEntry(std::optional<std::string> title) {
    auto item = std::make_shared<WEVNavigationMenuItem>();
    item->setTitle(std::move(title));
    return item;
}

// A menu of entries shown the way the section menu shows them: cells registered and dequeued
// under the cell's reuse identifier.
class Menu : public TableViewDataSource {
public:
    std::vector<std::shared_ptr<WEVNavigationMenuItem>> entries;
    // The section argument is ignored. Row i binds entries[i].
    long numberOfRowsInSection(TableView&, long) override { return static_cast<long>(entries.size()); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath& indexPath) override {
        // Dequeueing under this identifier works only because the test registers the class under
        // it before reloadData.
        auto cell = table.dequeueReusableCellAs<MenuItemTableViewCell>(MenuItemTableViewCell::reuseIdentifier(), indexPath);
        cell->setViewModel(entries[static_cast<std::size_t>(indexPath.row())]);
        return cell;
    }
};

// The reuse identifier equals the class name, and 85 is the row height that the layout test below
// relies on.
TEST(MenuItemTableViewCellTests, ClassAnswers) {
    EXPECT_EQ(MenuItemTableViewCell::reuseIdentifier(), "MenuItemTableViewCell");
    EXPECT_EQ(ViewClass::of<MenuItemTableViewCell>().name(), MenuItemTableViewCell::reuseIdentifier());
    EXPECT_EQ(MenuItemTableViewCell::estimatedCellHeight(), 85);
}

// The table is 320 wide with 85-point rows, so a label spanning the row and centred vertically has
// minX 0, width 320 and midY 42.5.
TEST(MenuItemTableViewCellTests, ShowsTheTitleLeftAlignedAndCentredVertically) {
    auto table = std::make_shared<TableView>(Rect(0, 0, 320, 400), TableViewStyle::Plain);
    auto menu = std::make_shared<Menu>();
    menu->entries = {menuEntry("Home"), menuEntry("Series"), menuEntry(std::nullopt)};
    table->registerClass(ViewClass::of<MenuItemTableViewCell>(), MenuItemTableViewCell::reuseIdentifier());
    table->setRowHeight(MenuItemTableViewCell::estimatedCellHeight());
    table->setDataSource(menu);
    table->reloadData();
    table->layoutIfNeeded();

    // Row 1 is "Series". The cell is laid out again so the label frame is final before it is
    // measured.
    auto cell = std::dynamic_pointer_cast<MenuItemTableViewCell>(table->cellForRowAtIndexPath(IndexPath::forRow(1, 0)));
    ASSERT_TRUE(cell);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->viewModel(), menu->entries[1]);
    EXPECT_EQ(cell->label()->text(), "Series");
    EXPECT_EQ(cell->label()->textAlignment(), TextAlignment::Left);
    EXPECT_TRUE(cell->label()->hasStyleClass("menuCellLabel"));
    EXPECT_DOUBLE_EQ(cell->label()->frame().minX(), 0);
    EXPECT_DOUBLE_EQ(cell->label()->frame().width(), 320);
    EXPECT_DOUBLE_EQ(cell->label()->frame().midY(), 85.0 / 2);
    // An entry without a title gives an empty row, not a crash or "(null)".
    auto untitled = std::dynamic_pointer_cast<MenuItemTableViewCell>(table->cellForRowAtIndexPath(IndexPath::forRow(2, 0)));
    ASSERT_TRUE(untitled);
    EXPECT_EQ(untitled->label()->text(), "");
}

// The cell is rendered alone on black at 320 by 85. Ink must appear inside the label's frame,
// mapped through the returned host, while the top 20-point strip stays blank.
TEST(MenuItemTableViewCellTests, RendersItsTitle) {
    auto cell = std::make_shared<MenuItemTableViewCell>();
    cell->setBackgroundColor(Color::black());
    cell->setViewModel(menuEntry("Documentaries"));
    std::shared_ptr<View> host;
    auto rendering = testing::renderAlone(cell, Rect(0, 0, 320, 85), Color::black(), "menu-item-cell", &host);
    EXPECT_GT(rendering.inkIn(*cell->label(), *host), 50u);
    EXPECT_EQ(rendering.inkIn(Rect(0, 0, 320, 20)), 0u);
}

}  // namespace
}  // namespace nqv
