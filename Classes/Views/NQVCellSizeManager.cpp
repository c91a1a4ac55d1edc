/*
 * Keeps registrations keyed by class name and sizes keyed by class name plus data type. A single
 * clipping host view holds each template cell while it is measured.
 */
#include "Classes/Views/NQVCellSizeManager.hpp"

#include "Platform/UIKit/CollectionViewCell.hpp"
#include "Platform/UIKit/TableViewCell.hpp"

namespace nqv {

using platform::ui::Size;
using platform::ui::View;
using platform::ui::ViewClass;

// The host is added to the given view once, here. The manager keeps a pointer to the host only,
// not to the given view.
NQVCellSizeManager::NQVCellSizeManager(View& view) : dummyView_(std::make_shared<View>(platform::ui::Rect())) {
    dummyView_->setClipsToBounds(true);
    view.addSubview(dummyView_);
}

void NQVCellSizeManager::registerClass(const ViewClass& cellClass, NQVCellData::Configuration configuration) {
    NQVCellData data;
    data.setCellClass(cellClass);
    data.setCellConfiguration(std::move(configuration));
    data.setSize({});
    // The registration's size starts at zero and is overwritten by each later measurement of the
    // class.
    templates_[cellClass.name()] = std::move(data);
}

const NQVCellData* NQVCellSizeManager::templateForClassName(const std::string& className) const {
    auto found = templates_.find(className);
    return found == templates_.end() ? nullptr : &found->second;
}

std::optional<Size> NQVCellSizeManager::cachedSize(const std::string& sizeKey) const {
    auto found = calculatedSizes_.find(sizeKey);
    if (found == calculatedSizes_.end()) return std::nullopt;
    return found->second;
}

Size NQVCellSizeManager::sizeForClass(const ViewClass& cellClass, const std::any& item, const std::string& dataType) {
    // Keys are joined without a separator. Example: class "Cell" with data type "photo" gives
    // "Cellphoto", and an item with no data type gives "Cell".
    std::string key = cellClass.name() + dataType;
    if (auto cached = calculatedSizes_.find(key); cached != calculatedSizes_.end()) return cached->second;

    Size size;
    auto registration = templates_.find(cellClass.name());
    if (registration != templates_.end()) {
        NQVCellData& data = registration->second;
        // If the class makes no cell, the size stays zero, and that zero is still cached below.
        if (auto cell = data.cellClass().make()) {
            ++measurements_;
            cell->setTranslatesAutoresizingMaskIntoConstraints(false);
            View* measured = cell.get();
            // Table and collection cells are measured through their content view, where their
            // constraints live. Other reusable views and plain views are measured as a whole.
            if (auto* tableCell = dynamic_cast<platform::ui::TableViewCell*>(cell.get())) {
                tableCell->prepareForReuse();
                measured = &tableCell->contentView();
            } else if (auto* collectionCell = dynamic_cast<platform::ui::CollectionViewCell*>(cell.get())) {
                collectionCell->prepareForReuse();
                measured = &collectionCell->contentView();
            } else if (auto* reusable = dynamic_cast<platform::ui::CollectionReusableView*>(cell.get())) {
                reusable->prepareForReuse();
            }
            // The cell is added to the host before it is configured, so the configuration and the
            // fitting pass both run with the cell inside a view hierarchy.
            dummyView_->addSubview(cell);
            if (data.cellConfiguration()) data.cellConfiguration()(*cell, item);
            // Asking for the compressed fitting size gives the smallest size the constraints
            // allow.
            size = measured->systemLayoutSizeFittingSize(platform::ui::kLayoutFittingCompressedSize);
            data.setSize(size);
            // The template cell is removed and not kept, so every measurement makes a new one.
            cell->removeFromSuperview();
        }
    }
    calculatedSizes_[key] = size;
    return size;
}

}  // namespace nqv
