// The small shared views: the tablet grid's section header, the cell that hosts a screen, the
// form's button row and the action sheet that keeps its delegate.

#include <gtest/gtest.h>

#include "Classes/Views/CollectionSectionHeaderView.hpp"
#include "Classes/Views/CustomButtonCell.hpp"
#include "Classes/Views/NQVActionSheet.hpp"
#include "Classes/Views/ViewControllerCollectionViewCell.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Tests/Classes/Views/ScopedLayoutMetrics.hpp"
#include "Tests/Classes/Views/WidgetRendering.hpp"

namespace nqv {
namespace {

using namespace platform::ui;
using testing::ScopedLayoutMetrics;

// Under tablet metrics a 1024 × 160 header places its title 20 from the left, 716 wide, with its
// bottom 44 above the header's bottom (160 − 44 = 116). A longer text then keeps that bottom and
// moves the top up.
TEST(CollectionSectionHeaderViewTests, TheTitleHangsAboveTheBottomMargin) {
    // The expected offsets and width below are the values the header gets under the tablet metrics
    // this object sets for the test's scope.
    ScopedLayoutMetrics metrics(ScopedLayoutMetrics::kIPad);
    auto header = std::make_shared<CollectionSectionHeaderView>(Rect(0, 0, 1024, 160));
    header->titleLabel()->setText("Comedy Collection");
    std::shared_ptr<View> host;
    // The rendering is used only to check that the label drew something inside its own frame.
    auto rendering = testing::renderAlone(header, Rect(0, 0, 1024, 160), Color::black(), "collection-header", &host);
    Rect title = header->titleLabel()->frame();
    EXPECT_DOUBLE_EQ(title.minX(), 20);
    EXPECT_DOUBLE_EQ(title.width(), 716);
    EXPECT_DOUBLE_EQ(title.maxY(), 160 - 44);
    // Zero means no line limit, which is what lets the long title below wrap into more lines and
    // grow.
    EXPECT_EQ(header->titleLabel()->numberOfLines(), 0);
    EXPECT_GT(rendering.inkIn(title), 50u);
    // A longer title grows upward, keeping its bottom.
    header->titleLabel()->setText(std::string(300, 'x'));
    // Changing the text alone is not enough; the frame is re-read only after the header lays out
    // again.
    header->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(header->titleLabel()->frame().maxY(), 160 - 44);
    EXPECT_LT(header->titleLabel()->frame().minY(), title.minY());
}

// The cell puts the controller's view into its content view at the cell's full 1024 × 400. It
// refuses a second controller while one is hosted, and it accepts a new one only after
// prepareForReuse has emptied it.
TEST(ViewControllerCollectionViewCellTests, HostsOneScreenEdgeToEdgeAtATime) {
    auto cell = std::make_shared<ViewControllerCollectionViewCell>();
    cell->setFrame(Rect(0, 0, 1024, 400));
    auto first = std::make_shared<ViewController>();
    cell->setCellViewController(first);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->cellView(), first->view());
    EXPECT_EQ(first->view()->superview(), &cell->contentView());
    EXPECT_EQ(first->view()->frame(), Rect(0, 0, 1024, 400));
    // The view is hosted but the controller is not made a child, so it has no parent controller.
    EXPECT_EQ(first->parentViewController(), nullptr);

    // Setting another controller while one is hosted fails a precondition, and the first one stays
    // in place.
    EXPECT_THROW(cell->setCellViewController(std::make_shared<ViewController>()), platform::PreconditionFailure);
    EXPECT_EQ(cell->cellViewController(), first);

    // Reuse detaches the hosted view and clears both the view and the controller references, which
    // is what makes the next setCellViewController legal.
    cell->prepareForReuse();
    EXPECT_EQ(first->view()->superview(), nullptr);
    EXPECT_EQ(cell->cellView(), nullptr);
    EXPECT_EQ(cell->cellViewController(), nullptr);
    auto second = std::make_shared<ViewController>();
    cell->setCellViewController(second);
    EXPECT_EQ(cell->cellView(), second->view());
}

// buttonAction does nothing before any field is set. After setField it calls the field's handler
// once and passes the cell itself as the sender.
TEST(CustomButtonCellTests, ButtonActionRunsTheFieldsHandler) {
    auto cell = std::make_shared<CustomButtonCell>();
    cell->buttonAction();  // a field without an action: nothing happens
    int runs = 0;
    FormField field;
    field.title = "Save";
    field.action = "saveSettings";
    // The handler captures by reference, so both the cell and the counter must outlive the call
    // made at buttonAction.
    field.actionHandler = [&](FormBaseCell& sender) {
        EXPECT_EQ(&sender, cell.get());
        ++runs;
    };
    cell->setField(field, nullptr);
    cell->buttonAction();
    EXPECT_EQ(runs, 1);
    // The cell exposes no button here, even after a field has been set.
    EXPECT_EQ(cell->cellButton(), nullptr);
}

// A delegate that adds one to a counter owned by the caller on each click, so a test can count
// clicks after the delegate has gone.
class CountingDelegate : public ActionSheetDelegate {
public:
    explicit CountingDelegate(int& clicks) : clicks_(clicks) {}
    void clickedButtonAtIndex(ActionSheet&, long) override { ++clicks_; }

private:
    // A reference, not a copy: the caller's int must outlive this delegate.
    int& clicks_;
};

TEST(NQVActionSheetTests, KeepsItsDelegateAliveWhileItLives) {
    int clicks = 0;
    auto sheet = std::make_shared<NQVActionSheet>();
    std::weak_ptr<ActionSheetDelegate> watched;
    {
        auto delegate = std::make_shared<CountingDelegate>(clicks);
        watched = delegate;
        // After this block ends, the sheet is the only possible owner of the delegate.
        sheet->setDelegate(delegate);
    }
    // The delegate is still alive, which shows that NQVActionSheet keeps a strong reference to it.
    EXPECT_FALSE(watched.expired());
    EXPECT_EQ(sheet->strongDelegate(), watched.lock());
    sheet->addButtonWithTitle("Cancel");
    // Clicking the one button reaches the retained delegate, so the counter goes from 0 to 1.
    sheet->clickButtonAtIndex(0);
    EXPECT_EQ(clicks, 1);
    // Dropping the sheet releases the last owner, so the delegate dies with it.
    sheet.reset();
    EXPECT_TRUE(watched.expired());

    // A plain sheet holds its delegate weakly.
    auto plain = std::make_shared<ActionSheet>();
    {
        auto delegate = std::make_shared<CountingDelegate>(clicks);
        plain->setDelegate(delegate);
    }
    // The plain sheet kept no owner, so its delegate is gone and reads as null.
    EXPECT_EQ(plain->delegate(), nullptr);
}

}  // namespace
}  // namespace nqv
