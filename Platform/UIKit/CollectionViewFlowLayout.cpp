/*
 * Each property setter only stores the value and invalidates, so the frames are rebuilt on the
 * next query or layout pass, even when the value is unchanged. prepareLayout walks every section
 * once, building header, item and footer frames in scroll-direction coordinates and caching them
 * in sections_ together with contentSize_ and the cross length used. Every query first calls
 * ensurePrepared and then reads only that cache; shouldInvalidateLayoutForBoundsChange compares a
 * new cross length with the cached one.
 */
#include "Platform/UIKit/CollectionViewFlowLayout.hpp"

#include <algorithm>

namespace platform::ui {

void CollectionViewFlowLayout::setScrollDirection(ScrollDirection direction) {
    scrollDirection_ = direction;
    invalidateLayout();
}

void CollectionViewFlowLayout::setItemSize(Size size) {
    itemSize_ = size;
    invalidateLayout();
}

void CollectionViewFlowLayout::setMinimumLineSpacing(double spacing) {
    lineSpacing_ = spacing;
    invalidateLayout();
}

void CollectionViewFlowLayout::setMinimumInteritemSpacing(double spacing) {
    interitemSpacing_ = spacing;
    invalidateLayout();
}

void CollectionViewFlowLayout::setHeaderReferenceSize(Size size) {
    headerSize_ = size;
    invalidateLayout();
}

void CollectionViewFlowLayout::setFooterReferenceSize(Size size) {
    footerSize_ = size;
    invalidateLayout();
}

void CollectionViewFlowLayout::setSectionInset(const EdgeInsets& inset) {
    sectionInset_ = inset;
    invalidateLayout();
}

void CollectionViewFlowLayout::prepareLayout() {
    // Clearing first means a layout without a collection view answers every query with nothing and
    // a zero content size.
    sections_.clear();
    CollectionView* view = collectionView();
    if (!view) {
        contentSize_ = {};
        return;
    }
    // Each per-section or per-item delegate answer falls back to the layout's property when it
    // returns nullopt.
    auto flowDelegate = std::dynamic_pointer_cast<CollectionViewDelegateFlowLayout>(view->delegate());
    bool vertical = scrollDirection_ == ScrollDirection::Vertical;
    // Work in (along, across) coordinates: "along" is the scroll direction. Lines fill the
    // collection view's extent across it less the content insets on those sides.
    double crossLength = crossLengthFor(view->bounds());
    // Kept so shouldInvalidateLayoutForBoundsChange can compare a new bounds against the length
    // these frames were built for.
    preparedForCrossLength_ = crossLength;
    // Maps back to x and y: vertical, along 10, across 5, lengths 50 and 20 give Rect(5, 10, 20,
    // 50).
    auto toRect = [vertical](double along, double across, double alongLength, double acrossLength) {
        return vertical ? Rect(across, along, acrossLength, alongLength) : Rect(along, across, alongLength, acrossLength);
    };

    double along = 0;
    long sectionCount = view->numberOfSections();
    // A negative section count gives no sections, and the loop below does not run.
    sections_.resize(static_cast<std::size_t>(std::max(0L, sectionCount)));
    for (long section = 0; section < sectionCount; ++section) {
        SectionFrames& frames = sections_[static_cast<std::size_t>(section)];
        EdgeInsets inset = sectionInset_;
        double lineSpacing = lineSpacing_;
        double interitemSpacing = interitemSpacing_;
        Size header = headerSize_;
        Size footer = footerSize_;
        if (flowDelegate) {
            inset = flowDelegate->insetForSectionAtIndex(*view, *this, section).value_or(inset);
            lineSpacing = flowDelegate->minimumLineSpacingForSectionAtIndex(*view, *this, section).value_or(lineSpacing);
            interitemSpacing =
                flowDelegate->minimumInteritemSpacingForSectionAtIndex(*view, *this, section).value_or(interitemSpacing);
            header = flowDelegate->referenceSizeForHeaderInSection(*view, *this, section).value_or(header);
            footer = flowDelegate->referenceSizeForFooterInSection(*view, *this, section).value_or(footer);
        }
        double headerLength = vertical ? header.height : header.width;
        // A zero or negative reference length gives no header frame, so no header attributes are
        // returned.
        if (headerLength > 0) {
            // Headers and footers span the whole cross length from 0, ignoring the section's side
            // insets.
            frames.header = toRect(along, 0, headerLength, crossLength);
            along += headerLength;
        }
        double insetBefore = vertical ? inset.top : inset.left;
        double insetAfter = vertical ? inset.bottom : inset.right;
        double crossStart = vertical ? inset.left : inset.top;
        // For a cross length of 320 with left and right insets of 10, items may occupy 10 to 310.
        double crossEnd = crossLength - (vertical ? inset.right : inset.bottom);
        along += insetBefore;

        long items = view->numberOfItemsInSection(section);
        frames.items.resize(static_cast<std::size_t>(std::max(0L, items)));
        double lineStart = along;
        double lineThickness = 0;
        double cross = crossStart;
        std::vector<std::size_t> line;
        auto closeLine = [&] {
            // Items are centred across the line's thickness.
            for (std::size_t index : line) {
                Rect& frame = frames.items[index];
                double itemThickness = vertical ? frame.height() : frame.width();
                double offset = (lineThickness - itemThickness) / 2;
                frame = vertical ? frame.offsetBy(0, offset) : frame.offsetBy(offset, 0);
            }
            line.clear();
        };
        for (long item = 0; item < items; ++item) {
            Size size = itemSize_;
            if (flowDelegate) size = flowDelegate->sizeForItemAtIndexPath(*view, *this, {section, item}).value_or(size);
            double itemCross = vertical ? size.width : size.height;
            double itemAlong = vertical ? size.height : size.width;
            // Wrapping never happens on an empty line, so an item wider than the space gets a line
            // to itself and overhangs crossEnd; the 1e-9 absorbs rounding. With items 50 wide,
            // spacing 10 and space 10 to 310, items land at 10, 70, 130, 190, 250; the next would
            // reach 360 > 310 and wraps, five per line.
            if (!line.empty() && cross + itemCross > crossEnd + 1e-9) {
                closeLine();
                // The next line starts past the thickest item of this one plus the line spacing.
                lineStart += lineThickness + lineSpacing;
                lineThickness = 0;
                cross = crossStart;
            }
            frames.items[static_cast<std::size_t>(item)] = toRect(lineStart, cross, itemAlong, itemCross);
            line.push_back(static_cast<std::size_t>(item));
            lineThickness = std::max(lineThickness, itemAlong);
            // Spacing follows every item, but the wrap test checks only the next item's own
            // extent, so trailing spacing never forces a wrap.
            cross += itemCross + interitemSpacing;
        }
        closeLine();
        // An empty section still contributes its insets: top 5 and bottom 5 add 10 to the content
        // length.
        along = (items > 0 ? lineStart + lineThickness : lineStart) + insetAfter;
        double footerLength = vertical ? footer.height : footer.width;
        if (footerLength > 0) {
            frames.footer = toRect(along, 0, footerLength, crossLength);
            along += footerLength;
        }
    }
    // Across the scroll direction the content is exactly the cross length, which excludes the
    // content insets.
    contentSize_ = vertical ? Size{crossLength, along} : Size{along, crossLength};
}

void CollectionViewFlowLayout::ensurePrepared() {
    // prepareIfNeeded marks the layout prepared before prepareLayout runs, so lookups made during
    // preparation do not recurse.
    prepareIfNeeded();
}

Size CollectionViewFlowLayout::collectionViewContentSize() {
    ensurePrepared();
    return contentSize_;
}

std::shared_ptr<LayoutAttributes> CollectionViewFlowLayout::attributesForItem(const IndexPath& indexPath,
                                                                              const Rect& frame) const {
    // Going through makeAttributesForCell gives the attributes class a subclass chooses via
    // makeLayoutAttributes.
    auto attributes = makeAttributesForCell(indexPath);
    attributes->setFrame(frame);
    return attributes;
}

std::vector<std::shared_ptr<LayoutAttributes>> CollectionViewFlowLayout::layoutAttributesForElementsInRect(const Rect& rect) {
    ensurePrepared();
    std::vector<std::shared_ptr<LayoutAttributes>> result;
    // Every frame of every section is tested, so each query costs time proportional to the total
    // item count; results come per section as header, items in order, then footer.
    for (std::size_t section = 0; section < sections_.size(); ++section) {
        const SectionFrames& frames = sections_[section];
        auto sectionIndex = static_cast<long>(section);
        if (frames.header && frames.header->intersects(rect)) {
            // Supplementary elements are keyed by section with item 0, which is also how the kind
            // lookup below builds them.
            auto attributes = makeAttributesForSupplementaryView(kCollectionElementKindSectionHeader, {sectionIndex, 0});
            attributes->setFrame(*frames.header);
            result.push_back(attributes);
        }
        for (std::size_t item = 0; item < frames.items.size(); ++item) {
            if (frames.items[item].intersects(rect)) {
                result.push_back(attributesForItem({sectionIndex, static_cast<long>(item)}, frames.items[item]));
            }
        }
        if (frames.footer && frames.footer->intersects(rect)) {
            auto attributes = makeAttributesForSupplementaryView(kCollectionElementKindSectionFooter, {sectionIndex, 0});
            attributes->setFrame(*frames.footer);
            result.push_back(attributes);
        }
    }
    return result;
}

std::shared_ptr<LayoutAttributes> CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(const IndexPath& indexPath) {
    ensurePrepared();
    // Out-of-range sections or items yield nullptr rather than touching the cache.
    if (indexPath.section < 0 || indexPath.section >= static_cast<long>(sections_.size())) return nullptr;
    const auto& items = sections_[static_cast<std::size_t>(indexPath.section)].items;
    if (indexPath.item < 0 || indexPath.item >= static_cast<long>(items.size())) return nullptr;
    return attributesForItem(indexPath, items[static_cast<std::size_t>(indexPath.item)]);
}

std::shared_ptr<LayoutAttributes> CollectionViewFlowLayout::layoutAttributesForSupplementaryViewOfKind(
    const std::string& kind, const IndexPath& indexPath) {
    ensurePrepared();
    if (indexPath.section < 0 || indexPath.section >= static_cast<long>(sections_.size())) return nullptr;
    const SectionFrames& frames = sections_[static_cast<std::size_t>(indexPath.section)];
    // Any kind other than header or footer gives an empty frame and so nullptr.
    const std::optional<Rect>& frame = kind == kCollectionElementKindSectionHeader   ? frames.header
                                       : kind == kCollectionElementKindSectionFooter ? frames.footer
                                                                                     : std::optional<Rect>();
    if (!frame) return nullptr;
    auto attributes = makeAttributesForSupplementaryView(kind, {indexPath.section, 0});
    attributes->setFrame(*frame);
    return attributes;
}

double CollectionViewFlowLayout::crossLengthFor(const Rect& bounds) const {
    CollectionView* view = collectionView();
    // Without a collection view no insets are subtracted.
    EdgeInsets insets = view ? view->contentInset() : EdgeInsets{};
    double length = scrollDirection_ == ScrollDirection::Vertical ? bounds.width() - insets.left - insets.right
                                                                  : bounds.height() - insets.top - insets.bottom;
    // A width of 320 with side insets of 10 each gives 300; insets larger than the bounds give 0,
    // not a negative length.
    return std::max(0.0, length);
}

bool CollectionViewFlowLayout::shouldInvalidateLayoutForBoundsChange(const Rect& newBounds) {
    // Only a change across the scroll direction counts: a vertical layout whose height alone
    // changes keeps its frames, while a new width or a new side content inset re-prepares. The
    // comparison is exact.
    return crossLengthFor(newBounds) != preparedForCrossLength_;
}

}  // namespace platform::ui
