#include "Platform/UIKit/ConstraintSolver.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>
#include <unordered_map>

namespace platform::ui {

namespace {

std::atomic<std::uint64_t> nextVariableIdentifier{1};
std::atomic<std::uint64_t> nextConstraintIdentifier{1};

constexpr double kEpsilon = 1.0e-8;
bool nearZero(double value) { return std::fabs(value) < kEpsilon; }

enum class SymbolType { Invalid, External, Slack, Error, Dummy };

struct Symbol {
    std::uint64_t identifier = 0;
    SymbolType type = SymbolType::Invalid;
    bool isValid() const { return type != SymbolType::Invalid; }
    bool operator<(const Symbol& other) const { return identifier < other.identifier; }
    bool operator==(const Symbol& other) const { return identifier == other.identifier; }
};

// One row of the tableau: basic symbol = constant + sum(coefficient * symbol). Cells are kept
// sorted by symbol so that every walk over them has one fixed order.
class Row {
public:
    using Cell = std::pair<Symbol, double>;

    Row() = default;
    explicit Row(double constant) : constant_(constant) {}

    double constant() const { return constant_; }
    const std::vector<Cell>& cells() const { return cells_; }

    void add(double value) { constant_ += value; }

    void insert(const Symbol& symbol, double coefficient) {
        auto position = lowerBound(symbol);
        if (position != cells_.end() && position->first == symbol) {
            position->second += coefficient;
            if (nearZero(position->second)) cells_.erase(position);
        } else if (!nearZero(coefficient)) {
            cells_.insert(position, {symbol, coefficient});
        }
    }

    void insert(const Row& other, double coefficient) {
        constant_ += other.constant_ * coefficient;
        for (const auto& [symbol, value] : other.cells_) insert(symbol, value * coefficient);
    }

    void remove(const Symbol& symbol) {
        auto position = lowerBound(symbol);
        if (position != cells_.end() && position->first == symbol) cells_.erase(position);
    }

    void reverseSign() {
        constant_ = -constant_;
        for (auto& cell : cells_) cell.second = -cell.second;
    }

    // Makes `symbol` the subject: the row then reads symbol = ...
    void solveFor(const Symbol& symbol) {
        auto position = lowerBound(symbol);
        double coefficient = -1.0 / position->second;
        cells_.erase(position);
        constant_ *= coefficient;
        for (auto& cell : cells_) cell.second *= coefficient;
    }

    // For a row lhs = ..., makes rhs the subject instead.
    void solveFor(const Symbol& lhs, const Symbol& rhs) {
        insert(lhs, -1.0);
        solveFor(rhs);
    }

    double coefficientFor(const Symbol& symbol) const {
        auto position = std::lower_bound(cells_.begin(), cells_.end(), symbol,
                                         [](const Cell& cell, const Symbol& key) { return cell.first < key; });
        return position != cells_.end() && position->first == symbol ? position->second : 0.0;
    }

    // Replaces `symbol` by the row that defines it; true when the symbol occurred.
    bool substitute(const Symbol& symbol, const Row& row) {
        auto position = lowerBound(symbol);
        if (position == cells_.end() || !(position->first == symbol)) return false;
        double coefficient = position->second;
        cells_.erase(position);
        insert(row, coefficient);
        return true;
    }

private:
    std::vector<Cell>::iterator lowerBound(const Symbol& symbol) {
        return std::lower_bound(cells_.begin(), cells_.end(), symbol,
                                [](const Cell& cell, const Symbol& key) { return cell.first < key; });
    }

    double constant_ = 0;
    std::vector<Cell> cells_;
};

struct Tag {
    Symbol marker;
    Symbol other;
};

struct VariableEntry {
    Symbol symbol;
    std::size_t useCount = 0;
};

}  // namespace

SolverVariable::SolverVariable() : SolverVariable(std::string{}) {}
SolverVariable::SolverVariable(std::string name)
    : data_(std::make_shared<Data>(Data{nextVariableIdentifier++, std::move(name), 0})) {}

double SolverExpression::value() const {
    double result = constant;
    for (const auto& term : terms) result += term.coefficient * term.variable.value();
    return result;
}

SolverExpression operator+(SolverExpression left, const SolverExpression& right) {
    left.terms.insert(left.terms.end(), right.terms.begin(), right.terms.end());
    left.constant += right.constant;
    return left;
}

SolverExpression operator-(SolverExpression left, const SolverExpression& right) {
    return std::move(left) + right * -1.0;
}

SolverExpression operator*(SolverExpression expression, double factor) {
    for (auto& term : expression.terms) term.coefficient *= factor;
    expression.constant *= factor;
    return expression;
}

SolverExpression operator*(double factor, SolverExpression expression) { return std::move(expression) * factor; }

SolverExpression SolverExpression::reduced() const {
    std::vector<SolverTerm> sorted = terms;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const SolverTerm& a, const SolverTerm& b) { return a.variable < b.variable; });
    SolverExpression result(constant);
    for (const auto& term : sorted) {
        if (!result.terms.empty() && result.terms.back().variable == term.variable) {
            result.terms.back().coefficient += term.coefficient;
        } else {
            result.terms.push_back(term);
        }
    }
    result.terms.erase(std::remove_if(result.terms.begin(), result.terms.end(),
                                      [](const SolverTerm& term) { return nearZero(term.coefficient); }),
                       result.terms.end());
    return result;
}

bool SolverExpression::operator==(const SolverExpression& other) const {
    if (constant != other.constant || terms.size() != other.terms.size()) return false;
    for (std::size_t index = 0; index < terms.size(); ++index) {
        if (!(terms[index].variable == other.terms[index].variable) ||
            terms[index].coefficient != other.terms[index].coefficient) {
            return false;
        }
    }
    return true;
}

SolverConstraint::SolverConstraint(const SolverExpression& expression, SolverRelation relation, double strengthValue)
    : data_(std::make_shared<const Data>(Data{nextConstraintIdentifier++, expression.reduced(), relation,
                                              std::clamp(strengthValue, 0.0, strength::kRequired)})) {}

SolverConstraint SolverConstraint::fromReduced(SolverExpression expression, SolverRelation relation, double strengthValue) {
    SolverConstraint constraint;
    constraint.data_ = std::make_shared<const Data>(
        Data{nextConstraintIdentifier++, std::move(expression), relation, std::clamp(strengthValue, 0.0, strength::kRequired)});
    return constraint;
}

struct ConstraintSolver::Implementation {
    std::map<SolverConstraint, Tag> constraints;
    std::map<Symbol, Row> rows;
    // For each symbol, the basic symbols of the rows it occurs in (in symbol order), so that a
    // pivot touches only the rows that mention the entering symbol.
    std::unordered_map<std::uint64_t, std::set<Symbol>> columns;
    std::map<SolverVariable, VariableEntry> variables;
    Row objective;
    std::unique_ptr<Row> artificial;
    std::uint64_t nextSymbol = 1;

    Symbol makeSymbol(SymbolType type) { return Symbol{nextSymbol++, type}; }

    void index(const Symbol& basic, const Row& row) {
        for (const auto& [symbol, coefficient] : row.cells()) columns[symbol.identifier].insert(basic);
    }

    void unindex(const Symbol& basic, const Row& row) {
        for (const auto& [symbol, coefficient] : row.cells()) {
            auto column = columns.find(symbol.identifier);
            if (column == columns.end()) continue;
            column->second.erase(basic);
            if (column->second.empty()) columns.erase(column);
        }
    }

    void putRow(const Symbol& basic, Row row) {
        index(basic, row);
        rows.emplace(basic, std::move(row));
    }

    Row takeRow(std::map<Symbol, Row>::iterator position) {
        Row row = std::move(position->second);
        unindex(position->first, row);
        rows.erase(position);
        return row;
    }

    // The basic symbols of the rows that mention `symbol`, in symbol order.
    std::vector<Symbol> rowsMentioning(const Symbol& symbol) const {
        auto column = columns.find(symbol.identifier);
        if (column == columns.end()) return {};
        return std::vector<Symbol>(column->second.begin(), column->second.end());
    }

    void removeFromRows(const Symbol& symbol) {
        for (const Symbol& basic : rowsMentioning(symbol)) rows.at(basic).remove(symbol);
        columns.erase(symbol.identifier);
    }

    Symbol symbolForVariable(const SolverVariable& variable) {
        auto [position, inserted] = variables.try_emplace(variable);
        if (inserted) position->second.symbol = makeSymbol(SymbolType::External);
        return position->second.symbol;
    }

    Row createRow(const SolverConstraint& constraint, Tag& tag) {
        const auto& expression = constraint.expression();
        Row row(expression.constant);
        for (const auto& term : expression.terms) {
            Symbol symbol = symbolForVariable(term.variable);
            auto basic = rows.find(symbol);
            if (basic != rows.end()) {
                row.insert(basic->second, term.coefficient);
            } else {
                row.insert(symbol, term.coefficient);
            }
        }
        switch (constraint.relation()) {
        case SolverRelation::LessOrEqual:
        case SolverRelation::GreaterOrEqual: {
            double coefficient = constraint.relation() == SolverRelation::LessOrEqual ? 1.0 : -1.0;
            Symbol slack = makeSymbol(SymbolType::Slack);
            tag.marker = slack;
            row.insert(slack, coefficient);
            if (!constraint.isRequired()) {
                Symbol error = makeSymbol(SymbolType::Error);
                tag.other = error;
                row.insert(error, -coefficient);
                objective.insert(error, constraint.strength());
            }
            break;
        }
        case SolverRelation::Equal:
            if (!constraint.isRequired()) {
                Symbol plus = makeSymbol(SymbolType::Error);
                Symbol minus = makeSymbol(SymbolType::Error);
                tag.marker = plus;
                tag.other = minus;
                row.insert(plus, -1.0);
                row.insert(minus, 1.0);
                objective.insert(plus, constraint.strength());
                objective.insert(minus, constraint.strength());
            } else {
                Symbol dummy = makeSymbol(SymbolType::Dummy);
                tag.marker = dummy;
                row.insert(dummy, 1.0);
            }
            break;
        }
        if (row.constant() < 0.0) row.reverseSign();
        return row;
    }

    static Symbol chooseSubject(const Row& row, const Tag& tag) {
        for (const auto& [symbol, coefficient] : row.cells()) {
            if (symbol.type == SymbolType::External) return symbol;
        }
        for (const Symbol& candidate : {tag.marker, tag.other}) {
            if ((candidate.type == SymbolType::Slack || candidate.type == SymbolType::Error) &&
                row.coefficientFor(candidate) < 0.0) {
                return candidate;
            }
        }
        return Symbol{};
    }

    static bool allDummies(const Row& row) {
        return std::all_of(row.cells().begin(), row.cells().end(),
                           [](const Row::Cell& cell) { return cell.first.type == SymbolType::Dummy; });
    }

    void substitute(const Symbol& symbol, const Row& row) {
        for (const Symbol& basic : rowsMentioning(symbol)) {
            Row& target = rows.at(basic);
            unindex(basic, target);
            target.substitute(symbol, row);
            index(basic, target);
        }
        objective.substitute(symbol, row);
        if (artificial) artificial->substitute(symbol, row);
    }

    // The first objective symbol whose coefficient is negative (never a dummy).
    static Symbol enteringSymbol(const Row& target) {
        for (const auto& [symbol, coefficient] : target.cells()) {
            if (symbol.type != SymbolType::Dummy && coefficient < 0.0) return symbol;
        }
        return Symbol{};
    }

    std::map<Symbol, Row>::iterator leavingRow(const Symbol& entering) {
        double ratio = std::numeric_limits<double>::max();
        auto found = rows.end();
        for (const Symbol& basic : rowsMentioning(entering)) {
            if (basic.type == SymbolType::External) continue;
            auto position = rows.find(basic);
            double coefficient = position->second.coefficientFor(entering);
            if (coefficient < 0.0) {
                double candidate = -position->second.constant() / coefficient;
                if (candidate < ratio) {
                    ratio = candidate;
                    found = position;
                }
            }
        }
        return found;
    }

    void optimize(Row& target) {
        for (;;) {
            Symbol entering = enteringSymbol(target);
            if (!entering.isValid()) return;
            auto position = leavingRow(entering);
            if (position == rows.end()) throw std::logic_error("unbounded objective");
            Symbol leaving = position->first;
            Row row = takeRow(position);
            row.solveFor(leaving, entering);
            substitute(entering, row);
            putRow(entering, std::move(row));
        }
    }

    static Symbol anyPivotableSymbol(const Row& row) {
        for (const auto& [symbol, coefficient] : row.cells()) {
            if (symbol.type == SymbolType::Slack || symbol.type == SymbolType::Error) return symbol;
        }
        return Symbol{};
    }

    bool addWithArtificialVariable(const Row& row) {
        Symbol art = makeSymbol(SymbolType::Slack);
        putRow(art, row);
        artificial = std::make_unique<Row>(row);
        optimize(*artificial);
        bool success = nearZero(artificial->constant());
        artificial.reset();

        auto position = rows.find(art);
        if (position != rows.end()) {
            Row basic = takeRow(position);
            if (basic.cells().empty()) return success;
            Symbol entering = anyPivotableSymbol(basic);
            if (!entering.isValid()) return false;
            basic.solveFor(art, entering);
            substitute(entering, basic);
            putRow(entering, std::move(basic));
        }
        removeFromRows(art);
        objective.remove(art);
        return success;
    }

    void removeMarkerEffects(const Symbol& marker, double strengthValue) {
        auto position = rows.find(marker);
        if (position != rows.end()) {
            objective.insert(position->second, -strengthValue);
        } else {
            objective.insert(marker, -strengthValue);
        }
    }

    std::map<Symbol, Row>::iterator markerLeavingRow(const Symbol& marker) {
        double firstRatio = std::numeric_limits<double>::max();
        double secondRatio = firstRatio;
        auto first = rows.end();
        auto second = rows.end();
        auto third = rows.end();
        for (const Symbol& basic : rowsMentioning(marker)) {
            auto position = rows.find(basic);
            double coefficient = position->second.coefficientFor(marker);
            if (coefficient == 0.0) continue;
            if (basic.type == SymbolType::External) {
                if (third == rows.end()) third = position;
            } else if (coefficient < 0.0) {
                double ratio = -position->second.constant() / coefficient;
                if (ratio < firstRatio) {
                    firstRatio = ratio;
                    first = position;
                }
            } else {
                double ratio = position->second.constant() / coefficient;
                if (ratio < secondRatio) {
                    secondRatio = ratio;
                    second = position;
                }
            }
        }
        if (first != rows.end()) return first;
        if (second != rows.end()) return second;
        return third;
    }

    void retainVariables(const SolverConstraint& constraint) {
        for (const auto& term : constraint.expression().terms) ++variables[term.variable].useCount;
    }

    // Forgets variables that no constraint mentions any more, so that a long-lived solver does
    // not keep the variables of views that are gone.
    void releaseVariables(const SolverConstraint& constraint) {
        for (const auto& term : constraint.expression().terms) {
            auto position = variables.find(term.variable);
            if (position == variables.end() || --position->second.useCount > 0) continue;
            Symbol symbol = position->second.symbol;
            variables.erase(position);
            auto basic = rows.find(symbol);
            if (basic != rows.end()) takeRow(basic);
            removeFromRows(symbol);
            objective.remove(symbol);
        }
    }
};

ConstraintSolver::ConstraintSolver() : implementation_(std::make_unique<Implementation>()) {}
ConstraintSolver::~ConstraintSolver() = default;

bool ConstraintSolver::addConstraint(const SolverConstraint& constraint) {
    auto& state = *implementation_;
    if (!constraint.isValid() || state.constraints.count(constraint)) return false;

    Tag tag;
    Row row = state.createRow(constraint, tag);
    Symbol subject = Implementation::chooseSubject(row, tag);

    if (!subject.isValid() && Implementation::allDummies(row)) {
        if (!nearZero(row.constant())) return false;
        subject = tag.marker;
    }
    if (!subject.isValid()) {
        if (!state.addWithArtificialVariable(row)) {
            state.optimize(state.objective);
            return false;
        }
    } else {
        row.solveFor(subject);
        state.substitute(subject, row);
        state.putRow(subject, std::move(row));
    }
    state.constraints.emplace(constraint, tag);
    state.retainVariables(constraint);
    state.optimize(state.objective);
    return true;
}

bool ConstraintSolver::removeConstraint(const SolverConstraint& constraint) {
    auto& state = *implementation_;
    auto found = state.constraints.find(constraint);
    if (found == state.constraints.end()) return false;
    Tag tag = found->second;
    state.constraints.erase(found);

    if (tag.marker.type == SymbolType::Error) state.removeMarkerEffects(tag.marker, constraint.strength());
    if (tag.other.type == SymbolType::Error) state.removeMarkerEffects(tag.other, constraint.strength());

    auto basic = state.rows.find(tag.marker);
    if (basic != state.rows.end()) {
        state.takeRow(basic);
    } else {
        auto position = state.markerLeavingRow(tag.marker);
        if (position != state.rows.end()) {
            Symbol leaving = position->first;
            Row row = state.takeRow(position);
            row.solveFor(leaving, tag.marker);
            state.substitute(tag.marker, row);
        }
    }
    state.releaseVariables(constraint);
    state.optimize(state.objective);
    return true;
}

bool ConstraintSolver::hasConstraint(const SolverConstraint& constraint) const {
    return constraint.isValid() && implementation_->constraints.count(constraint) > 0;
}

std::size_t ConstraintSolver::constraintCount() const { return implementation_->constraints.size(); }

void ConstraintSolver::updateVariables() {
    auto& state = *implementation_;
    for (auto& [variable, entry] : state.variables) {
        auto row = state.rows.find(entry.symbol);
        SolverVariable target = variable;
        target.setValue(row == state.rows.end() ? 0.0 : row->second.constant());
    }
}

void ConstraintSolver::reset() { implementation_ = std::make_unique<Implementation>(); }

}  // namespace platform::ui
