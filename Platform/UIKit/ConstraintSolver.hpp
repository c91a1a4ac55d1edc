#pragma once
// A linear constraint solver in the Cassowary style: an incremental simplex over equalities and
// inequalities, each either required or weighted by a strength. Required constraints hold
// exactly; the weighted ones are satisfied as far as the required ones allow, a stronger one
// before a weaker one. A required constraint that contradicts the ones already added is refused
// (the solver is left as it was). Results are deterministic: every choice the simplex makes
// follows the order in which symbols were created.
// Not thread-safe; the layout engine owns one solver per view tree on the main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

// A variable of the solver; copies share one value.
class SolverVariable {
public:
    SolverVariable();
    explicit SolverVariable(std::string name);

    double value() const { return data_->value; }
    void setValue(double value) { data_->value = value; }
    const std::string& name() const { return data_->name; }
    std::uint64_t identifier() const { return identifier_; }

    bool operator==(const SolverVariable& other) const { return data_ == other.data_; }
    bool operator<(const SolverVariable& other) const { return identifier_ < other.identifier_; }

private:
    struct Data {
        std::string name;
        double value = 0;
    };
    std::shared_ptr<Data> data_;
    // Kept beside the pointer: ordering terms and finding a variable's symbol then read no
    // shared data, which is rarely in cache when a tree is solved.
    std::uint64_t identifier_;
};

struct SolverTerm {
    SolverVariable variable;
    double coefficient = 1;
};

// Sum of terms plus a constant.
struct SolverExpression {
    std::vector<SolverTerm> terms;
    double constant = 0;

    SolverExpression() = default;
    SolverExpression(double value) : constant(value) {}  // NOLINT: a constant is an expression
    SolverExpression(const SolverVariable& variable) : terms{{variable, 1}} {}  // NOLINT

    double value() const;
    // The same sum with one term per variable (in variable order) and no zero terms.
    SolverExpression reduced() const;
    // The same, in place.
    SolverExpression&& reduce() &&;
    bool operator==(const SolverExpression& other) const;
};

SolverExpression operator+(SolverExpression left, const SolverExpression& right);
SolverExpression operator-(SolverExpression left, const SolverExpression& right);
SolverExpression operator*(SolverExpression expression, double factor);
SolverExpression operator*(double factor, SolverExpression expression);

enum class SolverRelation { LessOrEqual, Equal, GreaterOrEqual };

// Strengths: weights of non-required constraints in the objective; `kRequired` marks hard ones.
namespace strength {
inline constexpr double kRequired = 1001001000.0;
inline constexpr double kStrong = 1000000.0;
inline constexpr double kMedium = 1000.0;
inline constexpr double kWeak = 1.0;
}  // namespace strength

// "expression relation 0" at a strength. Copies share identity (and the constant, which the
// solver may change in place).
class SolverConstraint {
public:
    SolverConstraint() = default;
    SolverConstraint(const SolverExpression& expression, SolverRelation relation, double strength = strength::kRequired);
    // For an expression already reduced.
    static SolverConstraint fromReduced(SolverExpression expression, SolverRelation relation, double strength);

    bool isValid() const { return data_ != nullptr; }
    const SolverExpression& expression() const { return data_->expression; }
    SolverRelation relation() const { return data_->relation; }
    double strength() const { return data_->strength; }
    bool isRequired() const { return data_->strength >= strength::kRequired; }
    std::uint64_t identifier() const { return data_->identifier; }

    bool operator<(const SolverConstraint& other) const { return data_->identifier < other.data_->identifier; }

private:
    friend class ConstraintSolver;
    struct Data {
        std::uint64_t identifier;
        SolverExpression expression;
        SolverRelation relation;
        double strength;
    };
    std::shared_ptr<Data> data_;
};

class ConstraintSolver {
public:
    ConstraintSolver();
    ~ConstraintSolver();
    ConstraintSolver(const ConstraintSolver&) = delete;
    ConstraintSolver& operator=(const ConstraintSolver&) = delete;

    // False when the constraint is already present or is required and cannot hold together with
    // the required constraints already added; the solver is then unchanged.
    bool addConstraint(const SolverConstraint& constraint);
    // False when the constraint is not present.
    bool removeConstraint(const SolverConstraint& constraint);
    bool hasConstraint(const SolverConstraint& constraint) const;
    // Gives a constraint in the solver a new constant without taking it out: only the tableau's
    // constants change and a dual simplex pass restores feasibility, so that moving an edited
    // value (such as the root's size) costs no rebuild. False when the constraint is not present,
    // or, for a required constraint that only repeated others, when it no longer holds with them
    // (it is then taken out). Throws std::logic_error when required constraints can no longer all
    // hold; the solver must then be reset.
    bool setConstant(const SolverConstraint& constraint, double constant);
    std::size_t constraintCount() const;

    // Writes the current solution into the variables.
    void updateVariables();
    void reset();

private:
    struct Implementation;
    std::unique_ptr<Implementation> implementation_;
};

}  // namespace platform::ui
