#pragma once
// The interface of an asset-group presenter: a screen that shows the list of assets of one item
// and is embedded as a child by a hosting screen. Hosts set context, delegate, parent item and item
// in that order (setting the item starts the load), then add the presenter as a child and its view
// as a subview; `groupView` is the scroll view it shows, which the host insets or watches. The
// delegate is held weakly. Main thread only.

#include <memory>
#include <optional>

#include "Classes/ViewControllers/ItemSelectionDelegate.hpp"
#include "Platform/UIKit/Geometry.hpp"

namespace platform::ui {
class ScrollView;
}

namespace nqv {

class ApplicationContext;

class WEVAssetGroupDisplayProtocol {
public:
    virtual ~WEVAssetGroupDisplayProtocol() = default;
    virtual std::shared_ptr<ItemSelectionDelegate> delegate() const = 0;
    virtual void setDelegate(std::weak_ptr<ItemSelectionDelegate> delegate) = 0;
    virtual const std::shared_ptr<ApplicationContext>& context() const = 0;
    virtual void setContext(std::shared_ptr<ApplicationContext> context) = 0;
    virtual const ItemPtr& item() const = 0;
    virtual void setItem(ItemPtr item) = 0;
    virtual const ItemPtr& parentItem() const = 0;
    virtual void setParentItem(ItemPtr parentItem) = 0;
    virtual std::shared_ptr<platform::ui::ScrollView> groupView() = 0;
    // Optional: used by the horizontal presenter.
    virtual std::optional<platform::ui::Size> preferredCellSize() const { return std::nullopt; }
    virtual void setPreferredCellSize(platform::ui::Size) {}
};

}  // namespace nqv
