/*
 * Builds constraints, turns them on and off, and formats them for logs. A constraint reaches its
 * items through ViewLinks and is active exactly while installedOn_ is set. setActive installs it
 * on the nearest common ancestor of its items, and removal goes back through the view it sits on.
 * Changing the constant or priority of an installed constraint notes a layout mutation and marks
 * that view for layout. The engine's next solve then picks up the change.
 */
#include "Platform/UIKit/LayoutConstraint.hpp"

#include <atomic>
#include <cmath>

#include <fmt/format.h>

#include "Platform/Foundation/SystemLog.hpp"

namespace platform::ui {

namespace {
// Starts at 1; the engine keys installed constraints by these identifiers, so each constraint gets
// its own.
std::atomic<std::uint64_t> nextConstraintIdentifier{1};

// A dead or absent item prints as "nil"; otherwise it prints as class name and identifier, such as
// "View#3".
std::string itemName(const View* view) {
    if (!view) return "nil";
    return view->className() + "#" + std::to_string(view->identifier());
}
}  // namespace

const char* nameOf(LayoutAttribute attribute) {
    switch (attribute) {
    case LayoutAttribute::Left: return "left";
    case LayoutAttribute::Right: return "right";
    case LayoutAttribute::Top: return "top";
    case LayoutAttribute::Bottom: return "bottom";
    case LayoutAttribute::Leading: return "leading";
    case LayoutAttribute::Trailing: return "trailing";
    case LayoutAttribute::Width: return "width";
    case LayoutAttribute::Height: return "height";
    case LayoutAttribute::CenterX: return "centerX";
    case LayoutAttribute::CenterY: return "centerY";
    case LayoutAttribute::LastBaseline: return "lastBaseline";
    case LayoutAttribute::FirstBaseline: return "firstBaseline";
    case LayoutAttribute::NotAnAttribute: break;
    }
    return "notAnAttribute";
}

const char* nameOf(LayoutRelation relation) {
    switch (relation) {
    case LayoutRelation::LessOrEqual: return "<=";
    case LayoutRelation::GreaterOrEqual: return ">=";
    case LayoutRelation::Equal: break;
    }
    return "==";
}

// Walks up from first, itself included, and returns the first view that second descends from. When
// one side is null the other is returned, so a constant constraint is owned by its own item.
View* nearestCommonAncestor(View* first, View* second) {
    if (!first) return second;
    if (!second) return first;
    for (View* candidate = first; candidate; candidate = candidate->superview()) {
        if (second->isDescendantOf(candidate)) return candidate;
    }
    return nullptr;
}

std::shared_ptr<LayoutConstraint> LayoutConstraint::make(View& first, LayoutAttribute firstAttribute,
                                                         LayoutRelation relation, View* second,
                                                         LayoutAttribute secondAttribute, double multiplier,
                                                         double constant) {
    return std::make_shared<LayoutConstraint>(first, firstAttribute, relation, second, secondAttribute, multiplier,
                                              constant);
}

// A second item counts only with a real attribute; otherwise the constraint compares against the
// constant alone. secondAttribute_ reads hasSecondItem_, which works because members initialise in
// declaration order and hasSecondItem_ is declared first.
LayoutConstraint::LayoutConstraint(View& first, LayoutAttribute firstAttribute, LayoutRelation relation, View* second,
                                   LayoutAttribute secondAttribute, double multiplier, double constant)
    : identifier_(nextConstraintIdentifier++),
      first_(first.link()),
      second_(second && secondAttribute != LayoutAttribute::NotAnAttribute ? second->link() : ViewLink()),
      hasSecondItem_(second && secondAttribute != LayoutAttribute::NotAnAttribute),
      firstAttribute_(firstAttribute),
      secondAttribute_(hasSecondItem_ ? secondAttribute : LayoutAttribute::NotAnAttribute),
      relation_(relation),
      multiplier_(multiplier),
      constant_(constant) {}

LayoutConstraint::~LayoutConstraint() = default;

void LayoutConstraint::setConstant(double constant) {
    // An unchanged constant returns early, so repeated sets force no new solve; an inactive
    // constraint only stores the value.
    if (constant == constant_) return;
    constant_ = constant;
    if (installedOn_) {
        noteLayoutMutation(*installedOn_);
        installedOn_->setNeedsLayout();
    }
}

void LayoutConstraint::setPriority(double priority) {
    // Clamping happens before the comparison, so asking for 2000 on a required constraint does
    // nothing.
    priority = std::clamp(priority, 1.0, 1000.0);
    if (priority == priority_) return;
    priority_ = priority;
    if (installedOn_) {
        noteLayoutMutation(*installedOn_);
        installedOn_->setNeedsLayout();
    }
}

// A constant constraint needs only its first item alive.
bool LayoutConstraint::hasLiveItems() const { return first_.get() && (!hasSecondItem_ || second_.get()); }

// shared_from_this needs the constraint owned by a shared_ptr, as make provides. Deactivation
// reaches removeConstraint only while installed, so installedOn_ is set there. With a dead item,
// activation returns silently.
void LayoutConstraint::setActive(bool active) {
    if (active == isActive()) return;
    if (!active) {
        installedOn_->removeConstraint(shared_from_this());
        return;
    }
    if (!hasLiveItems()) return;
    View* owner = nearestCommonAncestor(first_.get(), second_.get());
    if (!owner) {
        logFormat(LogLevel::Warning, "Unable to install constraint {}: its items have no common ancestor", description());
        return;
    }
    owner->addConstraint(shared_from_this());
}

// Each constraint is handled on its own, so one that cannot install does not stop the rest.
void LayoutConstraint::activate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    for (const auto& constraint : constraints) constraint->setActive(true);
}

void LayoutConstraint::deactivate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    for (const auto& constraint : constraints) constraint->setActive(false);
}

std::string LayoutConstraint::description() const {
    std::string text = itemName(first_.get()) + "." + nameOf(firstAttribute_) + " " + nameOf(relation_) + " ";
    if (hasSecondItem_) {
        text += itemName(second_.get()) + "." + nameOf(secondAttribute_);
        if (multiplier_ != 1) text += fmt::format(" * {:g}", multiplier_);
        if (constant_ != 0) text += fmt::format(" {} {:g}", constant_ < 0 ? "-" : "+", std::fabs(constant_));
    } else {
        text += fmt::format("{:g}", constant_);
    }
    if (priority_ < 1000) text += fmt::format(" @{:g}", priority_);
    if (!name_.empty()) text += " (" + name_ + ")";
    return text;
}

}  // namespace platform::ui
