#include "Classes/ViewControllers/WEVAssetGroupDisplayFactory.hpp"

#include "Classes/ViewControllers/PlaceholderViewController.hpp"
#include "Classes/ViewControllers/WEVAssetTableViewDelegate.hpp"
#include "Classes/ViewControllers/WEVAssetTableViewWithIndexDelegate.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/ScrollView.hpp"

namespace nqv {

namespace {

// FIXME: the horizontal presenter comes with the menu screens; until then this stand-in, named
// after the presenter it stands for, shows an empty scroll view as its group view.
class PlaceholderAssetGroupDisplay : public PlaceholderViewController, public WEVAssetGroupDisplayProtocol {
public:
    using PlaceholderViewController::PlaceholderViewController;

    std::shared_ptr<ItemSelectionDelegate> delegate() const override { return WEVViewController::delegate(); }
    void setDelegate(std::weak_ptr<ItemSelectionDelegate> delegate) override {
        WEVViewController::setDelegate(std::move(delegate));
    }
    const std::shared_ptr<ApplicationContext>& context() const override { return WEVViewController::context(); }
    void setContext(std::shared_ptr<ApplicationContext> context) override { WEVViewController::setContext(std::move(context)); }
    const ItemPtr& item() const override { return WEVViewController::item(); }
    void setItem(ItemPtr item) override { PlaceholderViewController::setItem(std::move(item)); }
    const ItemPtr& parentItem() const override { return WEVViewController::parentItem(); }
    void setParentItem(ItemPtr parentItem) override { WEVViewController::setParentItem(std::move(parentItem)); }
    std::shared_ptr<platform::ui::ScrollView> groupView() override {
        if (!groupView_) {
            groupView_ = std::make_shared<platform::ui::ScrollView>();
            groupView_->setTranslatesAutoresizingMaskIntoConstraints(false);
            view()->addSubview(groupView_);
            platform::ui::pinEdgesToSuperviewEdges(*groupView_);
        }
        return groupView_;
    }
    std::optional<platform::ui::Size> preferredCellSize() const override { return preferredCellSize_; }
    void setPreferredCellSize(platform::ui::Size size) override { preferredCellSize_ = size; }

private:
    std::shared_ptr<platform::ui::ScrollView> groupView_;
    std::optional<platform::ui::Size> preferredCellSize_;
};

constexpr std::int64_t kScrollDirectionVertical = 0;

}  // namespace

std::shared_ptr<WEVViewController> WEVAssetGroupDisplayFactory::displayDelegateFor(
    const std::shared_ptr<const ViewTypeParameters>& parameters) {
    const bool vertical = !parameters || parameters->scrollDirection() == kScrollDirectionVertical;
    if (!vertical) return std::make_shared<PlaceholderAssetGroupDisplay>("WEVAssetCollectionViewDelegate");
    if (parameters && parameters->showIndex()) return std::make_shared<WEVAssetTableViewWithIndexDelegate>();
    return std::make_shared<WEVAssetTableViewDelegate>();
}

}  // namespace nqv
