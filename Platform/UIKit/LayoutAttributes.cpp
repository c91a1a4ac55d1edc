/*
 * Converts between the stored centre and size and a frame, and gives equality and hashing that
 * subclasses can extend.
 */
#include "Platform/UIKit/LayoutAttributes.hpp"

#include <functional>
#include <typeinfo>

namespace platform::ui {

Rect LayoutAttributes::frame() const {
    return Rect(center_.x - size_.width / 2, center_.y - size_.height / 2, size_.width, size_.height);
}

void LayoutAttributes::setFrame(const Rect& frame) {
    Rect standard = frame.standardized();
    size_ = standard.size;
    center_ = standard.center();
}

void LayoutAttributes::setElement(CollectionElementCategory category, std::string kind) {
    category_ = category;
    kind_ = std::move(kind);
}

// Builds a LayoutAttributes from the base fields only, so a subclass carrying more must override
// this.
std::shared_ptr<LayoutAttributes> LayoutAttributes::copy() const { return std::make_shared<LayoutAttributes>(*this); }

bool LayoutAttributes::isEqual(const LayoutAttributes& other) const {
    if (this == &other) return true;
    // The type check keeps a base object from ever equalling a subclass object, even when their
    // fields match.
    if (typeid(*this) != typeid(other)) return false;
    return center_ == other.center_ && size_ == other.size_ && alpha_ == other.alpha_ && hidden_ == other.hidden_ &&
           zIndex_ == other.zIndex_ && transform_ == other.transform_ && indexPath_ == other.indexPath_ &&
           category_ == other.category_ && kind_ == other.kind_;
}

// Mixes only index path, kind and category, each step multiplied by 31. isEqual compares all
// three, so equal attributes hash alike.
std::size_t LayoutAttributes::hash() const {
    std::size_t value = std::hash<IndexPath>()(indexPath_);
    value = value * 31 + std::hash<std::string>()(kind_);
    value = value * 31 + static_cast<std::size_t>(category_);
    return value;
}

}  // namespace platform::ui
