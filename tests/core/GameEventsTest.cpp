#include "core/GameEvents.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace tw {
namespace {

using Log = std::vector<std::string>;

std::string Format(const char* format, auto... values) {
    char text[160];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

/// Writes its name to a shared log whenever one of its operations is called.
class Listener {
public:
    Listener(std::string name, Log& log) : _name(std::move(name)), _log(log) {}

    void Ping() {
        _log.push_back(_name);
        if (_duringPing) {
            std::function<void()> action = std::move(_duringPing);  // only on the first call
            action();
        }
    }
    void Pong() { _log.push_back(_name + ".Pong"); }
    void PingConst() const { _log.push_back(_name + ".PingConst"); }
    void TakeValue(int value) { _log.push_back(Format("%s(%d)", _name.c_str(), value)); }
    void TakeConstRef(const int& value) { _log.push_back(Format("%s(&%d)", _name.c_str(), value)); }
    virtual void Speak(int value) { _log.push_back(Format("%s.Speak(%d)", _name.c_str(), value)); }

    /// Runs `action` inside the next call of Ping, after logging it.
    void DuringNextPing(std::function<void()> action) { _duringPing = std::move(action); }

    virtual ~Listener() = default;

private:
    std::string _name;
    Log& _log;
    std::function<void()> _duringPing;
};

class LoudListener : public Listener {
public:
    using Listener::Listener;
    void Speak(int value) override { Listener::TakeValue(value * 100); }
};

class Other {
public:
    virtual ~Other() = default;
    void Ping() { ++_pings; }

private:
    int _pings = 0;
};

/// Listener as the second of two polymorphic bases, so that it sits away from the object's address.
class TwoFaced : public Other, public Listener {
public:
    using Listener::Listener;
};

Log* freeLog = nullptr;
void FreePing() {
    freeLog->push_back("free");
}
void FreePong() {
    freeLog->push_back("free.Pong");
}
void FreeTakeValue(int value) {
    freeLog->push_back(Format("free(%d)", value));
}
void FreeTakeOther(int value) {
    freeLog->push_back(Format("other(%d)", value));
}

// ---------------------------------------------------------------------------------------------------------

template <class H, class... Operation>
concept Makes = requires(Operation... operation) {
    H::Of(operation...);
};

// Operations take each payload by value or by const reference, never with a conversion or as a
// reference to a copy that the handler would only think it changes.
static_assert(Makes<Handler<int>, Listener*, void (Listener::*)(int)>);
static_assert(Makes<Handler<int>, Listener*, void (Listener::*)(const int&)>);
static_assert(Makes<Handler<int>, LoudListener*, void (Listener::*)(int)>);
static_assert(Makes<Handler<>, const Listener*, void (Listener::*)() const>);
static_assert(Makes<Handler<Level&>, void (*)(const Level&)>);
static_assert(!Makes<Handler<float>, Listener*, void (Listener::*)(int)>);
static_assert(!Makes<Handler<int>, Listener*, void (Listener::*)(int&)>);
static_assert(!Makes<Handler<int, int>, Listener*, void (Listener::*)(int)>);
static_assert(!Makes<Handler<>, const Listener*, void (Listener::*)()>);
static_assert(!Makes<Handler<int>, Other*, void (Listener::*)(int)>);
static_assert(!Makes<Handler<float>, void (*)(int)>);

TEST(HandlerTest, IsEqualExactlyWhenTargetAndOperationAreEqual) {
    Log log;
    Listener a("a", log);
    Listener b("b", log);
    LoudListener loud("loud", log);
    TwoFaced twoFaced("twoFaced", log);
    using H = Handler<int>;
    struct Case {
        const char* name;
        H lhs;
        H rhs;
        bool equal;
    };
    const Case cases[] = {
        {"same target and method", H::Of(&a, &Listener::TakeValue), H::Of(&a, &Listener::TakeValue), true},
        {"other target of the same class", H::Of(&a, &Listener::TakeValue), H::Of(&b, &Listener::TakeValue),
         false},
        {"other method of the same target", H::Of(&a, &Listener::TakeValue),
         H::Of(&a, &Listener::TakeConstRef), false},
        {"same virtual method via derived and base pointer", H::Of(&loud, &Listener::Speak),
         H::Of(static_cast<Listener*>(&loud), &Listener::Speak), true},
        // Operations are identified as they are named, so subscribe and unsubscribe name them alike.
        {"an override named through its own class", H::Of(&loud, &Listener::Speak),
         H::Of(&loud, &LoudListener::Speak), false},
        {"same free function", H::Of(&FreeTakeValue), H::Of(&FreeTakeValue), true},
        {"other free function", H::Of(&FreeTakeValue), H::Of(&FreeTakeOther), false},
        {"member against free function", H::Of(&a, &Listener::TakeValue), H::Of(&FreeTakeValue), false},
        {"two empty handlers", H(), H(), true},
        {"empty against free function", H(), H::Of(&FreeTakeValue), false},
        {"method of a second base through the derived object", H::Of(&twoFaced, &Listener::TakeValue),
         H::Of(static_cast<Listener*>(&twoFaced), &Listener::TakeValue), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.lhs == c.rhs, c.equal) << c.name;
        EXPECT_EQ(c.rhs == c.lhs, c.equal) << c.name;
    }

    // A const and a non-const operation are different operations, even on one target.
    EXPECT_FALSE(Handler<>::Of(&a, &Listener::Ping) == Handler<>::Of(&a, &Listener::PingConst));
    EXPECT_FALSE(Handler<>::Of(&a, &Listener::Ping) == Handler<>::Of(&a, &Listener::Pong));
    EXPECT_FALSE(Handler<>::Of(&FreePing) == Handler<>::Of(&FreePong));
}

TEST(HandlerTest, CallsItsOperationOnItsTargetWithThePayload) {
    Log log;
    freeLog = &log;
    Listener a("a", log);
    const Listener constant("constant", log);
    LoudListener loud("loud", log);
    TwoFaced twoFaced("twoFaced", log);
    ASSERT_NE(static_cast<void*>(&twoFaced), static_cast<void*>(static_cast<Listener*>(&twoFaced)));

    Handler<int>::Of(&a, &Listener::TakeValue)(7);
    Handler<int>::Of(&a, &Listener::TakeConstRef)(-8);
    Handler<>::Of(&constant, &Listener::PingConst)();
    Handler<int>::Of(static_cast<Listener*>(&loud), &Listener::Speak)(3);  // virtual: the override runs
    Handler<int>::Of(&twoFaced, &Listener::TakeValue)(4);  // the Listener part, not the Other part
    const Handler<int> free = Handler<int>::Of(&FreeTakeValue);
    free(9);
    const Handler<int> empty;
    empty(10);

    EXPECT_EQ(log, (Log{"a(7)", "a(&-8)", "constant.PingConst", "loud(300)", "twoFaced(4)", "free(9)"}));
    EXPECT_FALSE(empty);
    EXPECT_TRUE(free);
}

// ---------------------------------------------------------------------------------------------------------

class GameEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameEvents::Clear();
        freeLog = &_log;
    }
    void TearDown() override { GameEvents::Clear(); }

    Log _log;
    Listener _a{"a", _log};
    Listener _b{"b", _log};
    Listener _c{"c", _log};
};

/// Subscribes to all sixteen events and logs each call with its payload, as a manager would.
class HubRecorder {
public:
    HubRecorder(Log& log, const Level* expectedLevel) : _log(log), _expectedLevel(expectedLevel) {}

    void Initialize() {
        GameEvents::OnGameUpdate.Subscribe(this, &HubRecorder::OnUpdate);
        GameEvents::OnGameStart.Subscribe(this, &HubRecorder::GameStarted);
        GameEvents::OnGameLoose.Subscribe(this, &HubRecorder::GameLost);
        GameEvents::OnGateCatalysed.Subscribe(this, &HubRecorder::GateCatalysed);
        GameEvents::OnLevelLoad.Subscribe(this, &HubRecorder::LevelLoaded);
        GameEvents::OnLevelStartClick.Subscribe(this, &HubRecorder::LevelStartClicked);
        GameEvents::OnFinishAchieved.Subscribe(this, &HubRecorder::FinishAchieved);
        GameEvents::OnLevelEnd.Subscribe(this, &HubRecorder::LevelEnded);
        GameEvents::OnLevelRewardCollected.Subscribe(this, &HubRecorder::RewardCollected);
        GameEvents::OnReplayBtn.Subscribe(this, &HubRecorder::ReplayPressed);
        GameEvents::OnDrag.Subscribe(this, &HubRecorder::Dragged);
        GameEvents::OnCrowdFightStart.Subscribe(this, &HubRecorder::CrowdFightStarted);
        GameEvents::OnCrowdFightEnd.Subscribe(this, &HubRecorder::CrowdFightEnded);
        GameEvents::OnBossFightStart.Subscribe(this, &HubRecorder::BossFightStarted);
        GameEvents::OnBossFightEnd.Subscribe(this, &HubRecorder::BossFightEnded);
        GameEvents::OnManDead.Subscribe(this, &HubRecorder::ManDied);
    }

    void DeInitialize() {
        GameEvents::OnGameUpdate.Unsubscribe(this, &HubRecorder::OnUpdate);
        GameEvents::OnGameStart.Unsubscribe(this, &HubRecorder::GameStarted);
        GameEvents::OnGameLoose.Unsubscribe(this, &HubRecorder::GameLost);
        GameEvents::OnGateCatalysed.Unsubscribe(this, &HubRecorder::GateCatalysed);
        GameEvents::OnLevelLoad.Unsubscribe(this, &HubRecorder::LevelLoaded);
        GameEvents::OnLevelStartClick.Unsubscribe(this, &HubRecorder::LevelStartClicked);
        GameEvents::OnFinishAchieved.Unsubscribe(this, &HubRecorder::FinishAchieved);
        GameEvents::OnLevelEnd.Unsubscribe(this, &HubRecorder::LevelEnded);
        GameEvents::OnLevelRewardCollected.Unsubscribe(this, &HubRecorder::RewardCollected);
        GameEvents::OnReplayBtn.Unsubscribe(this, &HubRecorder::ReplayPressed);
        GameEvents::OnDrag.Unsubscribe(this, &HubRecorder::Dragged);
        GameEvents::OnCrowdFightStart.Unsubscribe(this, &HubRecorder::CrowdFightStarted);
        GameEvents::OnCrowdFightEnd.Unsubscribe(this, &HubRecorder::CrowdFightEnded);
        GameEvents::OnBossFightStart.Unsubscribe(this, &HubRecorder::BossFightStarted);
        GameEvents::OnBossFightEnd.Unsubscribe(this, &HubRecorder::BossFightEnded);
        GameEvents::OnManDead.Unsubscribe(this, &HubRecorder::ManDied);
    }

private:
    void OnUpdate(float deltaTime) { _log.push_back(Format("OnGameUpdate(%g)", deltaTime)); }
    void GameStarted() { _log.push_back("OnGameStart"); }
    void GameLost() { _log.push_back("OnGameLoose"); }
    void GateCatalysed(int value) { _log.push_back(Format("OnGateCatalysed(%d)", value)); }
    void LevelLoaded(Level& level) {
        _log.push_back(&level == _expectedLevel ? "OnLevelLoad(that level)" : "OnLevelLoad(another level)");
    }
    void LevelStartClicked() { _log.push_back("OnLevelStartClick"); }
    void FinishAchieved() { _log.push_back("OnFinishAchieved"); }
    void LevelEnded(int reward) { _log.push_back(Format("OnLevelEnd(%d)", reward)); }
    void RewardCollected(int value) { _log.push_back(Format("OnLevelRewardCollected(%d)", value)); }
    void ReplayPressed() { _log.push_back("OnReplayBtn"); }
    void Dragged(Vec2 dragDirection) {
        _log.push_back(Format("OnDrag(%g, %g)", dragDirection.x, dragDirection.y));
    }
    void CrowdFightStarted() { _log.push_back("OnCrowdFightStart"); }
    void CrowdFightEnded() { _log.push_back("OnCrowdFightEnd"); }
    void BossFightStarted() { _log.push_back("OnBossFightStart"); }
    void BossFightEnded(bool isPlayerWin) { _log.push_back(Format("OnBossFightEnd(%d)", isPlayerWin)); }
    void ManDied(const Vec3& killPos, const Rgba& bloodColor) {
        _log.push_back(Format("OnManDead(%g, %g, %g | %g, %g, %g, %g)", killPos.x, killPos.y, killPos.z,
                              bloodColor.r, bloodColor.g, bloodColor.b, bloodColor.a));
    }

    Log& _log;
    const Level* _expectedLevel;
};

TEST_F(GameEventsTest, EachRaiseReachesItsOwnEventWithItsPayload) {
    // Level is only declared here; the hub passes the reference through untouched, so any address
    // stands in for a level and the handler checks that it got that very one.
    alignas(std::max_align_t) unsigned char levelStandIn[64] = {};
    Level& level = *reinterpret_cast<Level*>(levelStandIn);

    HubRecorder recorder(_log, &level);
    recorder.Initialize();
    EXPECT_EQ(GameEvents::TotalHandlerCount(), 16u);

    struct Case {
        std::function<void()> raise;
        const char* expected;
    };
    const Case cases[] = {
        {[] { GameEvents::GameUpdate(0.015625f); }, "OnGameUpdate(0.015625)"},
        {[] { GameEvents::GameStart(); }, "OnGameStart"},
        {[] { GameEvents::GameLoose(); }, "OnGameLoose"},
        {[] { GameEvents::GateCatalyse(-12); }, "OnGateCatalysed(-12)"},
        {[&level] { GameEvents::LevelLoad(level); }, "OnLevelLoad(that level)"},
        {[] { GameEvents::LevelStartClick(); }, "OnLevelStartClick"},
        {[] { GameEvents::FinishAchieved(); }, "OnFinishAchieved"},
        {[] { GameEvents::LevelEnd(340); }, "OnLevelEnd(340)"},
        {[] { GameEvents::CollectLevelReward(341); }, "OnLevelRewardCollected(341)"},
        {[] { GameEvents::ReplayBtn(); }, "OnReplayBtn"},
        {[] { GameEvents::Drag(Vec2(-3.5f, 12.25f)); }, "OnDrag(-3.5, 12.25)"},
        {[] { GameEvents::CrowdFightStart(); }, "OnCrowdFightStart"},
        {[] { GameEvents::FightEnd(); }, "OnCrowdFightEnd"},
        {[] { GameEvents::BossFightStart(); }, "OnBossFightStart"},
        {[] { GameEvents::BossFightEnd(true); }, "OnBossFightEnd(1)"},
        {[] { GameEvents::BossFightEnd(false); }, "OnBossFightEnd(0)"},
        {[] {
             GameEvents::ManDead(Vec3(1.5f, -0.25f, 30.125f), Rgba{0.75f, 0.5f, 0.0625f, 1.0f});
         },
         "OnManDead(1.5, -0.25, 30.125 | 0.75, 0.5, 0.0625, 1)"},
    };
    for (const Case& c : cases) {
        _log.clear();
        c.raise();
        EXPECT_EQ(_log, Log{c.expected});
    }

    recorder.DeInitialize();
    EXPECT_EQ(GameEvents::TotalHandlerCount(), 0u);
    _log.clear();
    for (const Case& c : cases) {
        c.raise();
    }
    EXPECT_TRUE(_log.empty());
}

TEST_F(GameEventsTest, RunsHandlersInOrderAndUnsubscribeRemovesTheLastEqualEntry) {
    Event<int>& event = GameEvents::OnGateCatalysed;
    event.Subscribe(&_a, &Listener::TakeValue);
    event.Subscribe(&_b, &Listener::TakeValue);
    event.Subscribe(&_a, &Listener::TakeValue);

    GameEvents::GateCatalyse(5);
    EXPECT_EQ(_log, (Log{"a(5)", "b(5)", "a(5)"}));  // a duplicate runs twice

    // Removing the first a would leave b before a.
    event.Unsubscribe(&_a, &Listener::TakeValue);
    _log.clear();
    GameEvents::GateCatalyse(6);
    EXPECT_EQ(_log, (Log{"a(6)", "b(6)"}));

    event.Unsubscribe(&_a, &Listener::TakeValue);
    event.Unsubscribe(&_a, &Listener::TakeValue);  // no longer there
    _log.clear();
    GameEvents::GateCatalyse(7);
    EXPECT_EQ(_log, (Log{"b(7)"}));

    event.Unsubscribe(&_b, &Listener::TakeValue);
    EXPECT_EQ(event.Count(), 0u);
    _log.clear();
    GameEvents::GateCatalyse(8);
    EXPECT_TRUE(_log.empty());
}

TEST_F(GameEventsTest, UnsubscribingAHandlerThatIsNotInTheListChangesNothing) {
    Event<>& event = GameEvents::OnGameStart;
    event.Subscribe(&_a, &Listener::Ping);
    event.Subscribe(&FreePing);
    event.Subscribe(&_b, &Listener::Ping);

    const Handler<> nearMisses[] = {
        Handler<>::Of(&_c, &Listener::Ping),       // same class and method, other target
        Handler<>::Of(&_a, &Listener::Pong),       // same target, other method
        Handler<>::Of(&_a, &Listener::PingConst),  // same target, const method
        Handler<>::Of(&FreePong),                  // other free function
        Handler<>(),                               // empty
    };
    for (const Handler<>& handler : nearMisses) {
        event.Unsubscribe(handler);
    }

    EXPECT_EQ(event.Count(), 3u);
    GameEvents::GameStart();
    EXPECT_EQ(_log, (Log{"a", "free", "b"}));
}

TEST_F(GameEventsTest, ARaiseCallsTheListAsItStoodWhenTheRaiseBegan) {
    Event<>& event = GameEvents::OnBossFightStart;
    struct Case {
        const char* name;
        std::function<void()> duringFirstHandler;
        Log firstRaise;
        Log secondRaise;
    };
    const Case cases[] = {
        {"a subscribes c", [&] { event.Subscribe(&_c, &Listener::Ping); }, {"a", "b"}, {"a", "b", "c"}},
        {"a unsubscribes b, which has not run yet",
         [&] { event.Unsubscribe(&_b, &Listener::Ping); },
         {"a", "b"},
         {"a"}},
        {"a unsubscribes itself", [&] { event.Unsubscribe(&_a, &Listener::Ping); }, {"a", "b"}, {"b"}},
        // The list being iterated is released by the hub here; the raise must still hold it.
        {"a unsubscribes everyone",
         [&] {
             event.Unsubscribe(&_a, &Listener::Ping);
             event.Unsubscribe(&_b, &Listener::Ping);
         },
         {"a", "b"},
         {}},
    };
    for (const Case& c : cases) {
        GameEvents::Clear();
        event.Subscribe(&_a, &Listener::Ping);
        event.Subscribe(&_b, &Listener::Ping);
        _a.DuringNextPing(c.duringFirstHandler);

        _log.clear();
        GameEvents::BossFightStart();
        EXPECT_EQ(_log, c.firstRaise) << c.name;

        _log.clear();
        GameEvents::BossFightStart();
        EXPECT_EQ(_log, c.secondRaise) << c.name;
    }
}

TEST_F(GameEventsTest, TheOnlyHandlerUnsubscribingItselfEndsWithNoHandlers) {
    GameEvents::OnGameLoose.Subscribe(&_a, &Listener::Ping);
    _a.DuringNextPing([this] { GameEvents::OnGameLoose.Unsubscribe(&_a, &Listener::Ping); });

    GameEvents::GameLoose();
    GameEvents::GameLoose();

    EXPECT_EQ(_log, Log{"a"});
    EXPECT_EQ(GameEvents::TotalHandlerCount(), 0u);
}

TEST_F(GameEventsTest, ARaiseOperationIsAHandlerOfAnotherEvent) {
    // As a message button is handed its tap action: the boss fight start also ends the crowd fight.
    const Handler<> endFight = Handler<>::Of(&GameEvents::FightEnd);
    GameEvents::OnBossFightStart.Subscribe(endFight);
    GameEvents::OnBossFightStart.Subscribe(&_a, &Listener::Ping);
    GameEvents::OnCrowdFightEnd.Subscribe(&_b, &Listener::Ping);

    GameEvents::BossFightStart();
    EXPECT_EQ(_log, (Log{"b", "a"}));

    GameEvents::OnBossFightStart.Unsubscribe(endFight);
    _log.clear();
    GameEvents::BossFightStart();
    EXPECT_EQ(_log, Log{"a"});
}

TEST_F(GameEventsTest, TotalHandlerCountSumsEveryListAndClearEmptiesThem) {
    GameEvents::OnGameStart.Subscribe(&_a, &Listener::Ping);
    GameEvents::OnGameStart.Subscribe(&_a, &Listener::Ping);
    GameEvents::OnManDead.Subscribe(+[](Vec3, Rgba) {});
    GameEvents::OnDrag.Subscribe(+[](const Vec2&) {});
    EXPECT_EQ(GameEvents::TotalHandlerCount(), 4u);

    GameEvents::Clear();
    EXPECT_EQ(GameEvents::TotalHandlerCount(), 0u);
    GameEvents::GameStart();
    EXPECT_TRUE(_log.empty());
}

}  // namespace
}  // namespace tw
