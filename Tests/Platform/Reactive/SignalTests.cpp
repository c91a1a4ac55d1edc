/*
 * Tests the reactive layer through its observable behaviour. Property holds a value and pushes it
 * to observers and bound targets. Signal carries values and completion through chained operators.
 * NotificationCenter sends each post to name-matched callbacks and signals, and Command runs a
 * signal-returning action one execution at a time. Sources are driven synchronously by set or
 * post, except the throttle test, which runs on a VirtualTimeScope clock advanced by hand. Ending
 * a Subscription by dispose or destruction stops delivery, and observerCount confirms the ending.
 */
#include "Platform/Reactive/Signal.hpp"

#include <gtest/gtest.h>

#include "Platform/Reactive/Command.hpp"
#include "Platform/Reactive/NotificationCenter.hpp"
#include "Platform/Reactive/Property.hpp"

namespace platform {
namespace {

// Subscribes before running drive, so values emitted during drive are captured, as is any value
// replayed at subscribe time. If keep is given, the subscription is moved into it and stays alive.
// Otherwise it is destroyed when collect returns, which ends delivery.
template <typename T>
std::vector<T> collect(const Signal<T>& signal, const std::function<void()>& drive, Subscription* keep = nullptr) {
    std::vector<T> values;
    Subscription subscription = signal.subscribe([&](const T& value) { values.push_back(value); });
    drive();
    if (keep) *keep = std::move(subscription);
    return values;
}

// observe replays the current value 1 at once, then reports every set and assignment with no
// equality check, so set(2) twice yields two 2s. After dispose, set(4) still changes the value,
// but seen stays at four entries and observerCount drops to 0.
TEST(PropertyTests, DeliversTheCurrentValueThenEveryWriteIncludingEqualOnes) {
    Property<int> count(1);
    std::vector<int> seen;
    auto subscription = count.observe([&](const int& value) { seen.push_back(value); });
    count.set(2);
    count.set(2);
    count = 3;
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 2, 3}));
    subscription.dispose();
    count.set(4);
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(count.value(), 4);
    EXPECT_EQ(count.observerCount(), 0u);
}

// observe<Screen> holds the owner weakly: use_count stays 1. Resetting the last shared_ptr
// therefore destroys the Screen, and with it the Screen's own Subscription, which removes the
// observer from the property.
TEST(PropertyTests, AnObserverEndsWithItsOwnerAndHoldsItWeakly) {
    struct Screen {
        std::vector<bool> values;
        Subscription observation;
    };
    Property<bool> signedIn(false);
    auto screen = std::make_shared<Screen>();
    screen->observation = signedIn.signal().observe<Screen>(screen, [](Screen& self, const bool& value) {
        self.values.push_back(value);
    });
    signedIn.set(true);
    EXPECT_EQ(screen->values, (std::vector<bool>{false, true}));
    EXPECT_EQ(screen.use_count(), 1);  // held weakly
    screen.reset();
    EXPECT_EQ(signedIn.observerCount(), 0u);
    signedIn.set(false);  // nobody left to call
}

// Disposing after the property has been destroyed, and disposing twice, must both do nothing; seen
// holds only the replayed 5.
TEST(PropertyTests, SubscriptionsOutlivingThePropertyAreHarmless) {
    Subscription subscription;
    std::vector<int> seen;
    {
        Property<int> value(5);
        subscription = value.observe([&](const int& current) { seen.push_back(current); });
    }
    subscription.dispose();
    subscription.dispose();
    EXPECT_EQ(seen, std::vector<int>{5}) << "the current value once, nothing when the property went away";
}

// bind subscribes the target to the signal at once, so target reads "10" (1 * 10) before any
// write, and unbind stops following. In the inner block, target is already unbound, so shortLived
// is the only observer. Destroying shortLived releases its binding and brings the count from 1
// back to 0.
TEST(PropertyTests, BindingFollowsASignalForTheLifeOfTheProperty) {
    Property<int> source(1);
    Property<std::string> target;
    target.bind(source.signal().map([](const int& value) { return std::to_string(value * 10); }));
    EXPECT_EQ(target.value(), "10");
    source.set(2);
    EXPECT_EQ(target.value(), "20");
    target.unbind();
    source.set(3);
    EXPECT_EQ(target.value(), "20");
    {
        Property<int> shortLived;
        shortLived.bind(source.signal());
        EXPECT_EQ(source.observerCount(), 1u);
    }
    EXPECT_EQ(source.observerCount(), 0u);
}

// Each collect subscribes to value as the previous drive left it, so the replayed first value is 0
// for the first line and 4 for the rest. skip(1) drops the replayed 0. distinctUntilChanged keeps
// the replayed 4 and collapses each repeated pair. filter keeps the replayed 4, then 2 and 4. In
// the map chain, skip(1) drops the replayed 16 before distinctUntilChanged sees 1, 1, 4, 9, 9, 16.
TEST(SignalTests, OperatorsTransformTheStream) {
    Property<int> value(0);
    auto drive = [&] {
        for (int next : {1, 1, 2, 3, 3, 4}) value.set(next);
    };
    EXPECT_EQ(collect(value.signal().skip(1), drive), (std::vector<int>{1, 1, 2, 3, 3, 4}));
    EXPECT_EQ(collect(value.signal().distinctUntilChanged(), drive), (std::vector<int>{4, 1, 2, 3, 4}));
    EXPECT_EQ(collect(value.signal().filter([](const int& v) { return v % 2 == 0; }), drive),
              (std::vector<int>{4, 2, 4}));
    EXPECT_EQ(collect(value.signal().map([](const int& v) { return v * v; }).skip(1).distinctUntilChanged(), drive),
              (std::vector<int>{1, 4, 9, 16}));
    // Both values arrive during subscribe, so drive has nothing to do: startWith puts 6 ahead of
    // the single value from just.
    EXPECT_EQ(collect(Signal<int>::just(7).startWith(6), [] {}), (std::vector<int>{6, 7}));
}

// Each write restarts a 0.5 s quiet period, and only the last value is sent. "abc" is written at
// 0.5, nothing has gone out by 0.875, and it is sent at exactly 1.0. skip(1) drops the replayed
// empty string. Disposing while "abcd" is pending means it is never sent, even after its deadline
// has passed.
TEST(SignalTests, ThrottleSendsOnceAfterTheQuietTime) {
    VirtualTimeScope time;
    Property<std::string> query("");
    std::vector<std::pair<double, std::string>> sent;
    auto subscription = query.signal().skip(1).throttle(0.5).subscribe([&](const std::string& text) {
        sent.push_back({time.now(), text});
    });
    // Steps that binary fractions hold exactly, so that instants compare exactly.
    query.set("a");
    time.advance(0.25);
    query.set("ab");
    time.advance(0.25);
    query.set("abc");
    time.advance(0.375);
    EXPECT_TRUE(sent.empty());
    time.advance(0.125);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].second, "abc");
    EXPECT_DOUBLE_EQ(sent[0].first, 1.0);
    query.set("abcd");
    subscription.dispose();
    time.advance(1);
    EXPECT_EQ(sent.size(), 1u);
}

// Nothing is emitted until every input has a value. Because Property replays, {1, "x"} arrives at
// subscribe, and each later change pairs the newest values. With never() as one input, the other
// input's replayed 0 and its change to 1 produce nothing.
TEST(SignalTests, CombineLatestWaitsForEveryInputThenSendsEachChange) {
    Property<int> number(1);
    Property<std::string> name("x");
    std::vector<std::tuple<int, std::string>> seen;
    auto subscription = combineLatest(number.signal(), name.signal()).subscribe([&](const auto& pair) {
        seen.push_back(pair);
    });
    number.set(2);
    name.set("y");
    EXPECT_EQ(seen, (std::vector<std::tuple<int, std::string>>{{1, "x"}, {2, "x"}, {2, "y"}}));

    Property<int> never(0);
    std::vector<std::tuple<int, int>> none;
    auto waiting = combineLatest(Signal<int>::never(), never.signal()).subscribe([&](const auto& pair) { none.push_back(pair); });
    never.set(1);
    EXPECT_TRUE(none.empty());
}

// just(3) delivers its value and completes within subscribe. Completion passes through map after
// the mapped 4, and empty() completes without any value.
TEST(SignalTests, CompletionPassesThroughAndEndsDelivery) {
    bool completed = false;
    std::vector<int> values;
    auto subscription = Signal<int>::just(3).map([](const int& v) { return v + 1; }).subscribe(
        [&](const int& v) { values.push_back(v); }, [&] { completed = true; });
    EXPECT_EQ(values, std::vector<int>{4});
    EXPECT_TRUE(completed);
    bool emptyCompleted = false;
    auto empty = Signal<Unit>::empty().subscribe([](const Unit&) {}, [&] { emptyCompleted = true; });
    EXPECT_TRUE(emptyCompleted);
}

// addObserver and signal both match on the name, so "Other" reaches neither. Disposing the
// callback observer stops only that observer; the stream still gets the second "Changed".
TEST(NotificationCenterTests, ObserversGetPostsUntilTheirSubscriptionEnds) {
    NotificationCenter center;
    std::vector<std::string> received;
    auto observer = center.addObserver("Changed", [&](const Notification& note) {
        received.push_back(note.userInfo.value("what", std::string()));
    });
    std::vector<std::string> streamed;
    auto stream = center.signal("Changed").map([](const Notification& note) { return note.name; }).subscribe(
        [&](const std::string& name) { streamed.push_back(name); });
    center.post("Changed", {{"what", "one"}});
    center.post("Other");
    observer.dispose();
    center.post("Changed", {{"what", "two"}});
    EXPECT_EQ(received, std::vector<std::string>{"one"});
    EXPECT_EQ(streamed, (std::vector<std::string>{"Changed", "Changed"}));
}

// The factory stores the inner observer in running and returns a Subscription that does nothing,
// so the first execution stays open until running->complete(). While it is open, execute(5)
// returns false without calling the factory, so started stays 2. executing replays false, turns
// true on start and false on completion. A disabled command also refuses to execute. An action
// returning empty() completes inside execute, so executing is already false afterwards.
TEST(CommandTests, ExecutesOnceAtATimeAndReportsExecuting) {
    Property<int> pending(0);
    std::shared_ptr<SignalObserver<Unit>> running;
    int started = 0;
    Command<int> command([&](const int& input) {
        started += input;
        return Signal<Unit>([&](const std::shared_ptr<SignalObserver<Unit>>& observer) {
            running = observer;
            return Subscription();
        });
    });
    std::vector<bool> executing;
    auto subscription = command.executing().observe([&](const bool& value) { executing.push_back(value); });
    EXPECT_TRUE(command.execute(2));
    EXPECT_FALSE(command.execute(5));
    running->complete();
    EXPECT_EQ(executing, (std::vector<bool>{false, true, false}));
    command.setEnabled(false);
    EXPECT_FALSE(command.execute(1));
    EXPECT_EQ(started, 2);

    Command<> immediate([](const Unit&) { return Signal<Unit>::empty(); });
    EXPECT_TRUE(immediate.execute());
    EXPECT_FALSE(immediate.executing().value());
}

}  // namespace
}  // namespace platform
