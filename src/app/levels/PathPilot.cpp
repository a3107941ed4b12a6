/*
 * Plays a level through simulated pointer input and fills a PathOutcome as it goes. Each poll
 * looks up the level, settles the next leaf, deals with messages, then records the crowd and
 * steers. The event handlers add what polling cannot see, and reach the crowd through the level
 * found by the latest poll. At most one fight is open at a time, and its survivors are filled in
 * later: by the settling delay, by the next fight or by the end of the level. Once the level is
 * won or lost, polling neither records nor steers.
 */
#include "app/levels/PathPilot.h"

#include "core/GameEvents.h"
#include "crowd/Crowd.h"
#include "crowd/PlayerCrowdMover.h"
#include "crowd/ValuesCounter.h"
#include "level/Gates.h"
#include "level/Level.h"
#include "level/LevelLoader.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/UIButton.h"
#include "presentation/UIMessage.h"

#include <algorithm>
#include <cmath>

namespace tw {
namespace {

// A message is tapped once it has had time to rise; a fight's delayed kills land within 1.2 s.
constexpr double MESSAGE_SECONDS = 0.6;
constexpr double FIGHT_SETTLE_SECONDS = 1.25;
// The crowd's size is written down at every change and every half metre of road.
constexpr float SAMPLE_METRES = 0.5f;

}  // namespace

// Counting all gates as decided means the given path stands as it is, unless DecideLeavesOnTheWay
// reopens it.
PathPilot::PathPilot(std::uint64_t path, int gates) : _gates(gates), _decided(gates) {
    _outcome.path = path;
    GameEvents::OnGateCatalysed.Subscribe(this, &PathPilot::GateCatalysed);
    GameEvents::OnCrowdFightStart.Subscribe(this, &PathPilot::CrowdFightStarted);
    GameEvents::OnCrowdFightEnd.Subscribe(this, &PathPilot::CrowdFightEnded);
    GameEvents::OnBossFightStart.Subscribe(this, &PathPilot::BossFightStarted);
    GameEvents::OnBossFightEnd.Subscribe(this, &PathPilot::BossFightEnded);
    GameEvents::OnLevelEnd.Subscribe(this, &PathPilot::LevelEnded);
    GameEvents::OnGameLoose.Subscribe(this, &PathPilot::GameLost);
}

// Must mirror the constructor's list: an entry left in an event would call into a destroyed pilot.
PathPilot::~PathPilot() {
    GameEvents::OnGateCatalysed.Unsubscribe(this, &PathPilot::GateCatalysed);
    GameEvents::OnCrowdFightStart.Unsubscribe(this, &PathPilot::CrowdFightStarted);
    GameEvents::OnCrowdFightEnd.Unsubscribe(this, &PathPilot::CrowdFightEnded);
    GameEvents::OnBossFightStart.Unsubscribe(this, &PathPilot::BossFightStarted);
    GameEvents::OnBossFightEnd.Unsubscribe(this, &PathPilot::BossFightEnded);
    GameEvents::OnLevelEnd.Unsubscribe(this, &PathPilot::LevelEnded);
    GameEvents::OnGameLoose.Unsubscribe(this, &PathPilot::GameLost);
}

// Drops the path given to the constructor and starts again at gate 0, so it belongs before the
// first poll.
void PathPilot::DecideLeavesOnTheWay(std::function<bool(int gate)> decide) {
    _decide = std::move(decide);
    _decided = 0;
    _outcome.path = 0;
}

void PathPilot::DecideNextLeaf(const Level& level) {
    // A gate is due once the level's index has reached it. With _decided at 1 and the index at 2,
    // gates 1 and 2 are both asked in this poll, in order. The path has 64 bits, so later gates
    // are not asked and TargetX takes their left leaf.
    while (_decide && _decided < _gates && _decided <= level.GateIndex() && _decided < 64) {
        if (_decide(_decided)) {
            _outcome.path |= std::uint64_t{1} << _decided;
        }
        ++_decided;
    }
}

void PathPilot::PollInput(Input& input) {
    Scene& scene = Engine::Current().ActiveScene();
    const LevelLoader* loader = scene.FindFirst<LevelLoader>();
    _level = loader != nullptr ? loader->CurrentLevel() : nullptr;
    if (_level != nullptr && !_done) {
        // Has to come before Steer, which aims by the bit set here.
        DecideNextLeaf(*_level);
    }
    // Runs even without a level and after the end, since it also clears _messageUp. It comes
    // before Steer, which keeps the finger off the screen while a message is up.
    TapRisenMessage(input);
    if (_level == nullptr || _done) {
        return;
    }
    if (const Crowd* crowd = _level->PlayerCrowd()) {
        SettleFight(*crowd);
        Record(*crowd);
    }
    Steer(input, *_level);
}

// Works over several polls: the first one to see a usable button notes the time and lifts the
// steering finger, and a later one taps. A button seen at 10.0 s is tapped by the first poll from
// 10.6 s on.
void PathPilot::TapRisenMessage(Input& input) {
    UIButton* button = nullptr;
    for (UIMessage* message : Engine::Current().ActiveScene().FindAll<UIMessage>()) {
        UIButton* candidate = message->Button();
        if (candidate != nullptr && candidate->GetSceneObject().ActiveInHierarchy() &&
            candidate->Interactable()) {
            button = candidate;
            break;
        }
    }
    const double now = Time::GameTime();
    if (button == nullptr || _done) {
        _messageUp = false;  // after the level's end the game is over for this record
        return;
    }
    if (!_messageUp) {
        _messageUp = true;
        _messageSeenAt = now;
        ReleaseFinger(input);
        return;
    }
    if (now - _messageSeenAt >= MESSAGE_SECONDS) {
        input.TapButton(button->GetSceneObject().Name());
        // If the button is still there at the next poll, the wait starts afresh and it is tapped
        // again.
        _messageUp = false;
    }
}

float PathPilot::TargetX(const Level& level) const {
    const std::vector<Gates*> gates = level.GatesInOrder();
    const int next = level.GateIndex();
    if (next < 0 || next >= static_cast<int>(gates.size()) ||
        gates[static_cast<std::size_t>(next)] == nullptr) {
        return 0.0f;  // no gate left: the middle of the road
    }
    const Gates& gate = *gates[static_cast<std::size_t>(next)];
    // Without the test for 64 the shift would be undefined for gates beyond the path's bits.
    const bool right = next < 64 && ((_outcome.path >> next) & 1u) != 0;
    const SpriteRenderer* panel = (right ? gate.RightLeaf() : gate.LeftLeaf()).LeafBg.Get();
    return panel != nullptr ? panel->GetSceneObject().Position().x : 0.0f;
}

void PathPilot::ReleaseFinger(Input& input) {
    if (_fingerDown) {
        input.ReleasePointer(0, _finger);
        _fingerDown = false;
    }
}

void PathPilot::Steer(Input& input, const Level& level) {
    const PlayerCrowdMover* mover = Engine::Current().ActiveScene().FindFirst<PlayerCrowdMover>();
    if (mover == nullptr || _messageUp) {
        ReleaseFinger(input);
        return;
    }
    const float width = static_cast<float>(Screen::Width());
    // The press takes a poll of its own; dragging starts with the next one.
    if (!_fingerDown) {
        _finger = Vec2(width * 0.5f, static_cast<float>(Screen::Height()) * 0.8f);
        input.PressPointer(0, _finger);
        _fingerDown = true;
        return;
    }
    // A designer's steady finger: each frame it moves by exactly what the leash still lacks.
    const float pixels = (TargetX(level) - mover->LeashPos().x) / ValuesCounter::ROAD_WIDTH * width;
    // The gap on the road is scaled to the screen: a quarter of ROAD_WIDTH on a screen 1000 pixels
    // wide is 250 pixels. Less than half a pixel is left alone.
    if (std::fabs(pixels) < 0.5f) {
        return;
    }
    const float x = _finger.x + pixels;
    // With a width of 1000, the finger at 900 and 200 pixels to go, 1100 is off the screen. The
    // finger is lifted, pressed again at 500 and, if the gap is unchanged, dragged to 700.
    if (x < 0.0f || x > width) {
        ReleaseFinger(input);  // the edge of the screen: put the finger down in the middle again
        return;
    }
    _finger.x = x;
    input.MovePointer(_finger);
}

void PathPilot::Record(const Crowd& crowd) {
    const int men = crowd.MenCount();
    if (men == 0 && !_outcome.trace.empty()) {
        // An empty crowd stands at its own object's place, the start: it has not gone back.
        if (_outcome.trace.back().men != 0) {
            // One closing sample is enough: its zero keeps later polls of the empty crowd from
            // adding more.
            _outcome.trace.push_back(CrowdSample{_outcome.trace.back().z, 0});
        }
        _outcome.menAtEnd = 0;
        return;
    }
    const float z = crowd.WorldPos().z;
    _outcome.menAtEnd = men;
    _outcome.reachedZ = std::max(_outcome.reachedZ, z);
    // Distance counts from the last sample, whatever caused it: after one at 10.0, a change of
    // size at 10.2 is written at once and the next steady sample is due at 10.7.
    if (_outcome.trace.empty() || _outcome.trace.back().men != men ||
        z - _outcome.trace.back().z >= SAMPLE_METRES) {
        _outcome.trace.push_back(CrowdSample{z, men});
    }
}

// A negative _fightEndedAt means the fight is still going on. One that ended at 40.0 s gets its
// survivors counted by the first poll from 41.25 s on, when the delayed kills are done.
void PathPilot::SettleFight(const Crowd& crowd) {
    if (_fightOpen && _fightEndedAt >= 0.0 && Time::GameTime() - _fightEndedAt >= FIGHT_SETTLE_SECONDS) {
        _outcome.fights.back().menAfter = crowd.MenCount();
        _fightOpen = false;
    }
}

void PathPilot::GateCatalysed(int value) {
    // The number of leaves taken so far is this gate's index, so it must be read before the push:
    // the third event belongs to gate 2.
    const std::size_t gate = _outcome.leaves.size();
    _outcome.leaves.push_back(value);
    if (_level == nullptr) {
        return;
    }
    const std::vector<Gates*> gates = _level->GatesInOrder();
    if (gate < gates.size() && gates[gate] != nullptr && static_cast<int>(gate) < _gates) {
        const bool right = ((_outcome.path >> gate) & 1u) != 0;
        const int planned = right ? gates[gate]->RightLeaf().Value : gates[gate]->LeftLeaf().Value;
        // One departure from the plan marks the whole game; later gates cannot set the flag back
        // to true.
        _outcome.leavesAsPlanned = _outcome.leavesAsPlanned && planned == value;
    }
}

void PathPilot::CrowdFightStarted() {
    const Crowd* crowd = _level != nullptr ? _level->PlayerCrowd() : nullptr;
    const int men = crowd != nullptr ? crowd->MenCount() : 0;
    if (_fightOpen) {
        _outcome.fights.back().menAfter = men;  // met before the last fight's kills were all done
    }
    // menAfter starts out equal to menBefore, so a fight that is never settled shows no losses.
    _outcome.fights.push_back(FightRecord{"crowd " + std::to_string(++_crowdFights), men, men});
    _fightOpen = true;
    // Clears the previous fight's end time, which would otherwise let SettleFight close this fight
    // too early.
    _fightEndedAt = -1.0;
}

void PathPilot::CrowdFightEnded() {
    if (_fightOpen) {
        _fightEndedAt = Time::GameTime();
    }
}

void PathPilot::BossFightStarted() {
    // Remembered for LevelEnded, which names the end of a won game by it.
    _bossFought = true;
    const Crowd* crowd = _level != nullptr ? _level->PlayerCrowd() : nullptr;
    const int men = crowd != nullptr ? crowd->MenCount() : 0;
    if (_fightOpen) {
        _outcome.fights.back().menAfter = men;  // met before the last fight's kills were all done
    }
    _outcome.fights.push_back(FightRecord{"boss", men, men});
    _fightOpen = true;
    _fightEndedAt = -1.0;
}

// Unlike a crowd fight, this one is counted and closed at once, without the settling delay.
void PathPilot::BossFightEnded(bool /*isPlayerWin*/) {
    const Crowd* crowd = _level != nullptr ? _level->PlayerCrowd() : nullptr;
    if (_fightOpen) {
        _outcome.fights.back().menAfter = crowd != nullptr ? crowd->MenCount() : 0;
        _fightOpen = false;
    }
}

void PathPilot::LevelEnded(int reward) {
    // The first ending stands: a second win or a late loss cannot overwrite the record.
    if (_done) {
        return;
    }
    const Crowd* crowd = _level != nullptr ? _level->PlayerCrowd() : nullptr;
    if (_fightOpen && crowd != nullptr) {
        _outcome.fights.back().menAfter = crowd->MenCount();  // the finish came before the last kills
        _fightOpen = false;
    }
    _outcome.won = true;
    _outcome.gems = reward;
    _outcome.end = _bossFought ? "boss" : "finish";
    if (crowd != nullptr) {
        _outcome.menAtEnd = crowd->MenCount();
        // Added whatever the distance from the last sample, so the trace of a won game closes with
        // the final count.
        _outcome.trace.push_back(CrowdSample{crowd->WorldPos().z, crowd->MenCount()});
    }
    _done = true;
}

// reachedZ and the fights are kept, because Beats ranks lost games by them.
void PathPilot::GameLost() {
    if (_done) {
        return;
    }
    if (_fightOpen) {
        _outcome.fights.back().menAfter = 0;
        _fightOpen = false;
    }
    _outcome.won = false;
    _outcome.menAtEnd = 0;
    _outcome.end = "wiped out";
    if (!_outcome.trace.empty() && _outcome.trace.back().men != 0) {
        _outcome.trace.push_back(CrowdSample{_outcome.trace.back().z, 0});
    }
    _done = true;
}

}  // namespace tw
