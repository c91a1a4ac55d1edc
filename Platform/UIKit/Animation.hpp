#pragma once
// Animations on the run loop's clock. Nothing moves on screen: a change made inside an animation
// takes its final value at once, and the animation is recorded (what changed, duration, delay,
// options) so that tests can see it. Its completion runs on the main run loop after delay +
// duration with finished = true, or with finished = false when a later animation took over one of
// its properties before it ended. Transactions group layer changes in the same way for layers
// that do not belong to a view. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

namespace AnimationOption {
inline constexpr unsigned kLayoutSubviews = 1u << 0;
inline constexpr unsigned kAllowUserInteraction = 1u << 1;
inline constexpr unsigned kBeginFromCurrentState = 1u << 2;
inline constexpr unsigned kRepeat = 1u << 3;
inline constexpr unsigned kAutoreverse = 1u << 4;
inline constexpr unsigned kCurveEaseInOut = 0u << 16;
inline constexpr unsigned kCurveEaseIn = 1u << 16;
inline constexpr unsigned kCurveEaseOut = 2u << 16;
inline constexpr unsigned kCurveLinear = 3u << 16;
}  // namespace AnimationOption

struct AnimatedProperty {
    std::uint64_t object = 0;  // the layer's identifier
    std::string key;           // "position", "bounds", "opacity", "backgroundColor", ...
    bool operator==(const AnimatedProperty&) const = default;
    bool operator<(const AnimatedProperty& other) const {
        return object != other.object ? object < other.object : key < other.key;
    }
};

struct AnimationRecord {
    enum class Kind { View, Transaction };
    std::uint64_t identifier = 0;
    Kind kind = Kind::View;
    double startTime = 0;  // run loop clock
    double delay = 0;
    double duration = 0;
    unsigned options = 0;
    std::string timingFunction;  // transactions: "linear", "easeInEaseOut", ...
    std::vector<AnimatedProperty> properties;
    bool isFinished = false;
    bool wasInterrupted = false;
};

class AnimationCenter {
public:
    using Completion = std::function<void(bool finished)>;

    static AnimationCenter& shared();

    void beginViewAnimation(double duration, double delay, unsigned options, Completion completion);
    void beginWithoutAnimation();
    void beginTransaction();
    // Ends the innermost group and schedules its completion.
    void endGroup();

    // Called by views and layers for every animatable change.
    void noteChange(std::uint64_t object, std::string_view key, bool belongsToView, bool actionDisabled);

    // Transaction settings of the innermost open transaction.
    void setTransactionDuration(double duration);
    double transactionDuration() const;
    void setTransactionDisableActions(bool disabled);
    bool transactionDisablesActions() const;
    void setTransactionCompletion(std::function<void()> completion);
    void setTransactionTimingFunction(std::string name);

    bool isInsideAnimation() const;

    // The animations recorded (the most recent few hundred), oldest first.
    std::vector<AnimationRecord> records() const;
    // The last record that animated this property, if any.
    std::optional<AnimationRecord> lastAnimation(std::uint64_t object, std::string_view key) const;
    bool isAnimating(std::uint64_t object, std::string_view key) const;
    void resetForTesting();

private:
    struct Group {
        AnimationRecord record;
        bool isEnabled = true;
        bool disableActions = false;
        Completion completion;
        std::function<void()> transactionCompletion;
    };
    struct Live {
        AnimationRecord record;
        Completion completion;
        std::size_t remaining = 0;
        std::uint64_t timerToken = 0;
    };

    AnimationCenter() = default;
    void propertyEnded(std::uint64_t recordIdentifier, bool interrupted);
    void finish(std::uint64_t recordIdentifier);
    void remember(const AnimationRecord& record);

    std::vector<Group> groups_;
    std::map<std::uint64_t, Live> live_;
    std::map<AnimatedProperty, std::uint64_t> owners_;
    std::vector<AnimationRecord> history_;
    std::uint64_t nextIdentifier_ = 1;
};

// Animates the changes a block makes (final values at once; completion on the clock).
void animate(double duration, double delay, unsigned options, const std::function<void()>& changes,
             AnimationCenter::Completion completion = {});
void animate(double duration, const std::function<void()>& changes, AnimationCenter::Completion completion = {});
void performWithoutAnimation(const std::function<void()>& changes);

// Groups layer changes; a transaction with a duration animates the changes of layers that do
// not belong to views, unless actions are disabled.
class Transaction {
public:
    static void begin();
    static void commit();
    static void setAnimationDuration(double seconds);
    static double animationDuration();
    static void setDisableActions(bool disabled);
    static bool disableActions();
    static void setAnimationTimingFunction(std::string name);
    static void setCompletionBlock(std::function<void()> completion);
};

}  // namespace platform::ui
