/*
 * Each test builds a small system from three helpers and compares solved values with the answer
 * the constraints force. The helpers subtract the right side from the left and compare the
 * difference with zero at a given strength. Tests add constraints, call updateVariables, then read
 * values from the SolverVariable objects. They cover strength priority and the refusal of
 * contradicting or repeated required constraints. They also cover removal, repeatable answers to
 * systems with many solutions, and constants edited in place with setConstant, checked against a
 * solver built fresh from the same constraints.
 */
#include "Platform/UIKit/ConstraintSolver.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace platform::ui {
namespace {

// The stored expression is left − right, so equal(x, 10) holds the constant −10; setConstant works
// on that stored constant, which is why tests pass it negated values.
SolverConstraint equal(SolverExpression left, SolverExpression right, double strengthValue = strength::kRequired) {
    return SolverConstraint(std::move(left) - right, SolverRelation::Equal, strengthValue);
}
SolverConstraint atLeast(SolverExpression left, SolverExpression right, double strengthValue = strength::kRequired) {
    return SolverConstraint(std::move(left) - right, SolverRelation::GreaterOrEqual, strengthValue);
}
SolverConstraint atMost(SolverExpression left, SolverExpression right, double strengthValue = strength::kRequired) {
    return SolverConstraint(std::move(left) - right, SolverRelation::LessOrEqual, strengthValue);
}

TEST(ConstraintSolverTests, SolvesChainedEqualities) {
    ConstraintSolver solver;
    SolverVariable left, width, right;
    // Required by default; addConstraint returns true when the constraint is accepted.
    ASSERT_TRUE(solver.addConstraint(equal(left, 10)));
    ASSERT_TRUE(solver.addConstraint(equal(width, 100)));
    // right = 10 + 100 = 110 once updateVariables has run.
    ASSERT_TRUE(solver.addConstraint(equal(right, SolverExpression(left) + width)));
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(right.value(), 110);
}

TEST(ConstraintSolverTests, StrongerPreferenceWinsAndInequalitiesBound) {
    struct Case {
        double strongValue;
        double weakValue;
        double lowerBound;
        double expected;
    };
    // Fields are strong value, weak value, required lower bound and expected result. In the third
    // case the required x ≥ 15 overrides the strong wish for 10, and x stops at 15, the allowed
    // point nearest the strong value.
    for (const Case& c : {Case{10, 20, 0, 10}, Case{30, 5, 0, 30}, Case{10, 20, 15, 15}}) {
        ConstraintSolver solver;
        SolverVariable x;
        solver.addConstraint(atLeast(x, c.lowerBound));
        solver.addConstraint(equal(x, c.weakValue, strength::kWeak));
        solver.addConstraint(equal(x, c.strongValue, strength::kStrong));
        solver.updateVariables();
        EXPECT_DOUBLE_EQ(x.value(), c.expected) << c.strongValue << " " << c.weakValue << " " << c.lowerBound;
    }
}

TEST(ConstraintSolverTests, RefusesAContradictingRequiredConstraintAndKeepsTheRest) {
    ConstraintSolver solver;
    SolverVariable x, y;
    auto first = equal(x, 10);
    ASSERT_TRUE(solver.addConstraint(first));
    // y follows x through the required y = 2x, so y = 20.
    ASSERT_TRUE(solver.addConstraint(equal(y, SolverExpression(x) * 2)));
    auto contradicting = equal(x, 20);
    // x = 20 and x ≥ 11 both clash with the required x = 10; each is refused, and the accepted
    // constraints keep their values.
    EXPECT_FALSE(solver.addConstraint(contradicting));
    EXPECT_FALSE(solver.addConstraint(atLeast(x, 11)));
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 10);
    EXPECT_DOUBLE_EQ(y.value(), 20);

    // Removal takes the same constraint object that was added; with x = 10 gone, the refused x =
    // 20 goes in and y becomes 40.
    EXPECT_TRUE(solver.removeConstraint(first));
    EXPECT_TRUE(solver.addConstraint(contradicting));
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(y.value(), 40);
}

TEST(ConstraintSolverTests, RemovingAConstraintRestoresTheWeakerOne) {
    ConstraintSolver solver;
    SolverVariable x;
    solver.addConstraint(equal(x, 5, strength::kWeak));
    auto cap = atMost(x, 2);
    // The required cap x ≤ 2 overrides the weak wish for 5.
    solver.addConstraint(cap);
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 2);
    EXPECT_TRUE(solver.removeConstraint(cap));
    // A second removal of the same constraint returns false because it is no longer held.
    EXPECT_FALSE(solver.removeConstraint(cap));
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 5);
    // Only the weak x = 5 remains.
    EXPECT_EQ(solver.constraintCount(), 1u);
}

TEST(ConstraintSolverTests, DuplicateAddIsRefused) {
    ConstraintSolver solver;
    SolverVariable x;
    auto constraint = equal(x, 1);
    EXPECT_TRUE(solver.addConstraint(constraint));
    // The second add of the same constraint is refused and the first stays in.
    EXPECT_FALSE(solver.addConstraint(constraint));
    EXPECT_TRUE(solver.hasConstraint(constraint));
}

TEST(ConstraintSolverTests, AmbiguousSystemsSolveTheSameWayEveryTime) {
    // A fresh solver on each call, so equal results show that the choice among solutions depends
    // only on the constraints and their order.
    auto solveOnce = [] {
        ConstraintSolver solver;
        SolverVariable a, b, c;
        // a + b + c = 90 with a ≥ 10, b ≥ c + 5 and a weak a = b has many solutions; only the sum
        // is checked for its value.
        solver.addConstraint(equal(SolverExpression(a) + b + c, 90));
        solver.addConstraint(atLeast(a, 10));
        solver.addConstraint(atLeast(b, SolverExpression(c) + 5));
        solver.addConstraint(equal(a, b, strength::kWeak));
        solver.updateVariables();
        return std::vector<double>{a.value(), b.value(), c.value()};
    };
    auto first = solveOnce();
    for (int run = 0; run < 5; ++run) EXPECT_EQ(solveOnce(), first);
    EXPECT_DOUBLE_EQ(first[0] + first[1] + first[2], 90);
}

TEST(ConstraintSolverTests, WeightsBalanceCompetingPreferences) {
    // Two medium preferences against one strong one: the strong one holds.
    ConstraintSolver solver;
    SolverVariable width;
    solver.addConstraint(atMost(width, 100, strength::kStrong));
    solver.addConstraint(equal(width, 300, strength::kMedium));
    solver.addConstraint(atLeast(width, 250, strength::kMedium));
    solver.updateVariables();
    // At 100 the strong cap holds exactly, leaving the medium wishes short by 200 and 150.
    EXPECT_DOUBLE_EQ(width.value(), 100);
}

// A row of a root of width w: a label pinned left with a preferred width, a badge pinned right
// that keeps clear of the label, and a strong wish that the label be 200 wide.
struct RowSystem {
    SolverVariable rootWidth, labelLeft, labelWidth, badgeLeft, badgeWidth;
    // Kept so a test can change these two constants in place later.
    SolverConstraint rootSize;
    SolverConstraint labelWish;

    // Stores the two constraints in the fields before adding them. From badgeLeft + 30 = w − 8 and
    // badgeLeft ≥ 8 + labelWidth + 8, the label can be at most w − 54 wide.
    void addTo(ConstraintSolver& solver, double width, double wish) {
        rootSize = equal(rootWidth, width);
        labelWish = equal(labelWidth, wish, strength::kStrong);
        EXPECT_TRUE(solver.addConstraint(rootSize));
        EXPECT_TRUE(solver.addConstraint(equal(labelLeft, 8)));
        EXPECT_TRUE(solver.addConstraint(equal(badgeWidth, 30)));
        EXPECT_TRUE(solver.addConstraint(equal(SolverExpression(badgeLeft) + badgeWidth, SolverExpression(rootWidth) - 8)));
        EXPECT_TRUE(solver.addConstraint(atLeast(badgeLeft, SolverExpression(labelLeft) + labelWidth + 8)));
        EXPECT_TRUE(solver.addConstraint(atLeast(labelWidth, 20, strength::kMedium)));
        EXPECT_TRUE(solver.addConstraint(labelWish));
    }
    std::vector<double> values() const {
        return {rootWidth.value(), labelLeft.value(), labelWidth.value(), badgeLeft.value(), badgeWidth.value()};
    }
};

TEST(ConstraintSolverTests, ChangingAConstantInPlaceMatchesAFreshSolve) {
    ConstraintSolver edited;
    RowSystem system;
    system.addTo(edited, 375, 200);
    // Widths that loosen and then squeeze the label below its wish and its weaker minimum, and
    // back; then the wish itself moves.
    for (double width : {414.0, 375.0, 240.0, 60.0, 40.0, 320.0, 1024.0}) {
        // rootSize is rootWidth − width, so its constant is −width. At 240 the label is capped at
        // 186, below its wish of 200; at 40 the cap is −14, below even the medium minimum of 20,
        // which the required constraints override.
        ASSERT_TRUE(edited.setConstant(system.rootSize, -width));
        edited.updateVariables();
        auto incremental = system.values();
        // A solver built from scratch at the same width is the reference the edited one must match
        // to 1e-9.
        ConstraintSolver fresh;
        RowSystem reference;
        reference.addTo(fresh, width, 200);
        fresh.updateVariables();
        auto expected = reference.values();
        for (std::size_t index = 0; index < expected.size(); ++index) {
            EXPECT_NEAR(incremental[index], expected[index], 1e-9) << "width " << width << " value " << index;
        }
    }
    // The wish's constant is −wish, so −100 asks for a label 100 wide, for which width 1024 leaves
    // room.
    ASSERT_TRUE(edited.setConstant(system.labelWish, -100));
    edited.updateVariables();
    EXPECT_NEAR(system.labelWidth.value(), 100, 1e-9);
    // The caller's rootSize handle shows the last edit, −1024, not the −375 it was built with.
    EXPECT_EQ(system.rootSize.expression().constant, -1024);
}

TEST(ConstraintSolverTests, AChangedConstantThatBreaksRequiredConstraintsThrows) {
    ConstraintSolver solver;
    SolverVariable width, child;
    auto size = equal(width, 100);
    ASSERT_TRUE(solver.addConstraint(size));
    ASSERT_TRUE(solver.addConstraint(atMost(child, width)));
    ASSERT_TRUE(solver.addConstraint(equal(child, 80)));
    // A constraint never added is not edited, and false comes back.
    EXPECT_FALSE(solver.setConstant(equal(width, 1), -5));  // not in the solver
    // width = 50 would force child ≤ 50 against the required child = 80, so setConstant throws
    // instead of returning false.
    EXPECT_THROW(solver.setConstant(size, -50), std::logic_error);
}

TEST(ConstraintSolverTests, ARepeatedConstraintWithANewConstantIsTakenOutWhenItNoLongerHolds) {
    ConstraintSolver solver;
    SolverVariable x;
    ASSERT_TRUE(solver.addConstraint(equal(x, 10)));
    // 2x = 20 agrees with x = 10, so both required constraints are accepted.
    auto repeated = equal(SolverExpression(x) * 2, 20);
    ASSERT_TRUE(solver.addConstraint(repeated));
    // Moving it to 2x = 30 asks for x = 15, which the required x = 10 forbids: setConstant returns
    // false and removes the constraint, and x stays 10.
    EXPECT_FALSE(solver.setConstant(repeated, -30));
    EXPECT_FALSE(solver.hasConstraint(repeated));
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 10);
}

TEST(ConstraintSolverTests, ManyConstraintsTakenOutAndAddedBackSolveAsAFreshSolverWould) {
    // A chain long enough that the solver's tables grow, symbols sit in many rows and taking
    // constraints out forgets variables. Every variable keeps a preference of its own, so each
    // value has a single solution and a solver fed only the constraints that remain must agree.
    constexpr int kCount = 400;
    // all and kept run in parallel: entry 0 is x0 = 0, then for variable i entries 3i − 2, 3i − 1
    // and 3i are its weak wish for 3i, its required step above x[i − 1] and its medium cap of x0 +
    // 2i.
    std::vector<SolverVariable> x(kCount);
    std::vector<SolverConstraint> all{equal(x[0], 0)};
    std::vector<bool> kept{true};
    for (int index = 1; index < kCount; ++index) {
        // The last 20 variables, 380 to 399, lose all their constraints.
        bool isTail = index >= kCount - 20;
        all.push_back(equal(x[index], 3.0 * index, strength::kWeak));
        kept.push_back(!isTail);
        all.push_back(atLeast(x[index], SolverExpression(x[index - 1]) + 1));
        // Steps are dropped for i divisible by 4 and caps for i with remainder 1, so no variable
        // below 380 loses both.
        kept.push_back(!isTail && index % 4 != 0);
        all.push_back(atMost(x[index], SolverExpression(x[0]) + 2.0 * index, strength::kMedium));
        kept.push_back(!isTail && index % 4 != 1);
    }
    ConstraintSolver edited;
    // 1 + 399 × 3 = 1198 constraints go in before any removal.
    for (const auto& constraint : all) ASSERT_TRUE(edited.addConstraint(constraint));
    for (std::size_t index = 0; index < all.size(); ++index) {
        if (!kept[index]) {
            ASSERT_TRUE(edited.removeConstraint(all[index])) << index;
        }
    }
    // A third of the ones taken out from the first half come back, after the ones that stayed.
    int takenOut = 0;
    for (std::size_t index = 0; index < all.size() / 2; ++index) {
        // takenOut counts the dropped ones met so far; with the post-increment the first, fourth,
        // seventh and so on come back, starting with the very first one dropped.
        if (kept[index] || takenOut++ % 3 != 0) continue;
        kept[index] = true;
        ASSERT_TRUE(edited.addConstraint(all[index])) << index;
    }
    edited.updateVariables();
    std::vector<double> incremental;
    for (const auto& variable : x) incremental.push_back(variable.value());

    ConstraintSolver fresh;
    std::size_t keptCount = 0;
    for (std::size_t index = 0; index < all.size(); ++index) {
        // Presence must follow kept exactly, for removed, re-added and untouched constraints
        // alike.
        EXPECT_EQ(edited.hasConstraint(all[index]), kept[index]) << index;
        if (!kept[index]) continue;
        ASSERT_TRUE(fresh.addConstraint(all[index]));
        ++keptCount;
    }
    EXPECT_EQ(edited.constraintCount(), keptCount);
    fresh.updateVariables();
    // Variables 380 to 399 have no constraints left and no fixed value, so the comparison stops
    // before them.
    for (int index = 0; index < kCount - 20; ++index) EXPECT_NEAR(incremental[index], x[index].value(), 1e-6) << index;
}

}  // namespace
}  // namespace platform::ui
