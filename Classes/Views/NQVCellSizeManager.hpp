#pragma once
// Measures self-sizing cells off screen, once per cell class and item data type. For a registered
// cell class it makes a fresh template cell, adds it to a zero-size, clipping host view inside the
// given view (so it takes part in auto layout but is never seen), lets the screen fill it with the
// item, asks auto layout for the smallest size its content view's constraints allow, removes it,
// and remembers the size under the class name followed by the item's data type. Every later item of
// that class and data type gets the remembered size without measuring; the cache only grows.
// A class never registered measures as zero, and that zero is remembered like any size.
//
// Items are any values whose data type can be read: objects (or pointers to objects) with a
// dataType() that gives a string or an optional string. An item without a data type is measured
// under the class name alone. The manager does not keep the view it was made with; its host view
// stays in that view. Main thread only.

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "Classes/Views/NQVCellData.hpp"
#include "Platform/UIKit/View.hpp"

namespace nqv {

class NQVCellSizeManager {
public:
    explicit NQVCellSizeManager(platform::ui::View& view);
    NQVCellSizeManager(const NQVCellSizeManager&) = delete;
    NQVCellSizeManager& operator=(const NQVCellSizeManager&) = delete;

    // Replaces any registration of the class; cached sizes stay.
    void registerClass(const platform::ui::ViewClass& cellClass, NQVCellData::Configuration configuration);
    template <typename Cell, typename Item>
    void registerClass(std::function<void(Cell&, const Item&)> configure) {
        registerClass(platform::ui::ViewClass::of<Cell>(), [configure = std::move(configure)](platform::ui::View& cell, const std::any& item) {
            auto* typedCell = dynamic_cast<Cell*>(&cell);
            const auto* typedItem = std::any_cast<Item>(&item);
            if (typedCell && typedItem && configure) configure(*typedCell, *typedItem);
        });
    }

    template <typename Item>
    platform::ui::Size sizeForClass(const platform::ui::ViewClass& cellClass, const Item& item) {
        return sizeForClass(cellClass, std::any(item), dataTypeOf(item));
    }
    platform::ui::Size sizeForClass(const platform::ui::ViewClass& cellClass, const std::any& item, const std::string& dataType);

    // The registration of a class by name, if any.
    const NQVCellData* templateForClassName(const std::string& className) const;
    std::optional<platform::ui::Size> cachedSize(const std::string& sizeKey) const;
    std::size_t measurementCount() const { return measurements_; }
    platform::ui::View& dummyView() { return *dummyView_; }

    // The data type of an item, as the cache key reads it ("" when it has none).
    template <typename Item>
    static std::string dataTypeOf(const Item& item) {
        if constexpr (requires { item->dataType(); }) {
            if (!item) return "";
            return textOf(item->dataType());
        } else if constexpr (requires { item.dataType(); }) {
            return textOf(item.dataType());
        } else {
            static_assert(sizeof(Item) == 0, "The item must answer dataType()");
            return "";
        }
    }

private:
    static std::string textOf(const std::string& text) { return text; }
    static std::string textOf(const std::optional<std::string>& text) { return text.value_or(""); }

    std::map<std::string, NQVCellData> templates_;
    std::map<std::string, platform::ui::Size> calculatedSizes_;
    std::shared_ptr<platform::ui::View> dummyView_;
    std::size_t measurements_ = 0;
};

}  // namespace nqv
