// The cell size manager: measures off screen once per cell class and data type, with the cache
// keyed by class name and data type, and leaves its host view empty.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/DataModels/ItemIdentifier.hpp"
#include "Classes/Views/NQVCellSizeManager.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/Label.hpp"
#include "Platform/UIKit/TableView.hpp"

namespace nqv {
namespace {

using platform::ui::Label;
using platform::ui::Size;
using platform::ui::TableView;
using platform::ui::TableViewCell;
using platform::ui::ViewClass;

// A self-sizing cell: a wrapping title pinned inside the content view with 10-point margins.
class TitleCell : public TableViewCell {
public:
    // Zero lines lets the title wrap, so the measured height grows with the text.
    TitleCell() {
        title = platform::ui::makeAutoLayoutView<Label>();
        title->setNumberOfLines(0);
        contentView().addSubview(title);
        platform::ui::pinEdgesToSuperviewEdges(*title, {10, 10, 10, 10});
    }
    // reuses counts prepareForReuse calls. The configuration check expects exactly one before each
    // fill.
    void prepareForReuse() override {
        TableViewCell::prepareForReuse();
        ++reuses;
    }
    std::shared_ptr<Label> title;
    int reuses = 0;
};

// A separate class name gives a separate template and cache key.
class WideCell : public TitleCell {};

using Item = std::shared_ptr<ItemIdentifier>;

Item item(const std::string& dataType, const std::string& key) { return ItemIdentifier::itemIdentifierWithDataType(dataType, key); }

class NQVCellSizeManagerTest : public ::testing::Test {
protected:
    // The manager is built on the table, and its dummy view ends up as a subview of that table.
    void SetUp() override {
        table = std::make_shared<TableView>(platform::ui::Rect(0, 0, 320, 480), platform::ui::TableViewStyle::Plain);
        manager = std::make_unique<NQVCellSizeManager>(*table);
    }

    // Fills the template as a screen does: fixes the width, then the title (long for long keys).
    std::function<void(TitleCell&, const Item&)> configuration(double width) {
        // Captures this, so the returned function must not outlive the fixture. It also checks
        // that each template has been reused once and already sits in a superview when filled.
        return [this, width](TitleCell& cell, const Item& entry) {
            ++configured;
            EXPECT_EQ(cell.reuses, 1);
            EXPECT_NE(cell.superview(), nullptr);
            // The width constraint on the content view fixes the measured width. Without it, the
            // cell's compressed width comes back, as the last test shows.
            platform::ui::setDimension(cell.contentView(), platform::ui::Dimension::Width, width);
            cell.title->setText(*entry->identifier());
        };
    }

    std::shared_ptr<TableView> table;
    std::unique_ptr<NQVCellSizeManager> manager;
    int configured = 0;
};

// The key is the class name followed by the data type, here "TitleCell" and "episode" giving
// "TitleCellepisode". The longer second episode hits that entry, so the fill runs once. After
// measuring, the dummy view holds no subviews.
TEST_F(NQVCellSizeManagerTest, ItemsOfOneDataTypeShareTheFirstMeasuredSize) {
    manager->registerClass(configuration(320));
    Size first = manager->sizeForClass(ViewClass::of<TitleCell>(), item("episode", "Pilot"));
    EXPECT_EQ(first.width, 320);
    EXPECT_GT(first.height, 20);
    Size second = manager->sizeForClass(ViewClass::of<TitleCell>(),
                                        item("episode", "A much longer title that would wrap over several lines of text"));
    EXPECT_EQ(second, first);
    EXPECT_EQ(configured, 1);
    EXPECT_EQ(manager->cachedSize("TitleCellepisode"), first);
    EXPECT_EQ(manager->templateForClassName("TitleCell")->size(), first);
    EXPECT_TRUE(manager->dummyView().subviews().empty());
    EXPECT_TRUE(manager->dummyView().clipsToBounds());
    EXPECT_EQ(manager->dummyView().superview(), table.get());
}

// The same movie measured with two classes fills the keys "TitleCellmovie" and "WideCellmovie" and
// counts two measurements.
TEST_F(NQVCellSizeManagerTest, OneItemWithTwoClassesGivesTwoEntries) {
    manager->registerClass(configuration(320));
    manager->registerClass<WideCell, Item>([this](WideCell& cell, const Item& entry) {
        ++configured;
        platform::ui::setDimension(cell.contentView(), platform::ui::Dimension::Width, 600);
        cell.title->setText(*entry->identifier());
    });
    auto movie = item("movie", "Up");
    Size narrow = manager->sizeForClass(ViewClass::of<TitleCell>(), movie);
    Size wide = manager->sizeForClass(ViewClass::of<WideCell>(), movie);
    EXPECT_EQ(narrow.width, 320);
    EXPECT_EQ(wide.width, 600);
    EXPECT_TRUE(manager->cachedSize("TitleCellmovie").has_value());
    EXPECT_TRUE(manager->cachedSize("WideCellmovie").has_value());
    EXPECT_EQ(manager->measurementCount(), 2u);
}

// Registering again replaces the template, which starts at zero size, but keeps
// "TitleCellepisode". Only the unmeasured "series" type is measured, at the new 200 width.
TEST_F(NQVCellSizeManagerTest, ANewRegistrationKeepsMeasuredSizes) {
    manager->registerClass(configuration(320));
    Size episode = manager->sizeForClass(ViewClass::of<TitleCell>(), item("episode", "Pilot"));
    manager->registerClass(configuration(200));
    EXPECT_EQ(manager->templateForClassName("TitleCell")->size(), (Size{}));
    EXPECT_EQ(manager->sizeForClass(ViewClass::of<TitleCell>(), item("episode", "Other")), episode);
    EXPECT_EQ(manager->sizeForClass(ViewClass::of<TitleCell>(), item("series", "Other")).width, 200);
    EXPECT_EQ(configured, 2);
}

// Asking before any registration returns zero, and that zero still comes back after registering.
// No fill and no measurement ever happen for this key.
TEST_F(NQVCellSizeManagerTest, AnUnregisteredClassMeasuresZeroForGood) {
    EXPECT_EQ(manager->sizeForClass(ViewClass::of<TitleCell>(), item("episode", "Pilot")), (Size{}));
    manager->registerClass(configuration(320));
    EXPECT_EQ(manager->sizeForClass(ViewClass::of<TitleCell>(), item("episode", "Pilot")), (Size{}));
    EXPECT_EQ(configured, 0);
    EXPECT_EQ(manager->measurementCount(), 0u);
}

// An identifier without a data type is cached under the class name alone.
TEST_F(NQVCellSizeManagerTest, AnItemWithoutADataTypeIsKeyedByTheClassAlone) {
    manager->registerClass(configuration(320));
    auto untyped = ItemIdentifier::itemIdentifierWithDataType(std::nullopt, "Pilot");
    Size size = manager->sizeForClass(ViewClass::of<TitleCell>(), untyped);
    EXPECT_EQ(manager->cachedSize("TitleCell"), size);
}

// With no width constraint the cell shrinks to its text, coming out narrower than the table's 320
// but wider than 20.
TEST_F(NQVCellSizeManagerTest, WithoutAWidthTheCompressedWidthComesBack) {
    manager->registerClass<TitleCell, Item>([](TitleCell& cell, const Item& entry) { cell.title->setText(*entry->identifier()); });
    Size size = manager->sizeForClass(ViewClass::of<TitleCell>(), item("episode", "Pilot"));
    EXPECT_LT(size.width, 320);
    EXPECT_GT(size.width, 20);
}

}  // namespace
}  // namespace nqv
