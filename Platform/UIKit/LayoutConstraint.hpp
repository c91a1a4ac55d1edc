#pragma once
// One auto-layout constraint: first.attribute relation second.attribute × multiplier + constant,
// at a priority (1000 required). The constant (and priority) may change at any time; the tree
// is laid out again on its next pass. A constraint is active while installed on a view, normally
// the nearest common ancestor of its items; it refers to its items through ViewLinks, so it
// never keeps a view alive, and a constraint whose item has died does nothing.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/LayoutTypes.hpp"
#include "Platform/UIKit/View.hpp"

namespace platform::ui {

class LayoutConstraint : public std::enable_shared_from_this<LayoutConstraint> {
public:
    // second may be null (with NotAnAttribute) for a constant dimension.
    static std::shared_ptr<LayoutConstraint> make(View& first, LayoutAttribute firstAttribute, LayoutRelation relation,
                                                  View* second, LayoutAttribute secondAttribute,
                                                  double multiplier = 1, double constant = 0);

    LayoutConstraint(View& first, LayoutAttribute firstAttribute, LayoutRelation relation, View* second,
                     LayoutAttribute secondAttribute, double multiplier, double constant);
    ~LayoutConstraint();
    LayoutConstraint(const LayoutConstraint&) = delete;
    LayoutConstraint& operator=(const LayoutConstraint&) = delete;

    std::uint64_t identifier() const { return identifier_; }
    View* firstItem() const { return first_.get(); }
    View* secondItem() const { return second_.get(); }
    LayoutAttribute firstAttribute() const { return firstAttribute_; }
    LayoutAttribute secondAttribute() const { return secondAttribute_; }
    LayoutRelation relation() const { return relation_; }
    double multiplier() const { return multiplier_; }

    double constant() const { return constant_; }
    void setConstant(double constant);
    double priority() const { return priority_; }
    void setPriority(double priority);
    const std::string& identifierName() const { return name_; }
    void setIdentifierName(std::string name) { name_ = std::move(name); }

    // Installs on the nearest common ancestor of the items (true), or removes from the view it
    // is installed on (false). Items without a common ancestor: logged, left inactive.
    bool isActive() const { return installedOn_ != nullptr; }
    void setActive(bool active);
    View* installedOn() const { return installedOn_; }
    static void activate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
    static void deactivate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);

    // True when both items (or the one item) are still alive.
    bool hasLiveItems() const;
    // "<first>.top == <second>.bottom + 8 @750".
    std::string description() const;

private:
    friend class View;

    std::uint64_t identifier_;
    ViewLink first_;
    ViewLink second_;
    bool hasSecondItem_;
    LayoutAttribute firstAttribute_;
    LayoutAttribute secondAttribute_;
    LayoutRelation relation_;
    double multiplier_;
    double constant_;
    double priority_ = LayoutPriority::kRequired;
    std::string name_;
    View* installedOn_ = nullptr;
};

// The nearest view that is an ancestor of (or is) both views; null when they are in different trees.
View* nearestCommonAncestor(View* first, View* second);

}  // namespace platform::ui
