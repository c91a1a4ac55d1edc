#pragma once
// One registration of the cell size manager: the cell class, the callback that fills a template
// cell of it with an item for measuring, and the last size measured for the class (zero at
// registration). Plain object; main thread only like the manager.

#include <any>
#include <functional>

#include "Platform/UIKit/Geometry.hpp"
#include "Platform/UIKit/ViewClass.hpp"

namespace nqv {

class NQVCellData {
public:
    // Called with the template cell and the item.
    using Configuration = std::function<void(platform::ui::View& cell, const std::any& item)>;

    const platform::ui::ViewClass& cellClass() const { return cellClass_; }
    void setCellClass(platform::ui::ViewClass cellClass) { cellClass_ = std::move(cellClass); }
    const Configuration& cellConfiguration() const { return cellConfiguration_; }
    void setCellConfiguration(Configuration configuration) { cellConfiguration_ = std::move(configuration); }
    platform::ui::Size size() const { return size_; }
    void setSize(platform::ui::Size size) { size_ = size; }

private:
    platform::ui::ViewClass cellClass_;
    Configuration cellConfiguration_;
    platform::ui::Size size_;
};

}  // namespace nqv
