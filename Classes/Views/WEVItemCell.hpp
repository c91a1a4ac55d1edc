#pragma once
// What every item cell offers the list that shows it: binding to an item (a cell bound without a
// context is only being measured and requests nothing), the scroll direction of its list, and the
// receiver of its taps. The tap delegate is held weakly: the list that owns the cell is usually
// that delegate. Main thread only.

#include <memory>

#include "Classes/DataModels/ItemIdentifier.hpp"
#include "Classes/Views/WEVItemCellTapDelegate.hpp"

namespace nqv {

class ApplicationContext;

class WEVItemCell {
public:
    virtual ~WEVItemCell() = default;

    virtual void setItem(const std::shared_ptr<const ItemIdentifier>& item, const std::shared_ptr<ApplicationContext>& context,
                         const std::shared_ptr<const ItemIdentifier>& parent) = 0;
    // Lists find a cell's item by its index path; cells keep none.
    virtual std::shared_ptr<const ItemIdentifier> item() const { return nullptr; }

    // 0 vertical, 1 horizontal; set by the list before binding.
    long parentScrollDirection() const { return parentScrollDirection_; }
    void setParentScrollDirection(long direction) { parentScrollDirection_ = direction; }
    std::shared_ptr<WEVItemCellTapDelegate> tapDelegate() const { return tapDelegate_.lock(); }
    void setTapDelegate(const std::shared_ptr<WEVItemCellTapDelegate>& delegate) { tapDelegate_ = delegate; }

private:
    long parentScrollDirection_ = 0;
    std::weak_ptr<WEVItemCellTapDelegate> tapDelegate_;
};

}  // namespace nqv
