#pragma once
// Where a collection layout puts one element (a cell or a supplementary view such as a section
// header): frame (kept as centre and size), alpha, hidden, z-index and transform, with the element's
// index path, category and kind. Layouts make them through `makeLayoutAttributes`, so a layout may
// hand out a subclass that carries more (override copy, isEqual and hash with it). Plain objects;
// main thread only like the layouts.

#include <cstddef>
#include <memory>
#include <string>

#include "Platform/UIKit/Geometry.hpp"
#include "Platform/UIKit/IndexPath.hpp"

namespace platform::ui {

enum class CollectionElementCategory { Cell = 0, SupplementaryView = 1, DecorationView = 2 };

inline const std::string kCollectionElementKindSectionHeader = "SectionHeader";
inline const std::string kCollectionElementKindSectionFooter = "SectionFooter";

class LayoutAttributes {
public:
    LayoutAttributes() = default;
    LayoutAttributes(const LayoutAttributes&) = default;
    LayoutAttributes& operator=(const LayoutAttributes&) = default;
    virtual ~LayoutAttributes() = default;

    Rect frame() const;
    void setFrame(const Rect& frame);
    Point center() const { return center_; }
    void setCenter(Point center) { center_ = center; }
    Size size() const { return size_; }
    void setSize(Size size) { size_ = size; }
    double alpha() const { return alpha_; }
    void setAlpha(double alpha) { alpha_ = alpha; }
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    long zIndex() const { return zIndex_; }
    void setZIndex(long index) { zIndex_ = index; }
    AffineTransform transform() const { return transform_; }
    void setTransform(const AffineTransform& transform) { transform_ = transform; }

    const IndexPath& indexPath() const { return indexPath_; }
    void setIndexPath(const IndexPath& indexPath) { indexPath_ = indexPath; }
    CollectionElementCategory representedElementCategory() const { return category_; }
    // Empty for cells.
    const std::string& representedElementKind() const { return kind_; }
    void setElement(CollectionElementCategory category, std::string kind);

    // A copy of the same class; subclasses override.
    virtual std::shared_ptr<LayoutAttributes> copy() const;
    // Equal when of the same class and every field is equal; subclasses may compare otherwise.
    virtual bool isEqual(const LayoutAttributes& other) const;
    virtual std::size_t hash() const;

private:
    Point center_;
    Size size_;
    double alpha_ = 1;
    bool hidden_ = false;
    long zIndex_ = 0;
    AffineTransform transform_;
    IndexPath indexPath_;
    CollectionElementCategory category_ = CollectionElementCategory::Cell;
    std::string kind_;
};

}  // namespace platform::ui
