/*
 * Builds a top or bottom layout guide inside an owner view and pins it there with four constraints
 * installed on the owner. The height constraint is kept so that setLength can later change its
 * constant.
 */
#include "Platform/UIKit/LayoutGuide.hpp"

namespace platform::ui {

LayoutGuide::LayoutGuide(Kind kind) : kind_(kind) {
    setHidden(true);
    setUserInteractionEnabled(false);
    // Turning autoresizing translation off keeps a frame-based placement from competing with the
    // constraints that install adds.
    setTranslatesAutoresizingMaskIntoConstraints(false);
}

std::shared_ptr<LayoutGuide> LayoutGuide::install(View& owner, Kind kind, double length) {
    auto guide = std::make_shared<LayoutGuide>(kind);
    guide->length_ = length;
    owner.addSubview(guide);
    // A top guide shares the owner's top edge, a bottom guide the owner's bottom edge.
    LayoutAttribute edge = kind == Kind::Top ? LayoutAttribute::Top : LayoutAttribute::Bottom;
    owner.addConstraint(LayoutConstraint::make(*guide, edge, LayoutRelation::Equal, &owner, edge));
    owner.addConstraint(LayoutConstraint::make(*guide, LayoutAttribute::Left, LayoutRelation::Equal, &owner,
                                               LayoutAttribute::Left));
    // The width is fixed at zero, so only the guide's height (its length) and position matter.
    owner.addConstraint(LayoutConstraint::make(*guide, LayoutAttribute::Width, LayoutRelation::Equal, nullptr,
                                               LayoutAttribute::NotAnAttribute, 1, 0));
    guide->heightConstraint_ = LayoutConstraint::make(*guide, LayoutAttribute::Height, LayoutRelation::Equal, nullptr,
                                                      LayoutAttribute::NotAnAttribute, 1, length);
    owner.addConstraint(guide->heightConstraint_);
    return guide;
}

void LayoutGuide::setLength(double length) {
    length_ = length;
    // A guide made by the constructor alone has no height constraint, so only the stored length
    // changes.
    if (heightConstraint_) heightConstraint_->setConstant(length);
}

}  // namespace platform::ui
