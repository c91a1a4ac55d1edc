#include "Platform/UIKit/ConstraintSolver.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace platform::ui {

namespace {

std::atomic<std::uint64_t> nextVariableIdentifier{1};
std::atomic<std::uint64_t> nextConstraintIdentifier{1};

constexpr double kEpsilon = 1.0e-8;
bool nearZero(double value) { return std::fabs(value) < kEpsilon; }

enum class SymbolType : std::uint8_t { Invalid, External, Slack, Error, Dummy };

// Symbols are numbered densely from 1 in the order they are made, so that the tableau can keep
// its rows and column index in plain vectors indexed by symbol.
struct Symbol {
    std::uint32_t identifier = 0;
    SymbolType type = SymbolType::Invalid;
    bool isValid() const { return type != SymbolType::Invalid; }
    bool operator<(const Symbol& other) const { return identifier < other.identifier; }
    bool operator==(const Symbol& other) const { return identifier == other.identifier; }
};

struct Cell {
    Symbol symbol;
    double coefficient;
};

// One row of the tableau: basic symbol = constant + sum(coefficient * symbol). Cells are kept
// sorted by symbol so that every walk over them has one fixed order.
struct Row {
    double constant = 0;
    std::vector<Cell> cells;

    Row() = default;
    explicit Row(double value) : constant(value) {}

    std::vector<Cell>::iterator lowerBound(const Symbol& symbol) {
        return std::lower_bound(cells.begin(), cells.end(), symbol,
                                [](const Cell& cell, const Symbol& key) { return cell.symbol < key; });
    }

    double coefficientFor(const Symbol& symbol) const {
        auto position = std::lower_bound(cells.begin(), cells.end(), symbol,
                                         [](const Cell& cell, const Symbol& key) { return cell.symbol < key; });
        return position != cells.end() && position->symbol == symbol ? position->coefficient : 0.0;
    }

    // For building a row that is not in the tableau yet.
    void insert(const Symbol& symbol, double coefficient) {
        auto position = lowerBound(symbol);
        if (position != cells.end() && position->symbol == symbol) {
            position->coefficient += coefficient;
            if (nearZero(position->coefficient)) cells.erase(position);
        } else if (!nearZero(coefficient)) {
            cells.insert(position, {symbol, coefficient});
        }
    }

    // Takes the symbol's cell out and gives its coefficient (0 when absent).
    double take(const Symbol& symbol) {
        auto position = lowerBound(symbol);
        if (position == cells.end() || !(position->symbol == symbol)) return 0.0;
        double coefficient = position->coefficient;
        cells.erase(position);
        return coefficient;
    }

    void reverseSign() {
        constant = -constant;
        for (auto& cell : cells) cell.coefficient = -cell.coefficient;
    }

    // Makes `symbol` the subject: the row then reads symbol = ...
    void solveFor(const Symbol& symbol) {
        double coefficient = -1.0 / take(symbol);
        constant *= coefficient;
        for (auto& cell : cells) cell.coefficient *= coefficient;
    }

    // For a row lhs = ..., makes rhs the subject instead.
    void solveFor(const Symbol& lhs, const Symbol& rhs) {
        insert(lhs, -1.0);
        solveFor(rhs);
    }
};

struct Tag {
    Symbol marker;
    Symbol other;
    // The marker's coefficient in the constraint's own row, before any pivot; a change of the
    // constraint's constant is a shift of the marker by (change / sign).
    double markerSign = 1;
};

struct VariableEntry {
    SolverVariable variable;
    Symbol symbol;
    std::size_t useCount = 0;
};

// A map from nonzero identifiers to small values in one flat array (open addressing, linear
// probing), so that a lookup touches a slot or two rather than a node per entry. Its order is
// never walked: every choice of the solver stays with symbol order.
template <typename Value>
class IdentifierTable {
public:
    std::size_t size() const { return count_; }

    Value* find(std::uint64_t key) {
        std::size_t index = position(key);
        return index == kAbsent ? nullptr : &slots_[index].value;
    }
    const Value* find(std::uint64_t key) const {
        std::size_t index = position(key);
        return index == kAbsent ? nullptr : &slots_[index].value;
    }

    // Adds the key unless present; false (and the table unchanged) when present.
    bool insert(std::uint64_t key, const Value& value) {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        std::size_t index = home(key);
        for (; slots_[index].key != 0; index = (index + 1) & mask_) {
            if (slots_[index].key == key) return false;
        }
        slots_[index] = {key, value};
        ++count_;
        return true;
    }

    bool erase(std::uint64_t key) {
        std::size_t hole = position(key);
        if (hole == kAbsent) return false;
        // Later slots of the same probe run move back into the hole, so that no lookup stops
        // short of its key.
        for (std::size_t next = (hole + 1) & mask_; slots_[next].key != 0; next = (next + 1) & mask_) {
            std::size_t wanted = home(slots_[next].key);
            bool staysAfterHole = hole < next ? (hole < wanted && wanted <= next) : (hole < wanted || wanted <= next);
            if (staysAfterHole) continue;
            slots_[hole] = slots_[next];
            hole = next;
        }
        slots_[hole].key = 0;
        --count_;
        return true;
    }

private:
    struct Slot {
        std::uint64_t key = 0;
        Value value{};
    };

    static constexpr std::size_t kAbsent = ~std::size_t{0};

    // Fibonacci hashing: identifiers are handed out in sequence, and consecutive ones land
    // far apart.
    std::size_t home(std::uint64_t key) const { return (key * 0x9E3779B97F4A7C15ull) >> shift_; }

    std::size_t position(std::uint64_t key) const {
        if (count_ == 0) return kAbsent;
        for (std::size_t index = home(key);; index = (index + 1) & mask_) {
            if (slots_[index].key == key) return index;
            if (slots_[index].key == 0) return kAbsent;
        }
    }

    void grow() {
        std::vector<Slot> old = std::move(slots_);
        std::size_t capacity = std::max<std::size_t>(64, old.size() * 2);
        slots_.assign(capacity, Slot{});
        mask_ = capacity - 1;
        shift_ = 64 - std::countr_zero(capacity);
        for (const Slot& slot : old) {
            if (slot.key == 0) continue;
            std::size_t index = home(slot.key);
            while (slots_[index].key != 0) index = (index + 1) & mask_;
            slots_[index] = slot;
        }
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
    std::size_t mask_ = 0;
    int shift_ = 64;
};

// A column of the index: the sorted basic symbols of the rows that mention one symbol. Most
// symbols (markers of a constraint, error symbols) sit in a row or two, which the column holds
// in place of a pointer to storage of its own: no allocation, and smaller than a std::vector.
class Column {
public:
    Column() = default;
    Column(Column&& other) noexcept : size_(other.size_), capacity_(other.capacity_) {
        if (other.isOnHeap()) {
            heap_ = other.heap_;
        } else {
            std::copy(other.inline_, other.inline_ + size_, inline_);
        }
        other.size_ = 0;
        other.capacity_ = kInline;
    }
    Column& operator=(Column&& other) noexcept {
        if (this != &other) {
            this->~Column();
            new (this) Column(std::move(other));
        }
        return *this;
    }
    Column(const Column&) = delete;
    Column& operator=(const Column&) = delete;
    ~Column() {
        if (isOnHeap()) delete[] heap_;
    }

    const std::uint32_t* begin() const { return data(); }
    const std::uint32_t* end() const { return data() + size_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void insert(std::uint32_t value) {
        std::uint32_t* position = std::lower_bound(data(), data() + size_, value);
        if (position != data() + size_ && *position == value) return;
        std::size_t offset = static_cast<std::size_t>(position - data());
        if (size_ == capacity_) grow();
        std::uint32_t* values = data();
        std::copy_backward(values + offset, values + size_, values + size_ + 1);
        values[offset] = value;
        ++size_;
    }
    void erase(std::uint32_t value) {
        std::uint32_t* values = data();
        std::uint32_t* position = std::lower_bound(values, values + size_, value);
        if (position == values + size_ || *position != value) return;
        std::copy(position + 1, values + size_, position);
        --size_;
    }
    void clear() { size_ = 0; }

private:
    static constexpr std::uint32_t kInline = 2;

    bool isOnHeap() const { return capacity_ > kInline; }
    std::uint32_t* data() { return isOnHeap() ? heap_ : inline_; }
    const std::uint32_t* data() const { return isOnHeap() ? heap_ : inline_; }

    void grow() {
        std::uint32_t capacity = capacity_ * 2;
        auto* values = new std::uint32_t[capacity];
        std::copy(data(), data() + size_, values);
        if (isOnHeap()) delete[] heap_;
        heap_ = values;
        capacity_ = capacity;
    }

    union {
        std::uint32_t* heap_;
        std::uint32_t inline_[kInline];
    };
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = kInline;
};

}  // namespace

SolverVariable::SolverVariable() : SolverVariable(std::string{}) {}
SolverVariable::SolverVariable(std::string name)
    : data_(std::make_shared<Data>(Data{std::move(name), 0})), identifier_(nextVariableIdentifier++) {}

double SolverExpression::value() const {
    double result = constant;
    for (const auto& term : terms) result += term.coefficient * term.variable.value();
    return result;
}

SolverExpression operator+(SolverExpression left, const SolverExpression& right) {
    left.terms.reserve(left.terms.size() + right.terms.size());
    left.terms.insert(left.terms.end(), right.terms.begin(), right.terms.end());
    left.constant += right.constant;
    return left;
}

SolverExpression operator-(SolverExpression left, const SolverExpression& right) {
    left.terms.reserve(left.terms.size() + right.terms.size());
    for (const auto& term : right.terms) left.terms.push_back({term.variable, -term.coefficient});
    left.constant -= right.constant;
    return left;
}

SolverExpression operator*(SolverExpression expression, double factor) {
    for (auto& term : expression.terms) term.coefficient *= factor;
    expression.constant *= factor;
    return expression;
}

SolverExpression operator*(double factor, SolverExpression expression) { return std::move(expression) * factor; }

SolverExpression SolverExpression::reduced() const { return SolverExpression(*this).reduce(); }

SolverExpression&& SolverExpression::reduce() && {
    // Expressions hold a handful of terms: an insertion sort (stable) needs no buffer.
    for (std::size_t index = 1; index < terms.size(); ++index) {
        for (std::size_t at = index; at > 0 && terms[at].variable < terms[at - 1].variable; --at) {
            std::swap(terms[at], terms[at - 1]);
        }
    }
    // Terms of one variable merge into the first of them; zero sums go.
    std::size_t kept = 0;
    for (std::size_t index = 0; index < terms.size(); ++index) {
        if (kept > 0 && terms[kept - 1].variable == terms[index].variable) {
            terms[kept - 1].coefficient += terms[index].coefficient;
        } else {
            if (kept != index) terms[kept] = std::move(terms[index]);
            ++kept;
        }
    }
    terms.resize(kept);
    terms.erase(std::remove_if(terms.begin(), terms.end(), [](const SolverTerm& term) { return nearZero(term.coefficient); }),
                terms.end());
    return std::move(*this);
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
    : data_(std::make_shared<Data>(Data{nextConstraintIdentifier++, expression.reduced(), relation,
                                              std::clamp(strengthValue, 0.0, strength::kRequired)})) {}

SolverConstraint SolverConstraint::fromReduced(SolverExpression expression, SolverRelation relation, double strengthValue) {
    SolverConstraint constraint;
    constraint.data_ = std::make_shared<Data>(
        Data{nextConstraintIdentifier++, std::move(expression), relation, std::clamp(strengthValue, 0.0, strength::kRequired)});
    return constraint;
}

struct ConstraintSolver::Implementation {
    IdentifierTable<Tag> constraints;
    // The variables the constraints mention, densely, and each one's place by identifier.
    std::vector<VariableEntry> variables;
    IdentifierTable<std::uint32_t> variableIndex;
    // Indexed by symbol: its type, its row while it is basic, and the basic symbols of the rows
    // that mention it (sorted), so that a pivot touches only the rows that mention the entering
    // symbol. The index changes cell by cell as rows change.
    std::vector<SymbolType> types{SymbolType::Invalid};
    std::vector<Row> rows{Row()};
    std::vector<char> basic{0};
    std::vector<Column> columns = std::vector<Column>(1);
    std::size_t rowCount = 0;
    // The objective, dense by symbol (0 where a symbol is absent): it mentions an error symbol
    // of every weighted constraint, and merging rows into it as a sorted list would copy it
    // whole on every substitution.
    struct Objective {
        double constant = 0;
        std::vector<double> coefficients{0.0};
        double coefficientFor(const Symbol& symbol) const { return coefficients[symbol.identifier]; }
        double take(const Symbol& symbol) { return std::exchange(coefficients[symbol.identifier], 0.0); }
    };
    Objective objective;
    // The objective's symbols whose coefficients changed since it was last optimized, so that
    // finding a negative one looks at those alone rather than at the whole objective (every
    // addition optimizes, and the objective holds an error symbol per weighted constraint).
    // Every negative coefficient of the objective is among them.
    std::vector<std::uint32_t> objectiveChanges;
    std::unique_ptr<Row> artificial;
    // Rows left with a negative constant by a change of constants, for the dual simplex.
    std::vector<Symbol> infeasible;
    bool collectInfeasible = false;
    // Reused buffers, so that steady work allocates nothing.
    std::vector<Cell> mergeBuffer;
    std::vector<std::uint32_t> columnBuffer;
    // The symbols of a new row's terms, looked up once for sizing and building it.
    std::vector<Symbol> termSymbols;

    Symbol makeSymbol(SymbolType type) {
        if (types.size() == types.capacity()) reserveSymbols(std::max<std::size_t>(1024, types.size() * 2));
        Symbol symbol{static_cast<std::uint32_t>(types.size()), type};
        types.push_back(type);
        rows.emplace_back();
        basic.push_back(0);
        columns.emplace_back();
        objective.coefficients.push_back(0.0);
        return symbol;
    }

    // Grows every per-symbol table at once.
    void reserveSymbols(std::size_t count) {
        types.reserve(count);
        rows.reserve(count);
        basic.reserve(count);
        columns.reserve(count);
        objective.coefficients.reserve(count);
    }

    bool isBasic(const Symbol& symbol) const { return basic[symbol.identifier] != 0; }
    Symbol symbolOf(std::uint32_t identifier) const { return Symbol{identifier, types[identifier]}; }

    // target += source × coefficient. `owner` is the basic symbol of an indexed row (0 for the
    // objective and rows outside the tableau), whose column entries are kept in step.
    void addRow(Row& target, const Row& source, double coefficient, std::uint32_t owner) {
        target.constant += source.constant * coefficient;
        if (source.cells.empty()) return;
        auto& merged = mergeBuffer;
        merged.clear();
        merged.reserve(target.cells.size() + source.cells.size());
        auto left = target.cells.begin();
        auto leftEnd = target.cells.end();
        for (const Cell& cell : source.cells) {
            while (left != leftEnd && left->symbol < cell.symbol) merged.push_back(*left++);
            double value = cell.coefficient * coefficient;
            if (left != leftEnd && left->symbol == cell.symbol) {
                double sum = left->coefficient + value;
                if (nearZero(sum)) {
                    if (owner) columns[cell.symbol.identifier].erase(owner);
                } else {
                    merged.push_back({cell.symbol, sum});
                }
                ++left;
            } else if (!nearZero(value)) {
                merged.push_back({cell.symbol, value});
                if (owner) columns[cell.symbol.identifier].insert(owner);
            }
        }
        merged.insert(merged.end(), left, leftEnd);
        // Copied back rather than swapped, so that both buffers keep their capacity.
        target.cells.assign(merged.begin(), merged.end());
    }

    void addToObjective(const Symbol& symbol, double value) {
        double& slot = objective.coefficients[symbol.identifier];
        if (slot == 0.0) {
            if (nearZero(value)) return;
            slot = value;
        } else {
            slot += value;
            if (nearZero(slot)) slot = 0.0;
        }
        objectiveChanges.push_back(symbol.identifier);
    }

    // objective += source × coefficient.
    void addRowToObjective(const Row& source, double coefficient) {
        objective.constant += source.constant * coefficient;
        for (const Cell& cell : source.cells) addToObjective(cell.symbol, cell.coefficient * coefficient);
    }

    void putRow(const Symbol& symbol, Row row) {
        for (const Cell& cell : row.cells) columns[cell.symbol.identifier].insert(symbol.identifier);
        rows[symbol.identifier] = std::move(row);
        basic[symbol.identifier] = 1;
        ++rowCount;
    }

    Row takeRow(const Symbol& symbol) {
        Row row = std::move(rows[symbol.identifier]);
        rows[symbol.identifier] = Row();
        basic[symbol.identifier] = 0;
        --rowCount;
        for (const Cell& cell : row.cells) columns[cell.symbol.identifier].erase(symbol.identifier);
        return row;
    }

    void removeFromRows(const Symbol& symbol) {
        for (std::uint32_t owner : columns[symbol.identifier]) rows[owner].take(symbol);
        columns[symbol.identifier].clear();
    }

    Symbol symbolForVariable(const SolverVariable& variable) {
        if (const std::uint32_t* index = variableIndex.find(variable.identifier())) return variables[*index].symbol;
        Symbol symbol = makeSymbol(SymbolType::External);
        variableIndex.insert(variable.identifier(), static_cast<std::uint32_t>(variables.size()));
        variables.push_back(VariableEntry{variable, symbol, 0});
        return symbol;
    }

    Row createRow(const SolverConstraint& constraint, Tag& tag) {
        const auto& expression = constraint.expression();
        Row row(expression.constant);
        // Room for every cell the row can get (basic variables bring their rows, the relation
        // two markers), so that building it never reallocates.
        std::size_t capacity = 2;
        termSymbols.clear();
        for (const auto& term : expression.terms) {
            Symbol symbol = symbolForVariable(term.variable);
            capacity += isBasic(symbol) ? rows[symbol.identifier].cells.size() : 1;
            termSymbols.push_back(symbol);
        }
        row.cells.reserve(capacity);
        for (std::size_t index = 0; index < expression.terms.size(); ++index) {
            const auto& term = expression.terms[index];
            Symbol symbol = termSymbols[index];
            if (isBasic(symbol)) {
                addRow(row, rows[symbol.identifier], term.coefficient, 0);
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
            tag.markerSign = coefficient;
            row.insert(slack, coefficient);
            if (!constraint.isRequired()) {
                Symbol error = makeSymbol(SymbolType::Error);
                tag.other = error;
                row.insert(error, -coefficient);
                addToObjective(error, constraint.strength());
            }
            break;
        }
        case SolverRelation::Equal:
            if (!constraint.isRequired()) {
                Symbol plus = makeSymbol(SymbolType::Error);
                Symbol minus = makeSymbol(SymbolType::Error);
                tag.marker = plus;
                tag.other = minus;
                tag.markerSign = -1.0;
                row.insert(plus, -1.0);
                row.insert(minus, 1.0);
                addToObjective(plus, constraint.strength());
                addToObjective(minus, constraint.strength());
            } else {
                Symbol dummy = makeSymbol(SymbolType::Dummy);
                tag.marker = dummy;
                tag.markerSign = 1.0;
                row.insert(dummy, 1.0);
            }
            break;
        }
        if (row.constant < 0.0) row.reverseSign();
        return row;
    }

    static Symbol chooseSubject(const Row& row, const Tag& tag) {
        for (const auto& cell : row.cells) {
            if (cell.symbol.type == SymbolType::External) return cell.symbol;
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
        return std::all_of(row.cells.begin(), row.cells.end(),
                           [](const Cell& cell) { return cell.symbol.type == SymbolType::Dummy; });
    }

    void substitute(const Symbol& symbol, const Row& row) {
        // Every row that mentions the symbol loses it, so its column empties; the list is taken
        // out first because the rows' other columns change under the loop.
        columnBuffer.assign(columns[symbol.identifier].begin(), columns[symbol.identifier].end());
        columns[symbol.identifier].clear();
        for (std::uint32_t owner : columnBuffer) {
            Row& target = rows[owner];
            double coefficient = target.take(symbol);
            addRow(target, row, coefficient, owner);
            if (collectInfeasible && types[owner] != SymbolType::External && target.constant < 0.0) {
                infeasible.push_back(symbolOf(owner));
            }
        }
        columns[symbol.identifier].clear();
        if (double coefficient = objective.take(symbol); coefficient != 0.0) addRowToObjective(row, coefficient);
        if (artificial) {
            if (double coefficient = artificial->take(symbol); coefficient != 0.0) addRow(*artificial, row, coefficient, 0);
        }
    }

    void pivot(const Symbol& leaving, const Symbol& entering) {
        Row row = takeRow(leaving);
        row.solveFor(leaving, entering);
        substitute(entering, row);
        putRow(entering, std::move(row));
    }

    // The first objective symbol whose coefficient is negative (never a dummy).
    static Symbol enteringSymbol(const Row& target) {
        for (const auto& cell : target.cells) {
            if (cell.symbol.type != SymbolType::Dummy && cell.coefficient < 0.0) return cell.symbol;
        }
        return Symbol{};
    }

    Symbol leavingRow(const Symbol& entering) const {
        double ratio = std::numeric_limits<double>::max();
        Symbol found;
        for (std::uint32_t owner : columns[entering.identifier]) {
            if (types[owner] == SymbolType::External) continue;
            const Row& row = rows[owner];
            double coefficient = row.coefficientFor(entering);
            if (coefficient < 0.0) {
                double candidate = -row.constant / coefficient;
                if (candidate < ratio) {
                    ratio = candidate;
                    found = symbolOf(owner);
                }
            }
        }
        return found;
    }

    // The objective's entering symbol: the first (by symbol order) of the changed ones whose
    // coefficient is negative, as a walk over the whole objective would find. Changed symbols
    // that are not negative are forgotten.
    Symbol enteringObjectiveSymbol() {
        std::uint32_t best = 0;
        std::size_t kept = 0;
        for (std::uint32_t identifier : objectiveChanges) {
            if (types[identifier] == SymbolType::Dummy) continue;
            if (!(objective.coefficients[identifier] < 0.0)) continue;
            objectiveChanges[kept++] = identifier;
            if (best == 0 || identifier < best) best = identifier;
        }
        objectiveChanges.resize(kept);
        return best ? symbolOf(best) : Symbol{};
    }

    void optimize(Row& target) {
        for (;;) {
            Symbol entering = enteringSymbol(target);
            if (!entering.isValid()) return;
            Symbol leaving = leavingRow(entering);
            if (!leaving.isValid()) throw std::logic_error("unbounded objective");
            pivot(leaving, entering);
        }
    }

    void optimizeObjective() {
        for (;;) {
            Symbol entering = enteringObjectiveSymbol();
            if (!entering.isValid()) return;
            Symbol leaving = leavingRow(entering);
            if (!leaving.isValid()) throw std::logic_error("unbounded objective");
            pivot(leaving, entering);
        }
    }

    // Restores feasibility after constants changed, keeping the objective optimal.
    void dualOptimize() {
        collectInfeasible = true;
        while (!infeasible.empty()) {
            Symbol leaving = infeasible.back();
            infeasible.pop_back();
            if (!isBasic(leaving)) continue;
            const Row& row = rows[leaving.identifier];
            if (nearZero(row.constant) || row.constant >= 0.0) continue;
            Symbol entering;
            double ratio = std::numeric_limits<double>::max();
            for (const auto& cell : row.cells) {
                if (cell.coefficient <= 0.0 || cell.symbol.type == SymbolType::Dummy) continue;
                double candidate = objective.coefficientFor(cell.symbol) / cell.coefficient;
                if (candidate < ratio) {
                    ratio = candidate;
                    entering = cell.symbol;
                }
            }
            if (!entering.isValid()) {
                collectInfeasible = false;
                infeasible.clear();
                throw std::logic_error("required constraints cannot hold after a change of constants");
            }
            pivot(leaving, entering);
        }
        collectInfeasible = false;
    }

    static Symbol anyPivotableSymbol(const Row& row) {
        for (const auto& cell : row.cells) {
            if (cell.symbol.type == SymbolType::Slack || cell.symbol.type == SymbolType::Error) return cell.symbol;
        }
        return Symbol{};
    }

    bool addWithArtificialVariable(const Row& row) {
        Symbol art = makeSymbol(SymbolType::Slack);
        putRow(art, row);
        artificial = std::make_unique<Row>(row);
        optimize(*artificial);
        bool success = nearZero(artificial->constant);
        artificial.reset();

        if (isBasic(art)) {
            Row basicRow = takeRow(art);
            if (basicRow.cells.empty()) return success;
            Symbol entering = anyPivotableSymbol(basicRow);
            if (!entering.isValid()) return false;
            basicRow.solveFor(art, entering);
            substitute(entering, basicRow);
            putRow(entering, std::move(basicRow));
        }
        removeFromRows(art);
        objective.take(art);
        return success;
    }

    void removeMarkerEffects(const Symbol& marker, double strengthValue) {
        if (isBasic(marker)) {
            addRowToObjective(rows[marker.identifier], -strengthValue);
        } else {
            addToObjective(marker, -strengthValue);
        }
    }

    Symbol markerLeavingRow(const Symbol& marker) const {
        double firstRatio = std::numeric_limits<double>::max();
        double secondRatio = firstRatio;
        Symbol first;
        Symbol second;
        Symbol third;
        for (std::uint32_t owner : columns[marker.identifier]) {
            const Row& row = rows[owner];
            double coefficient = row.coefficientFor(marker);
            if (coefficient == 0.0) continue;
            if (types[owner] == SymbolType::External) {
                if (!third.isValid()) third = symbolOf(owner);
            } else if (coefficient < 0.0) {
                double ratio = -row.constant / coefficient;
                if (ratio < firstRatio) {
                    firstRatio = ratio;
                    first = symbolOf(owner);
                }
            } else {
                double ratio = row.constant / coefficient;
                if (ratio < secondRatio) {
                    secondRatio = ratio;
                    second = symbolOf(owner);
                }
            }
        }
        if (first.isValid()) return first;
        if (second.isValid()) return second;
        return third;
    }

    void retainVariables(const SolverConstraint& constraint) {
        for (const auto& term : constraint.expression().terms) ++variables[*variableIndex.find(term.variable.identifier())].useCount;
    }

    // Forgets variables that no constraint mentions any more, so that a long-lived solver does
    // not keep the variables of views that are gone.
    void releaseVariables(const SolverConstraint& constraint) {
        for (const auto& term : constraint.expression().terms) {
            const std::uint32_t* found = variableIndex.find(term.variable.identifier());
            if (!found) continue;
            std::uint32_t index = *found;
            if (--variables[index].useCount > 0) continue;
            Symbol symbol = variables[index].symbol;
            // The last entry fills the gap.
            variableIndex.erase(term.variable.identifier());
            if (index + 1 != variables.size()) {
                variables[index] = std::move(variables.back());
                *variableIndex.find(variables[index].variable.identifier()) = index;
            }
            variables.pop_back();
            if (isBasic(symbol)) takeRow(symbol);
            removeFromRows(symbol);
            objective.take(symbol);
        }
    }

    // Shifts the constraint's marker so that its row reads the new constant; see Tag.
    void shiftMarker(const Tag& tag, double delta) {
        double shift = delta / tag.markerSign;
        const Symbol& marker = tag.marker;
        if (isBasic(marker)) {
            Row& row = rows[marker.identifier];
            row.constant -= shift;
            if (row.constant < 0.0) infeasible.push_back(marker);
        } else {
            for (std::uint32_t owner : columns[marker.identifier]) {
                Row& row = rows[owner];
                row.constant += row.coefficientFor(marker) * shift;
                if (types[owner] != SymbolType::External && row.constant < 0.0) infeasible.push_back(symbolOf(owner));
            }
            objective.constant += objective.coefficientFor(marker) * shift;
        }
        dualOptimize();
    }
};

ConstraintSolver::ConstraintSolver() : implementation_(std::make_unique<Implementation>()) {}
ConstraintSolver::~ConstraintSolver() = default;

bool ConstraintSolver::addConstraint(const SolverConstraint& constraint) {
    auto& state = *implementation_;
    if (!constraint.isValid() || state.constraints.find(constraint.identifier())) return false;

    Tag tag;
    Row row = state.createRow(constraint, tag);
    Symbol subject = Implementation::chooseSubject(row, tag);

    if (!subject.isValid() && Implementation::allDummies(row)) {
        if (!nearZero(row.constant)) return false;
        subject = tag.marker;
    }
    if (!subject.isValid()) {
        if (!state.addWithArtificialVariable(row)) {
            state.optimizeObjective();
            return false;
        }
    } else {
        row.solveFor(subject);
        state.substitute(subject, row);
        state.putRow(subject, std::move(row));
    }
    state.constraints.insert(constraint.identifier(), tag);
    state.retainVariables(constraint);
    state.optimizeObjective();
    return true;
}

bool ConstraintSolver::removeConstraint(const SolverConstraint& constraint) {
    auto& state = *implementation_;
    if (!constraint.isValid()) return false;
    const Tag* found = state.constraints.find(constraint.identifier());
    if (!found) return false;
    Tag tag = *found;
    state.constraints.erase(constraint.identifier());

    if (tag.marker.type == SymbolType::Error) state.removeMarkerEffects(tag.marker, constraint.strength());
    if (tag.other.type == SymbolType::Error) state.removeMarkerEffects(tag.other, constraint.strength());

    if (state.isBasic(tag.marker)) {
        state.takeRow(tag.marker);
    } else {
        Symbol leaving = state.markerLeavingRow(tag.marker);
        if (leaving.isValid()) {
            Row row = state.takeRow(leaving);
            row.solveFor(leaving, tag.marker);
            state.substitute(tag.marker, row);
        }
    }
    state.releaseVariables(constraint);
    state.optimizeObjective();
    return true;
}

bool ConstraintSolver::setConstant(const SolverConstraint& constraint, double constant) {
    auto& state = *implementation_;
    if (!constraint.isValid()) return false;
    const Tag* found = state.constraints.find(constraint.identifier());
    if (!found) return false;
    double delta = constant - constraint.expression().constant;
    if (delta == 0.0) return true;
    Tag tag = *found;
    constraint.data_->expression.constant = constant;
    if (tag.marker.type == SymbolType::Dummy && state.isBasic(tag.marker)) {
        // The constraint only repeated others; with a new constant it may contradict them, which
        // adding it afresh finds out.
        constraint.data_->expression.constant -= delta;
        removeConstraint(constraint);
        constraint.data_->expression.constant = constant;
        return addConstraint(constraint);
    }
    state.shiftMarker(tag, delta);
    return true;
}

bool ConstraintSolver::hasConstraint(const SolverConstraint& constraint) const {
    return constraint.isValid() && implementation_->constraints.find(constraint.identifier()) != nullptr;
}

std::size_t ConstraintSolver::constraintCount() const { return implementation_->constraints.size(); }

void ConstraintSolver::updateVariables() {
    auto& state = *implementation_;
    for (auto& entry : state.variables) {
        const Symbol& symbol = entry.symbol;
        entry.variable.setValue(state.isBasic(symbol) ? state.rows[symbol.identifier].constant : 0.0);
    }
}

void ConstraintSolver::reset() { implementation_ = std::make_unique<Implementation>(); }

}  // namespace platform::ui
