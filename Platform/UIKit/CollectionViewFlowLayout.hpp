#pragma once
// The flow layout: items of a section laid in lines across the scroll direction, each line packed
// to the leading edge with the minimum interitem spacing between items and the minimum line spacing
// between lines, items centred across their line; each section framed by its insets, with an
// optional header before and footer after it. Sizes and spacings come from the layout's properties,
// or per item and section from the collection view's delegate when it is a
// CollectionViewDelegateFlowLayout. Elements in a rectangle are those whose frames intersect it
// (touching its edge is not enough). Lines fill the collection view's size across the scroll
// direction less its content insets on those sides; a change of that length invalidates the layout. The rest offset of a drag is the proposed one. Main thread only.

#include <optional>
#include <vector>

#include "Platform/UIKit/CollectionView.hpp"
#include "Platform/UIKit/CollectionViewLayout.hpp"

namespace platform::ui {

enum class ScrollDirection { Vertical = 0, Horizontal = 1 };

class CollectionViewDelegateFlowLayout : public CollectionViewDelegate {
public:
    virtual std::optional<Size> sizeForItemAtIndexPath(CollectionView&, CollectionViewLayout&, const IndexPath&) {
        return std::nullopt;
    }
    virtual std::optional<EdgeInsets> insetForSectionAtIndex(CollectionView&, CollectionViewLayout&, long /*section*/) {
        return std::nullopt;
    }
    virtual std::optional<double> minimumLineSpacingForSectionAtIndex(CollectionView&, CollectionViewLayout&, long) {
        return std::nullopt;
    }
    virtual std::optional<double> minimumInteritemSpacingForSectionAtIndex(CollectionView&, CollectionViewLayout&, long) {
        return std::nullopt;
    }
    virtual std::optional<Size> referenceSizeForHeaderInSection(CollectionView&, CollectionViewLayout&, long) {
        return std::nullopt;
    }
    virtual std::optional<Size> referenceSizeForFooterInSection(CollectionView&, CollectionViewLayout&, long) {
        return std::nullopt;
    }
};

class CollectionViewFlowLayout : public CollectionViewLayout {
public:
    ScrollDirection scrollDirection() const { return scrollDirection_; }
    void setScrollDirection(ScrollDirection direction);
    Size itemSize() const { return itemSize_; }
    void setItemSize(Size size);
    double minimumLineSpacing() const { return lineSpacing_; }
    void setMinimumLineSpacing(double spacing);
    double minimumInteritemSpacing() const { return interitemSpacing_; }
    void setMinimumInteritemSpacing(double spacing);
    Size headerReferenceSize() const { return headerSize_; }
    void setHeaderReferenceSize(Size size);
    Size footerReferenceSize() const { return footerSize_; }
    void setFooterReferenceSize(Size size);
    EdgeInsets sectionInset() const { return sectionInset_; }
    void setSectionInset(const EdgeInsets& inset);

    void prepareLayout() override;
    Size collectionViewContentSize() override;
    std::vector<std::shared_ptr<LayoutAttributes>> layoutAttributesForElementsInRect(const Rect& rect) override;
    std::shared_ptr<LayoutAttributes> layoutAttributesForItemAtIndexPath(const IndexPath& indexPath) override;
    std::shared_ptr<LayoutAttributes> layoutAttributesForSupplementaryViewOfKind(const std::string& kind,
                                                                                 const IndexPath& indexPath) override;
    bool shouldInvalidateLayoutForBoundsChange(const Rect& newBounds) override;

private:
    // The length across the scroll direction that lines may fill within these bounds.
    double crossLengthFor(const Rect& bounds) const;
    struct SectionFrames {
        std::optional<Rect> header;
        std::optional<Rect> footer;
        std::vector<Rect> items;
    };

    void ensurePrepared();
    std::shared_ptr<LayoutAttributes> attributesForItem(const IndexPath& indexPath, const Rect& frame) const;

    ScrollDirection scrollDirection_ = ScrollDirection::Vertical;
    Size itemSize_{50, 50};
    double lineSpacing_ = 10;
    double interitemSpacing_ = 10;
    Size headerSize_;
    Size footerSize_;
    EdgeInsets sectionInset_;

    std::vector<SectionFrames> sections_;
    Size contentSize_;
    double preparedForCrossLength_ = 0;
};

}  // namespace platform::ui
