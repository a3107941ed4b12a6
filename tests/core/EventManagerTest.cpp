/*
 * Tests how EventManager matches payloads to handlers by type, in what order it calls them and
 * what happens when the list changes during a call. Listeners write what they receive into one
 * shared Log, so a single vector shows the order across all of them and is compared whole.
 * Handlers are built from a target and a method; Unsubscribe takes an equal handler built anew, so
 * no token is kept. The log has to outlive the listeners, and the listeners every trigger that can
 * reach them.
 */
#include "core/EventManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tw {
namespace {

using Log = std::vector<std::string>;

struct Score {
    int points = 0;
};
struct Damage {
    int amount = 0;
};
struct Hit {
    int strength = 0;
};
// Adds nothing to Hit, yet it is a type of its own, which is what the keying test relies on.
struct CriticalHit : Hit {};

// Each N gives a distinct type, a cheap source of many event types.
template <int N>
struct Tag {};

/// Logs every payload it receives, tagged with its name and the payload's type.
class Listener {
public:
    Listener(std::string name, Log& log) : _name(std::move(name)), _log(log) {}

    void OnScore(const Score& score) { Write("score", score.points); }
    void OnDamage(Damage damage) { Write("damage", damage.amount); }  // by value is allowed too
    void OnInt(const int& value) { Write("int", value); }
    void OnHit(const Hit& hit) { Write("hit", hit.strength); }
    void OnCriticalHit(const CriticalHit& hit) { Write("critical", hit.strength); }

    // The stored pointer is good only while the payload lives, so a test has to trigger with a
    // named object and not a temporary.
    void KeepAddress(const Score& score) { lastScore = &score; }

    /// Runs `action` inside the next call of OnScoreThenAct, after logging it.
    void OnScoreThenAct(const Score& score) {
        OnScore(score);
        if (_duringNext) {
            // The action is moved to a local first, so it could set a new `_duringNext` without
            // replacing the function that is running.
            std::function<void()> action = std::move(_duringNext);
            action();
        }
    }
    void DuringNextScore(std::function<void()> action) { _duringNext = std::move(action); }

    const Score* lastScore = nullptr;

private:
    void Write(const char* type, int value) {
        _log.push_back(_name + "." + type + "(" + std::to_string(value) + ")");
    }

    std::string _name;
    // Held by reference: several listeners append to the same log.
    Log& _log;
    std::function<void()> _duringNext;
};

// Deduces the payload type from the method. It fits only methods that take a const reference, so
// OnDamage, which takes its payload by value, is subscribed with Handler directly.
template <class T>
Handler<const T&> Of(Listener& listener, void (Listener::*method)(const T&)) {
    return Handler<const T&>::Of(&listener, method);
}

TEST(EventManagerTest, TriggerWithNoHandlersForTheTypeDoesNothing) {
    Log log;
    Listener a("a", log);
    EventManager events;

    events.TriggerEvent(Score{1});
    events.Unsubscribe(Of(a, &Listener::OnScore));  // no list for Score yet
    EXPECT_EQ(events.Count<Score>(), 0u);

    events.Subscribe(Of(a, &Listener::OnScore));
    events.Unsubscribe(Of(a, &Listener::OnScore));
    events.TriggerEvent(Score{2});

    EXPECT_EQ(events.Count<Score>(), 0u);
    EXPECT_TRUE(log.empty());
}

TEST(EventManagerTest, HandlersOfOneTypeAreNeverCalledForAnother) {
    Log log;
    Listener a("a", log);
    EventManager events;
    events.Subscribe(Of(a, &Listener::OnScore));
    events.Subscribe(Handler<const Damage&>::Of(&a, &Listener::OnDamage));
    events.Subscribe(Of(a, &Listener::OnInt));
    events.Subscribe(Of(a, &Listener::OnHit));

    struct Case {
        const char* name;
        std::function<void()> trigger;
        Log expected;
    };
    // The key is the static type given to TriggerEvent: 6L is deduced as long and misses the int
    // handler, and CriticalHit misses the Hit handler. Naming Hit explicitly binds the base part,
    // so 8 arrives.
    const Case cases[] = {
        {"score", [&] { events.TriggerEvent(Score{3}); }, {"a.score(3)"}},
        {"damage", [&] { events.TriggerEvent(Damage{4}); }, {"a.damage(4)"}},
        {"int", [&] { events.TriggerEvent(5); }, {"a.int(5)"}},
        {"a type nobody subscribed to", [&] { events.TriggerEvent(Tag<0>{}); }, {}},
        {"long is not int", [&] { events.TriggerEvent(6L); }, {}},
        {"a derived payload is keyed by its own type", [&] { events.TriggerEvent(CriticalHit{{7}}); }, {}},
        {"a derived payload triggered as its base",
         [&] { events.TriggerEvent<Hit>(CriticalHit{{8}}); },
         {"a.hit(8)"}},
    };
    for (const Case& c : cases) {
        // The cases share one log, so it is emptied before each.
        log.clear();
        c.trigger();
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

TEST(EventManagerTest, RunsHandlersInOrderAndUnsubscribeRemovesTheLastEqualEntry) {
    Log log;
    Listener a("a", log);
    Listener b("b", log);
    EventManager events;
    events.Subscribe(Of(a, &Listener::OnScore));
    events.Subscribe(Of(b, &Listener::OnScore));
    events.Subscribe(Of(a, &Listener::OnScore));

    events.TriggerEvent(Score{1});
    EXPECT_EQ(log, (Log{"a.score(1)", "b.score(1)", "a.score(1)"}));

    // The list is a, b, a. Removing the last equal entry leaves a, b; removing the first would
    // leave b, a and fail the check below.
    events.Unsubscribe(Of(a, &Listener::OnScore));
    events.Unsubscribe(Of(a, &Listener::OnHit));  // same target, other type: not in Score's list
    log.clear();
    events.TriggerEvent(Score{2});
    EXPECT_EQ(log, (Log{"a.score(2)", "b.score(2)"}));
}

TEST(EventManagerTest, HandlersReceiveTheTriggeringObjectItself) {
    Log log;
    Listener a("a", log);
    Listener b("b", log);
    EventManager events;
    events.Subscribe(Of(a, &Listener::KeepAddress));
    events.Subscribe(Of(b, &Listener::KeepAddress));

    const Score score{9};
    events.TriggerEvent(score);

    // Equal addresses show that both handlers saw the caller's object and not a copy.
    EXPECT_EQ(a.lastScore, &score);
    EXPECT_EQ(b.lastScore, &score);
}

// The fold subscribes one empty handler per tag type, and the unary plus turns each lambda into a
// plain function pointer.
template <int... N>
void SubscribeTags(EventManager& events, std::integer_sequence<int, N...>) {
    (events.Subscribe(Handler<const Tag<N>&>::Of(+[](const Tag<N>&) {})), ...);
}

TEST(EventManagerTest, ChangesDuringATriggerApplyFromTheNextTrigger) {
    Log log;
    Listener a("a", log);
    Listener b("b", log);
    Listener c("c", log);
    EventManager events;
    events.Subscribe(Of(a, &Listener::OnScoreThenAct));
    events.Subscribe(Of(b, &Listener::OnScore));

    // Enough new types to make the table grow while Score's list is being called.
    a.DuringNextScore([&] {
        // This runs inside a's own handler: a leaves, c joins and 64 new types arrive. The running
        // trigger still goes on to b and does not call c.
        events.Unsubscribe(Of(a, &Listener::OnScoreThenAct));
        events.Subscribe(Of(c, &Listener::OnScore));
        SubscribeTags(events, std::make_integer_sequence<int, 64>{});
    });

    events.TriggerEvent(Score{1});
    EXPECT_EQ(log, (Log{"a.score(1)", "b.score(1)"}));

    log.clear();
    events.TriggerEvent(Score{2});
    // Now the changes count: a is gone and c follows b.
    EXPECT_EQ(log, (Log{"b.score(2)", "c.score(2)"}));
    // Tag<63> is the last of the 64, numbered from 0, so the subscriptions made during the trigger
    // were kept.
    EXPECT_EQ(events.Count<Tag<63>>(), 1u);
}

}  // namespace
}  // namespace tw
