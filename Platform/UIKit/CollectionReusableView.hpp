#pragma once
// A view a collection view places from layout attributes and recycles: supplementary views
// (section headers and footers) are these, cells derive from them. The collection view sets the
// frame, alpha, hidden flag and transform from the attributes and then calls applyLayoutAttributes,
// where a subclass reads what its layout's own attributes class carries. A recycled view gets
// prepareForReuse before it is handed out again. Main thread only.

#include <string>

#include "Platform/UIKit/LayoutAttributes.hpp"
#include "Platform/UIKit/View.hpp"

namespace platform::ui {

class CollectionReusableView : public View {
public:
    CollectionReusableView() = default;
    explicit CollectionReusableView(const Rect& frame) : View(frame) {}

    std::string className() const override { return "CollectionReusableView"; }

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }

    virtual void prepareForReuse() {}
    virtual void applyLayoutAttributes(const LayoutAttributes&) {}

private:
    std::string reuseIdentifier_;
};

}  // namespace platform::ui
