/*
 * Keeps a stack of open groups, each collecting the properties changed while it is innermost.
 * endGroup turns an enabled group into a live record with a run-loop timer. owners_ gives each
 * property one owning live record, so a newer record interrupts an older one, which finishes early
 * once it has lost every property. finish() releases ownership, marks the history copy finished
 * and calls the completion with whether the record ran uninterrupted.
 */
#include "Platform/UIKit/Animation.hpp"

#include <algorithm>

#include "Platform/Dispatch/RunLoop.hpp"

namespace platform::ui {

namespace {
constexpr std::size_t kHistoryLimit = 512;
constexpr double kDefaultTransactionDuration = 0.25;
}  // namespace

AnimationCenter& AnimationCenter::shared() {
    static AnimationCenter center;
    return center;
}

void AnimationCenter::beginViewAnimation(double duration, double delay, unsigned options, Completion completion) {
    Group group;
    group.record.kind = AnimationRecord::Kind::View;
    // A negative duration or delay is clamped to zero.
    group.record.duration = std::max(0.0, duration);
    group.record.delay = std::max(0.0, delay);
    group.record.options = options;
    group.record.startTime = RunLoop::main().now();
    group.completion = std::move(completion);
    groups_.push_back(std::move(group));
}

void AnimationCenter::beginWithoutAnimation() {
    Group group;
    // A disabled group swallows changes: noteChange ignores them and endGroup records nothing.
    group.isEnabled = false;
    groups_.push_back(std::move(group));
}

void AnimationCenter::beginTransaction() {
    Group group;
    group.record.kind = AnimationRecord::Kind::Transaction;
    group.record.duration = kDefaultTransactionDuration;
    group.record.startTime = RunLoop::main().now();
    groups_.push_back(std::move(group));
}

void AnimationCenter::endGroup() {
    // An end without a matching begin is ignored.
    if (groups_.empty()) return;
    Group group = std::move(groups_.back());
    groups_.pop_back();
    if (!group.isEnabled) return;

    AnimationRecord record = std::move(group.record);
    record.identifier = nextIdentifier_++;
    // The start time is reset to the end of the group, when the changes take effect.
    record.startTime = RunLoop::main().now();
    Completion completion = std::move(group.completion);
    if (record.kind == AnimationRecord::Kind::Transaction) {
        auto done = std::move(group.transactionCompletion);
        if (done) completion = [done = std::move(done)](bool) { done(); };
        // An empty transaction has used an identifier but records nothing, and its block is posted
        // with true. A view animation with no properties is still recorded and timed.
        if (record.properties.empty()) {
            if (completion) RunLoop::main().post([completion = std::move(completion)] { completion(true); });
            return;
        }
    }

    for (const auto& property : record.properties) {
        auto owner = owners_.find(property);
        // Taking a property from another live record interrupts that record.
        if (owner != owners_.end() && owner->second != record.identifier) propertyEnded(owner->second, true);
        owners_[property] = record.identifier;
    }
    Live live;
    live.record = record;
    live.completion = std::move(completion);
    live.remaining = record.properties.size();
    std::uint64_t identifier = record.identifier;
    // The timer captures only the identifier, so the callback does nothing if the record has
    // already finished or been reset.
    live.timerToken = RunLoop::main().schedule(record.delay + record.duration, [this, identifier] { finish(identifier); });
    live_.emplace(identifier, std::move(live));
    remember(record);
}

void AnimationCenter::propertyEnded(std::uint64_t recordIdentifier, bool interrupted) {
    auto found = live_.find(recordIdentifier);
    if (found == live_.end()) return;
    Live& live = found->second;
    if (interrupted) live.record.wasInterrupted = true;
    // Example: a record with two properties loses one to a newer animation (remaining 1) and keeps
    // its timer. Losing the second cancels the timer and finishes the record on a later turn with
    // finished false.
    if (live.remaining > 0) --live.remaining;
    if (live.remaining == 0 && interrupted) {
        // Every property was taken over: the animation is over now, not at its planned end.
        RunLoop::main().cancelScheduled(live.timerToken);
        // The finish is posted rather than called, so the completion does not run inside the
        // endGroup that took over.
        RunLoop::main().post([this, recordIdentifier] { finish(recordIdentifier); });
    }
}

void AnimationCenter::finish(std::uint64_t recordIdentifier) {
    auto found = live_.find(recordIdentifier);
    if (found == live_.end()) return;
    Live live = std::move(found->second);
    live_.erase(found);
    for (const auto& property : live.record.properties) {
        auto owner = owners_.find(property);
        // Only entries still owned by this record are removed; properties that were taken over
        // belong to the newer record.
        if (owner != owners_.end() && owner->second == recordIdentifier) owners_.erase(owner);
    }
    live.record.isFinished = true;
    for (auto& entry : history_) {
        // The history copy is updated only if it has not aged out.
        if (entry.identifier == recordIdentifier) entry = live.record;
    }
    // finished is false when any property was taken over, even if the timer fired.
    if (live.completion) live.completion(!live.record.wasInterrupted);
}

void AnimationCenter::remember(const AnimationRecord& record) {
    history_.push_back(record);
    if (history_.size() > kHistoryLimit) history_.erase(history_.begin());
}

void AnimationCenter::noteChange(std::uint64_t object, std::string_view key, bool belongsToView, bool actionDisabled) {
    // Only the innermost group matters, so a disabled group nested inside an animation drops the
    // change.
    if (groups_.empty()) return;
    Group& group = groups_.back();
    if (!group.isEnabled) return;
    // Transactions skip view-owned layers, disabled actions and a zero duration, while view
    // animations take every change.
    if (group.record.kind == AnimationRecord::Kind::Transaction &&
        (belongsToView || group.disableActions || actionDisabled || group.record.duration <= 0)) {
        return;
    }
    AnimatedProperty property{object, std::string(key)};
    auto& properties = group.record.properties;
    // Each property is listed once per record, however often it changes.
    if (std::find(properties.begin(), properties.end(), property) == properties.end()) properties.push_back(property);
}

namespace {
// Searches outward for the nearest enabled transaction, passing over view animations and disabled
// groups nested inside it, and returns null when none is open.
template <typename Groups>
auto* innermostTransaction(Groups& groups) {
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        if (it->record.kind == AnimationRecord::Kind::Transaction && it->isEnabled) return &*it;
    }
    return static_cast<decltype(&groups.back())>(nullptr);
}
}  // namespace

void AnimationCenter::setTransactionDuration(double duration) {
    if (auto* group = innermostTransaction(groups_)) group->record.duration = std::max(0.0, duration);
}

double AnimationCenter::transactionDuration() const {
    auto* group = innermostTransaction(groups_);
    return group ? group->record.duration : kDefaultTransactionDuration;
}

void AnimationCenter::setTransactionDisableActions(bool disabled) {
    if (auto* group = innermostTransaction(groups_)) group->disableActions = disabled;
}

bool AnimationCenter::transactionDisablesActions() const {
    auto* group = innermostTransaction(groups_);
    return group && group->disableActions;
}

void AnimationCenter::setTransactionCompletion(std::function<void()> completion) {
    if (auto* group = innermostTransaction(groups_)) group->transactionCompletion = std::move(completion);
}

void AnimationCenter::setTransactionTimingFunction(std::string name) {
    if (auto* group = innermostTransaction(groups_)) group->record.timingFunction = std::move(name);
}

bool AnimationCenter::isInsideAnimation() const {
    // A transaction or a disabled group on top hides an outer view animation.
    return !groups_.empty() && groups_.back().isEnabled && groups_.back().record.kind == AnimationRecord::Kind::View;
}

std::vector<AnimationRecord> AnimationCenter::records() const { return history_; }

std::optional<AnimationRecord> AnimationCenter::lastAnimation(std::uint64_t object, std::string_view key) const {
    // Searches newest first, so the most recent record wins; records that have aged out of history
    // are not found.
    for (auto it = history_.rbegin(); it != history_.rend(); ++it) {
        for (const auto& property : it->properties) {
            if (property.object == object && property.key == key) return *it;
        }
    }
    return std::nullopt;
}

bool AnimationCenter::isAnimating(std::uint64_t object, std::string_view key) const {
    return owners_.count(AnimatedProperty{object, std::string(key)}) > 0;
}

void AnimationCenter::resetForTesting() {
    // Timers are cancelled first; finishes that were already posted find no live record and do
    // nothing.
    for (auto& [identifier, live] : live_) RunLoop::main().cancelScheduled(live.timerToken);
    live_.clear();
    owners_.clear();
    history_.clear();
    groups_.clear();
}

void animate(double duration, double delay, unsigned options, const std::function<void()>& changes,
             AnimationCenter::Completion completion) {
    auto& center = AnimationCenter::shared();
    center.beginViewAnimation(duration, delay, options, std::move(completion));
    // The group is ended even when the block throws, which keeps the stack balanced, and the
    // exception is rethrown.
    try {
        if (changes) changes();
    } catch (...) {
        center.endGroup();
        throw;
    }
    center.endGroup();
}

void animate(double duration, const std::function<void()>& changes, AnimationCenter::Completion completion) {
    animate(duration, 0, 0, changes, std::move(completion));
}

void performWithoutAnimation(const std::function<void()>& changes) {
    auto& center = AnimationCenter::shared();
    center.beginWithoutAnimation();
    try {
        if (changes) changes();
    } catch (...) {
        center.endGroup();
        throw;
    }
    center.endGroup();
}

// commit ends whatever group is innermost, so each commit must pair with a begin.
void Transaction::begin() { AnimationCenter::shared().beginTransaction(); }
void Transaction::commit() { AnimationCenter::shared().endGroup(); }
void Transaction::setAnimationDuration(double seconds) { AnimationCenter::shared().setTransactionDuration(seconds); }
double Transaction::animationDuration() { return AnimationCenter::shared().transactionDuration(); }
void Transaction::setDisableActions(bool disabled) { AnimationCenter::shared().setTransactionDisableActions(disabled); }
bool Transaction::disableActions() { return AnimationCenter::shared().transactionDisablesActions(); }
void Transaction::setAnimationTimingFunction(std::string name) {
    AnimationCenter::shared().setTransactionTimingFunction(std::move(name));
}
void Transaction::setCompletionBlock(std::function<void()> completion) {
    AnimationCenter::shared().setTransactionCompletion(std::move(completion));
}

}  // namespace platform::ui
