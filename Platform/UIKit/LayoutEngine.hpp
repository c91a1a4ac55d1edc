#pragma once
// Auto layout of one view tree: turns the constraints installed in the tree, the frames of the
// views placed by frame and the intrinsic sizes of the views laid out by constraints (as
// hugging and compression-resistance constraints) into solver constraints, keeps the solver in
// step with the tree incrementally, and hands out the solved frames.
//
// The root of a tree owns its engine (Tree mode); a fitting-size query makes a temporary one for
// a subtree (Fitting mode), whose root's size is free and pulled towards a target. A required
// constraint that cannot hold is dropped and logged once; the rest of the layout goes on.
// Solving is deterministic: constraints enter the solver in a fixed order (frames, then the
// installed constraints in creation order, then intrinsic sizes). After the first solve only
// what changed is looked at again: a change to the tree's shape gathers everything, a change to
// one view (its frame, intrinsic size, priorities or the constants of constraints installed on
// it) only that view's entries and the constraints that read it; a change of constants alone
// (a resize) is taken by the solver in place. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Platform/UIKit/ConstraintSolver.hpp"
#include "Platform/UIKit/Geometry.hpp"

namespace platform::ui {

class LayoutConstraint;
class View;

class LayoutEngine {
public:
    enum class Mode { Tree, Fitting };

    LayoutEngine(View& root, Mode mode);
    ~LayoutEngine();
    LayoutEngine(const LayoutEngine&) = delete;
    LayoutEngine& operator=(const LayoutEngine&) = delete;

    // Fitting mode: the size the root is pulled towards, at these priorities.
    void setFittingTarget(Size target, double horizontalPriority, double verticalPriority);

    // Brings the solver in step with the tree and solves.
    void solve();
    // Solves again only when something changed since the last solve.
    void ensureSolved();

    // Whether the view was laid out by this engine in its last solve.
    bool participates(const View& view) const;
    bool hasParticipants() const { return !participants_.empty(); }
    // The solved frame of a participating view, in its superview's coordinates.
    Rect solvedFrame(const View& view) const;
    // The solved size of the root.
    Size solvedRootSize() const;

    std::size_t constraintCount() const { return solver_.constraintCount(); }
    // Constraints dropped because they could not hold (descriptions), for tests and logs.
    std::vector<std::string> droppedConstraints() const;

    // Maps a priority (1 to 1000) to a solver strength; 1000 and above are required.
    static double strengthForPriority(double priority);

private:
    struct Key {
        int group;
        std::uint64_t owner;
        int kind;
        bool operator<(const Key& other) const;
        bool operator==(const Key& other) const = default;
    };
    // What the tree asks for; a description is made only when it is needed.
    struct Desired {
        SolverExpression expression;  // reduced
        SolverRelation relation = SolverRelation::Equal;
        double strength = strength::kRequired;
        const char* what = "";
        std::uint64_t viewIdentifier = 0;
        std::weak_ptr<LayoutConstraint> source;
        std::string description() const;
    };
    struct Entry {
        SolverConstraint constraint;
        bool isInstalled = false;
        bool wasReported = false;
        Desired origin;
    };

    // What a pass asks for, in the order it was asked; sorted by key (each key once) before use.
    using DesiredList = std::vector<std::pair<Key, Desired>>;
    // Sorted by key, so that the solver always meets them in the same order.
    using EntryList = std::vector<std::pair<Key, Entry>>;

    enum class Scope { Whole, Changes };

    // Everything the tree asks for, with the participants and the references between them.
    void gather(DesiredList& desired);
    // What the views changed after `since` ask for now; their own entries are taken out first.
    void gatherChanges(DesiredList& desired, std::uint64_t since);
    void desireView(DesiredList& desired, View& view);
    void desireConstraint(DesiredList& desired, const std::shared_ptr<LayoutConstraint>& constraint);
    void addIntrinsic(DesiredList& desired, View& view, Size intrinsic);
    void apply(DesiredList& desired, Scope scope);
    EntryList::iterator findEntry(const Key& key);
    // Logs a required constraint that cannot hold, once.
    void report(Entry& entry);
    bool refreshWidthDependentSizes();

    View& root_;
    Mode mode_;
    ConstraintSolver solver_;
    EntryList entries_;
    std::unordered_set<std::uint64_t> participants_;
    std::vector<View*> widthDependent_;
    // The participants of the last whole gather, valid until the tree's shape changes.
    std::vector<View*> participantViews_;
    // For each view, the installed constraints whose expressions read it.
    std::unordered_map<std::uint64_t, std::vector<std::shared_ptr<LayoutConstraint>>> references_;
    std::unordered_map<std::uint64_t, Rect> solvedFrames_;
    std::unordered_map<std::uint64_t, Size> intrinsicUsed_;
    std::uint64_t solvedAt_ = 0;
    bool hasSolved_ = false;
    Size fittingTarget_;
    double fittingPriority_[2] = {50, 50};
};

}  // namespace platform::ui
