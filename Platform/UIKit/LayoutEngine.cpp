#include "Platform/UIKit/LayoutEngine.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <tuple>

#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/UIKit/LayoutConstraint.hpp"
#include "Platform/UIKit/View.hpp"

namespace platform::ui {

namespace {

enum Group { kRootGroup = 0, kFrameGroup = 1, kInstalledGroup = 2, kIntrinsicGroup = 3, kFittingGroup = 4 };
enum Kind { kLeft = 0, kTop, kWidth, kHeight, kHugWidth, kResistWidth, kHugHeight, kResistHeight };

double cleaned(double value) {
    double rounded = std::round(value * 1e6) / 1e6;
    return rounded == 0 ? 0 : rounded;
}

// A view's position relative to `ancestor`: the sum of the offsets from its superview of the
// view and of every view between it and the ancestor. Keeping variables relative to the
// superview keeps a subtree's rows independent of where its ancestors are, which keeps the
// tableau sparse.
SolverExpression offsetTo(View& view, const View* ancestor, bool horizontal) {
    SolverExpression sum(0.0);
    sum.terms.reserve(4);
    for (View* current = &view; current && current != ancestor; current = current->superview()) {
        auto& v = current->layoutVariables();
        sum.terms.push_back({horizontal ? v.left : v.top, 1.0});
    }
    return sum;
}

SolverExpression expressionFor(View& view, LayoutAttribute attribute, const View* ancestor) {
    auto& v = view.layoutVariables();
    auto left = [&] { return offsetTo(view, ancestor, true); };
    auto top = [&] { return offsetTo(view, ancestor, false); };
    switch (attribute) {
    case LayoutAttribute::Left:
    case LayoutAttribute::Leading: return left();
    case LayoutAttribute::Right:
    case LayoutAttribute::Trailing: return left() + v.width;
    case LayoutAttribute::Top: return top();
    case LayoutAttribute::Bottom: return top() + v.height;
    case LayoutAttribute::Width: return v.width;
    case LayoutAttribute::Height: return v.height;
    case LayoutAttribute::CenterX: return left() + SolverExpression(v.width) * 0.5;
    case LayoutAttribute::CenterY: return top() + SolverExpression(v.height) * 0.5;
    case LayoutAttribute::FirstBaseline: return top() + view.firstBaselineOffsetFromTop();
    case LayoutAttribute::LastBaseline: return top() + v.height - view.lastBaselineOffsetFromBottom();
    case LayoutAttribute::NotAnAttribute: break;
    }
    return SolverExpression(0.0);
}

SolverRelation solverRelation(LayoutRelation relation) {
    switch (relation) {
    case LayoutRelation::LessOrEqual: return SolverRelation::LessOrEqual;
    case LayoutRelation::GreaterOrEqual: return SolverRelation::GreaterOrEqual;
    case LayoutRelation::Equal: break;
    }
    return SolverRelation::Equal;
}

bool sameTerms(const SolverExpression& left, const SolverExpression& right) {
    if (left.terms.size() != right.terms.size()) return false;
    for (std::size_t index = 0; index < left.terms.size(); ++index) {
        if (!(left.terms[index].variable == right.terms[index].variable) ||
            left.terms[index].coefficient != right.terms[index].coefficient) {
            return false;
        }
    }
    return true;
}

// Whether the installed constraint differs from what is wanted in its constant alone (or not at
// all), so that it can stay in the solver.
bool sameShape(const SolverConstraint& installed, const SolverExpression& expression, SolverRelation relation,
               double strengthValue) {
    return installed.relation() == relation && installed.strength() == std::min(strengthValue, strength::kRequired) &&
           sameTerms(installed.expression(), expression);
}

// A new desire for `key`, appended.
template <typename List>
auto& desire(List& desired, const typename List::value_type::first_type& key) {
    return desired.emplace_back(key, typename List::value_type::second_type{}).second;
}

// Puts the list in key order, each key once: a constraint that reads two changed views is asked
// for twice, alike, and the later one stands, as a map's assignment would leave it.
template <typename List>
void sortByKey(List& desired) {
    // The keys are sorted with their places (which keep equal keys in the order asked), and the
    // items, large to move, then move once.
    using Key = typename List::value_type::first_type;
    std::vector<std::pair<Key, std::uint32_t>> order;
    order.reserve(desired.size());
    for (std::size_t index = 0; index < desired.size(); ++index) {
        order.emplace_back(desired[index].first, static_cast<std::uint32_t>(index));
    }
    std::sort(order.begin(), order.end());
    List sorted;
    sorted.reserve(order.size());
    for (std::size_t index = 0; index < order.size(); ++index) {
        if (index + 1 < order.size() && order[index + 1].first == order[index].first) continue;
        sorted.push_back(std::move(desired[order[index].second]));
    }
    desired = std::move(sorted);
}

// The first item of a key-ordered list whose key is not below `key`.
template <typename Iterator, typename Key>
Iterator lowerBoundByKey(Iterator first, Iterator last, const Key& key) {
    return std::lower_bound(first, last, key, [](const auto& item, const Key& wanted) { return item.first < wanted; });
}

}  // namespace

std::string LayoutEngine::Desired::description() const {
    if (auto constraint = source.lock()) return constraint->description();
    return "view #" + std::to_string(viewIdentifier) + " " + what;
}

bool LayoutEngine::Key::operator<(const Key& other) const {
    return std::tie(group, owner, kind) < std::tie(other.group, other.owner, other.kind);
}

LayoutEngine::LayoutEngine(View& root, Mode mode) : root_(root), mode_(mode) {}
LayoutEngine::~LayoutEngine() = default;

double LayoutEngine::strengthForPriority(double priority) {
    if (priority >= 1000) return strength::kRequired;
    // Priorities 1..999 spread over six decades, so that a constraint of a higher priority
    // outweighs many of a much lower one (750 against 250 is a factor of 1000).
    double clamped = std::clamp(priority, 1.0, 999.0);
    return std::pow(10.0, clamped * 6.0 / 1000.0);
}

void LayoutEngine::setFittingTarget(Size target, double horizontalPriority, double verticalPriority) {
    fittingTarget_ = target;
    fittingPriority_[0] = horizontalPriority;
    fittingPriority_[1] = verticalPriority;
    hasSolved_ = false;
}

void LayoutEngine::ensureSolved() {
    if (!hasSolved_ || solvedAt_ != layoutMutationCount()) solve();
}

LayoutEngine::EntryList::iterator LayoutEngine::findEntry(const Key& key) {
    auto position = lowerBoundByKey(entries_.begin(), entries_.end(), key);
    return position != entries_.end() && position->first == key ? position : entries_.end();
}

void LayoutEngine::addIntrinsic(DesiredList& desired, View& view, Size intrinsic) {
    auto& v = view.layoutVariables();
    auto add = [&](int kind, const SolverVariable& variable, double value, SolverRelation relation, double priority) {
        Desired& entry = desire(desired, Key{kIntrinsicGroup, view.identifier(), kind});
        entry.expression = (SolverExpression(variable) - value).reduce();
        entry.relation = relation;
        entry.strength = strengthForPriority(priority);
        entry.what = "intrinsic size";
        entry.viewIdentifier = view.identifier();
    };
    if (intrinsic.width != kNoIntrinsicMetric) {
        add(kHugWidth, v.width, intrinsic.width, SolverRelation::LessOrEqual,
            view.contentHuggingPriority(LayoutAxis::Horizontal));
        add(kResistWidth, v.width, intrinsic.width, SolverRelation::GreaterOrEqual,
            view.contentCompressionResistancePriority(LayoutAxis::Horizontal));
    }
    if (intrinsic.height != kNoIntrinsicMetric) {
        add(kHugHeight, v.height, intrinsic.height, SolverRelation::LessOrEqual,
            view.contentHuggingPriority(LayoutAxis::Vertical));
        add(kResistHeight, v.height, intrinsic.height, SolverRelation::GreaterOrEqual,
            view.contentCompressionResistancePriority(LayoutAxis::Vertical));
    }
    intrinsicUsed_[view.identifier()] = intrinsic;
}

void LayoutEngine::gather(DesiredList& desired) {
    // Every view of the (sub)tree, in pre-order.
    std::vector<View*> order;
    std::vector<View*> stack{&root_};
    while (!stack.empty()) {
        View* view = stack.back();
        stack.pop_back();
        order.push_back(view);
        const auto& children = view->subviews();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(it->get());
    }
    // Sized once: growing a set rehashes every view again.
    std::unordered_set<const View*> inTree(order.begin(), order.end(), order.size());
    std::unordered_set<const View*> marked(order.size());
    std::vector<std::shared_ptr<LayoutConstraint>> installed;
    for (View* view : order) {
        if (!view->translatesAutoresizingMaskIntoConstraints()) marked.insert(view);
        for (const auto& constraint : view->constraints()) {
            View* first = constraint->firstItem();
            View* second = constraint->secondItem();
            if (!constraint->hasLiveItems() || !inTree.count(first) || (second && !inTree.count(second))) continue;
            installed.push_back(constraint);
            marked.insert(first);
            if (second) marked.insert(second);
        }
    }
    participants_.clear();
    participants_.reserve(order.size());
    participantViews_.clear();
    widthDependent_.clear();
    references_.clear();
    if (marked.empty()) return;
    for (const View* view : std::vector<const View*>(marked.begin(), marked.end())) {
        for (const View* ancestor = view->superview(); ancestor && inTree.count(ancestor); ancestor = ancestor->superview()) {
            if (!marked.insert(ancestor).second) break;
        }
    }
    marked.insert(&root_);

    for (View* view : order) {
        if (!marked.count(view)) continue;
        participants_.insert(view->identifier());
        participantViews_.push_back(view);
        desireView(desired, *view);
    }
    for (const auto& constraint : installed) {
        desireConstraint(desired, constraint);
        // The constraint's expression reads its items' baselines and the views between them
        // and their common ancestor; a change to an item brings it up to date.
        references_[constraint->firstItem()->identifier()].push_back(constraint);
        if (View* second = constraint->secondItem()) {
            if (second != constraint->firstItem()) references_[second->identifier()].push_back(constraint);
        }
    }
}

void LayoutEngine::gatherChanges(DesiredList& desired, std::uint64_t since) {
    for (View* view : participantViews_) {
        if (view->layoutStamp_ <= since) continue;
        widthDependent_.erase(std::remove(widthDependent_.begin(), widthDependent_.end(), view), widthDependent_.end());
        std::size_t ownFirst = desired.size();
        desireView(desired, *view);
        auto asksFor = [&](const Key& key) {
            return std::any_of(desired.begin() + static_cast<std::ptrdiff_t>(ownFirst), desired.end(),
                               [&](const auto& item) { return item.first == key; });
        };
        // The entries of its own that the view no longer asks for go.
        for (int group : {kRootGroup, kFrameGroup, kIntrinsicGroup, kFittingGroup}) {
            auto it = lowerBoundByKey(entries_.begin(), entries_.end(), Key{group, view->identifier(), 0});
            while (it != entries_.end() && it->first.group == group && it->first.owner == view->identifier()) {
                if (asksFor(it->first)) {
                    ++it;
                    continue;
                }
                if (it->second.isInstalled) solver_.removeConstraint(it->second.constraint);
                it = entries_.erase(it);
            }
        }
        for (const auto& constraint : view->constraints()) {
            if (findEntry(Key{kInstalledGroup, constraint->identifier(), 0}) != entries_.end()) {
                desireConstraint(desired, constraint);
            }
        }
        auto referring = references_.find(view->identifier());
        if (referring == references_.end()) continue;
        for (const auto& constraint : referring->second) desireConstraint(desired, constraint);
    }
}

void LayoutEngine::desireView(DesiredList& desired, View& view) {
    auto& v = view.layoutVariables();
    std::uint64_t owner = view.identifier();
    auto required = [&](int group, int kind, SolverExpression expression, const char* what) {
        Desired& entry = desire(desired, Key{group, owner, kind});
        entry.expression = std::move(expression).reduce();
        entry.what = what;
        entry.viewIdentifier = owner;
    };
    Rect bounds = view.bounds();
    if (&view == &root_) {
        required(kRootGroup, kLeft, SolverExpression(v.left), "root left");
        required(kRootGroup, kTop, SolverExpression(v.top), "root top");
        if (mode_ == Mode::Tree && view.translatesAutoresizingMaskIntoConstraints()) {
            // Only the constants of these two change when the root is resized, which the solver
            // takes in place.
            required(kRootGroup, kWidth, SolverExpression(v.width) - bounds.size.width, "root width");
            required(kRootGroup, kHeight, SolverExpression(v.height) - bounds.size.height, "root height");
        }
        if (mode_ == Mode::Fitting) {
            Desired& width = desire(desired, Key{kFittingGroup, owner, kWidth});
            width.expression = (SolverExpression(v.width) - fittingTarget_.width).reduce();
            width.strength = strengthForPriority(fittingPriority_[0]);
            width.what = "fitting width";
            Desired& height = desire(desired, Key{kFittingGroup, owner, kHeight});
            height.expression = (SolverExpression(v.height) - fittingTarget_.height).reduce();
            height.strength = strengthForPriority(fittingPriority_[1]);
            height.what = "fitting height";
        }
    } else if (view.translatesAutoresizingMaskIntoConstraints()) {
        Point center = view.center();
        required(kFrameGroup, kLeft, SolverExpression(v.left) - (center.x - bounds.size.width / 2), "frame left");
        required(kFrameGroup, kTop, SolverExpression(v.top) - (center.y - bounds.size.height / 2), "frame top");
        required(kFrameGroup, kWidth, SolverExpression(v.width) - bounds.size.width, "frame width");
        required(kFrameGroup, kHeight, SolverExpression(v.height) - bounds.size.height, "frame height");
    }
    bool sizedByContent = !view.translatesAutoresizingMaskIntoConstraints() || (&view == &root_ && mode_ == Mode::Fitting);
    if (!sizedByContent) return;
    if (view.hasWidthDependentIntrinsicHeight()) {
        widthDependent_.push_back(&view);
        double hint = std::nan("");
        auto solved = solvedFrames_.find(owner);
        if (solved != solvedFrames_.end()) {
            hint = solved->second.size.width;
        } else if (bounds.size.width > 0) {
            hint = bounds.size.width;
        }
        addIntrinsic(desired, view, view.intrinsicContentSizeForWidth(hint));
    } else {
        addIntrinsic(desired, view, view.intrinsicContentSize());
    }
}

void LayoutEngine::desireConstraint(DesiredList& desired, const std::shared_ptr<LayoutConstraint>& constraint) {
    View* first = constraint->firstItem();
    View* second = constraint->secondItem();
    const View* ancestor = second ? nearestCommonAncestor(first, second) : &root_;
    SolverExpression left = expressionFor(*first, constraint->firstAttribute(), ancestor);
    SolverExpression right(constraint->constant());
    if (second && constraint->secondAttribute() != LayoutAttribute::NotAnAttribute) {
        right = expressionFor(*second, constraint->secondAttribute(), ancestor) * constraint->multiplier() +
                constraint->constant();
    }
    Desired& entry = desire(desired, Key{kInstalledGroup, constraint->identifier(), 0});
    entry.expression = (std::move(left) - right).reduce();
    entry.relation = solverRelation(constraint->relation());
    entry.strength = strengthForPriority(constraint->priority());
    entry.source = constraint;
}

void LayoutEngine::apply(DesiredList& desired, Scope scope) {
    // Take out what is gone or changed first, so that a changed constraint does not meet its
    // own earlier version; then move the constants that changed (a resized root, a moved frame)
    // in place, which costs no rebuild; then add what is new. A pass over changes looks only at
    // the entries it was given. Each step goes in key order.
    sortByKey(desired);
    std::vector<std::pair<Entry*, double>> moved;
    // Whether the entry can stay (noting a new constant); false when it must go.
    auto keeps = [&](Entry& entry, const Desired& wanted) {
        if (!sameShape(entry.constraint, wanted.expression, wanted.relation, wanted.strength)) return false;
        double constant = wanted.expression.constant;
        if (entry.constraint.expression().constant == constant) return true;
        if (!entry.isInstalled) return false;
        moved.emplace_back(&entry, constant);
        return true;
    };
    auto takeOut = [&](Entry& entry) {
        if (entry.isInstalled) solver_.removeConstraint(entry.constraint);
    };
    // The wanted keys that have no entry (any more), and the entries of changes that went.
    std::size_t missing = 0;
    std::vector<std::size_t> gone;
    if (scope == Scope::Whole) {
        // Both lists are in key order: one walk pairs them. Kept entries close up in place, so
        // that the ones noted as moved are not moved again.
        auto wanted = desired.begin();
        std::size_t kept = 0;
        for (std::size_t index = 0; index < entries_.size(); ++index) {
            if (kept != index) entries_[kept] = std::move(entries_[index]);
            auto& [key, entry] = entries_[kept];
            for (; wanted != desired.end() && wanted->first < key; ++wanted) ++missing;
            bool isWanted = wanted != desired.end() && wanted->first == key;
            if (isWanted && keeps(entry, wanted->second)) {
                ++kept;
            } else {
                takeOut(entry);
                if (isWanted) ++missing;
            }
            if (isWanted) ++wanted;
        }
        missing += static_cast<std::size_t>(desired.end() - wanted);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());
    } else {
        for (auto& [key, wanted] : desired) {
            auto it = findEntry(key);
            if (it != entries_.end() && keeps(it->second, wanted)) continue;
            ++missing;
            if (it == entries_.end()) continue;
            takeOut(it->second);
            gone.push_back(static_cast<std::size_t>(it - entries_.begin()));
        }
    }
    for (auto& [entry, constant] : moved) {
        entry->isInstalled = solver_.setConstant(entry->constraint, constant);
        if (!entry->isInstalled) report(*entry);
    }
    // Positions ascend with the keys; erasing from the last keeps the others in place.
    for (auto position = gone.rbegin(); position != gone.rend(); ++position) {
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(*position));
    }
    if (missing > 0) {
        // New entries join in key order. The expression moves into the solver's constraint; the
        // origin keeps the rest for the log.
        EntryList merged;
        merged.reserve(entries_.size() + missing);
        auto current = entries_.begin();
        for (auto& [key, wanted] : desired) {
            for (; current != entries_.end() && current->first < key; ++current) merged.push_back(std::move(*current));
            if (current != entries_.end() && current->first == key) {
                merged.push_back(std::move(*current++));
                continue;
            }
            Entry& entry = merged.emplace_back(key, Entry{}).second;
            entry.constraint = SolverConstraint::fromReduced(std::move(wanted.expression), wanted.relation, wanted.strength);
            entry.origin = std::move(wanted);
        }
        std::move(current, entries_.end(), std::back_inserter(merged));
        entries_ = std::move(merged);
    }
    auto current = entries_.begin();
    for (const auto& item : desired) {
        current = lowerBoundByKey(current, entries_.end(), item.first);
        Entry& entry = current->second;
        if (entry.isInstalled) continue;
        entry.isInstalled = solver_.addConstraint(entry.constraint);
        if (!entry.isInstalled) report(entry);
    }
}

void LayoutEngine::report(Entry& entry) {
    if (entry.wasReported) return;
    entry.wasReported = true;
    logFormat(LogLevel::Warning, "Unable to simultaneously satisfy constraints; dropping the required constraint {}",
              entry.origin.description());
}

bool LayoutEngine::refreshWidthDependentSizes() {
    bool changed = false;
    DesiredList updates;
    for (View* view : widthDependent_) {
        Size size = view->intrinsicContentSizeForWidth(view->layoutVariables().width.value());
        auto used = intrinsicUsed_.find(view->identifier());
        if (used != intrinsicUsed_.end() && used->second == size) continue;
        addIntrinsic(updates, *view, size);
        changed = true;
    }
    if (!changed) return false;
    sortByKey(updates);
    // A new intrinsic size changes constants only; a new priority takes the constraint out.
    std::vector<std::pair<Key, Desired>*> added;
    for (auto& update : updates) {
        auto& [key, wanted] = update;
        auto found = findEntry(key);
        if (found != entries_.end()) {
            Entry& entry = found->second;
            if (entry.isInstalled && sameShape(entry.constraint, wanted.expression, wanted.relation, wanted.strength)) {
                entry.isInstalled = solver_.setConstant(entry.constraint, wanted.expression.constant);
                if (!entry.isInstalled) report(entry);
                continue;
            }
            if (entry.isInstalled) solver_.removeConstraint(entry.constraint);
            entries_.erase(found);
        }
        added.push_back(&update);
    }
    for (auto* update : added) {
        auto& [key, wanted] = *update;
        Entry entry;
        entry.constraint = SolverConstraint::fromReduced(std::move(wanted.expression), wanted.relation, wanted.strength);
        entry.origin = std::move(wanted);
        entry.isInstalled = solver_.addConstraint(entry.constraint);
        entries_.emplace(lowerBoundByKey(entries_.begin(), entries_.end(), key), key, std::move(entry));
    }
    return true;
}

void LayoutEngine::solve() {
    // A change to the tree's shape (views or constraints added or removed, a view turned over
    // to auto layout) gathers everything again; otherwise only the views changed since the last
    // solve are looked at.
    bool whole = !hasSolved_ || mode_ == Mode::Fitting || layoutStructureCount() > solvedAt_;
    std::uint64_t since = solvedAt_;
    solvedAt_ = layoutMutationCount();
    DesiredList desired;
    auto run = [&](Scope scope) {
        apply(desired, scope);
        solver_.updateVariables();
        for (int pass = 0; pass < 4 && refreshWidthDependentSizes(); ++pass) solver_.updateVariables();
    };
    try {
        try {
            if (whole) {
                gather(desired);
                run(Scope::Whole);
            } else {
                gatherChanges(desired, since);
                run(Scope::Changes);
            }
        } catch (const std::logic_error&) {
            // A change of constants left the required constraints unable to hold together: build
            // the solver afresh, which drops the later of the contradicting constraints.
            solver_.reset();
            entries_.clear();
            whole = true;
            desired.clear();
            gather(desired);
            run(Scope::Whole);
        }
    } catch (const std::exception& error) {
        // The solver lost its footing (numerically): start it afresh on the next pass rather
        // than leave the tree half laid out for good.
        logFormat(LogLevel::Error, "Layout solver failed ({}); it starts again on the next pass", error.what());
        solver_.reset();
        entries_.clear();
        hasSolved_ = false;
        return;
    }
    // Keep the solution: the variables are shared with fitting queries, which may solve the same
    // views again before this tree applies its frames. A whole solve forgets views that left.
    if (whole) solvedFrames_.clear();
    for (View* view : participantViews_) {
        auto& v = view->layoutVariables();
        solvedFrames_[view->identifier()] = Rect(v.left.value(), v.top.value(), v.width.value(), v.height.value());
    }
    hasSolved_ = true;
}

bool LayoutEngine::participates(const View& view) const { return participants_.count(view.identifier()) > 0; }

Rect LayoutEngine::solvedFrame(const View& view) const {
    auto found = solvedFrames_.find(view.identifier());
    if (found == solvedFrames_.end()) return view.frame();
    Rect frame = found->second;
    return Rect(cleaned(frame.origin.x), cleaned(frame.origin.y), cleaned(frame.size.width), cleaned(frame.size.height));
}

Size LayoutEngine::solvedRootSize() const {
    auto found = solvedFrames_.find(root_.identifier());
    if (found == solvedFrames_.end()) return root_.bounds().size;
    return {cleaned(found->second.size.width), cleaned(found->second.size.height)};
}

std::vector<std::string> LayoutEngine::droppedConstraints() const {
    std::vector<std::string> dropped;
    for (const auto& [key, entry] : entries_) {
        if (!entry.isInstalled) dropped.push_back(entry.origin.description());
    }
    return dropped;
}

}  // namespace platform::ui
