/*
 * Both helpers pass straight through to constrainAttribute. The baseline form only fixes the
 * receiver's attribute to LastBaseline, so a multi-line label is placed by its last line.
 */
#include "Classes/Views/UIView+BaselineConstraints.hpp"

#include "Platform/UIKit/AutoLayout.hpp"

namespace nqv {

std::shared_ptr<platform::ui::LayoutConstraint> autoConstrainBaselineToAttribute(platform::ui::View& view,
                                                                                 platform::ui::LayoutAttribute attribute,
                                                                                 platform::ui::View& other, double offset) {
    return platform::ui::constrainAttribute(view, platform::ui::LayoutAttribute::LastBaseline, attribute, other, offset);
}

std::shared_ptr<platform::ui::LayoutConstraint> autoConstrainAttribute(platform::ui::View& view,
                                                                       platform::ui::LayoutAttribute attribute,
                                                                       platform::ui::LayoutAttribute otherAttribute,
                                                                       platform::ui::View& other, double offset) {
    // The tablet series header uses this to put the season caption's top a margin below the
    // title's last baseline.
    return platform::ui::constrainAttribute(view, attribute, otherAttribute, other, offset);
}

}  // namespace nqv
