/*
 * Plays the game through the pointer and button calls of Input, once per PollInput. The main menu
 * has first claim on a frame; after it a risen message is looked for, and then the finger is
 * steered towards the better gate leaf. The two halves share _messageSeen: while it holds a name,
 * a reading wait runs and the finger stays lifted. The finger goes down only after OnLevelLoad has
 * delivered a level whose scene holds a mover.
 */
#include "app/AutoplayBot.h"

#include "core/GameEvents.h"
#include "crowd/Crowd.h"
#include "crowd/PlayerCrowdMover.h"
#include "level/Gates.h"
#include "level/Level.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"
#include "presentation/UIMessage.h"

#include <algorithm>
#include <cmath>

namespace tw {
namespace {

// A person reads a message before tapping it, and a finger moves at a finite speed.
constexpr double READING_SECONDS = 0.9;
// A limit per frame, not per second: at 60 frames a second the finger covers at most 1440 pixels a
// second.
constexpr float FINGER_PIXELS_PER_FRAME = 24.0f;
constexpr float ROAD_WIDTH = 4.0f;

}  // namespace

AutoplayBot::AutoplayBot() {
    GameEvents::OnLevelLoad.Subscribe(this, &AutoplayBot::OnLevelLoad);
}

AutoplayBot::~AutoplayBot() {
    // The hub was given this pointer, so the handler has to be gone before the bot is.
    GameEvents::OnLevelLoad.Unsubscribe(this, &AutoplayBot::OnLevelLoad);
}

void AutoplayBot::OnLevelLoad(Level& level) {
    _level = &level;
    // Once per level, not per frame: the mover lives on the game core, beside the level loader.
    _mover = level.GetSceneObject().GetScene()->FindFirst<PlayerCrowdMover>();
}

void AutoplayBot::PollInput(Input& input) {
    if (_menu.Drive(input)) {
        return;
    }
    // Runs before Steer, which reads _messageSeen: the finger lifts in the same frame a message is
    // first seen.
    TapRisenMessage(input);
    Steer(input);
}

void AutoplayBot::TapRisenMessage(Input& input) {
    const Scene& scene = Engine::Current().ActiveScene();
    UIButton* button = nullptr;
    UIMessage* shown = nullptr;
    for (UIMessage* message : UIMessage::Shown()) {
        if (UIButton* candidate = message->Button();
            candidate != nullptr && message->GetSceneObject().GetScene() == &scene &&
            candidate->GetSceneObject().ActiveInHierarchy() && candidate->Interactable()) {
            button = candidate;
            shown = message;
            break;
        }
    }
    if (button == nullptr) {
        _messageSeen.clear();
        return;
    }
    const std::string name = button->GetSceneObject().Name();
    const double now = Time::GameTime();
    // A new button name starts the wait afresh: first seen at 10.0, it is left alone at 10.5 and
    // tapped by 11.0.
    if (_messageSeen != name) {
        _messageSeen = name;
        _messageSeenAt = now;
        return;
    }
    if (now - _messageSeenAt >= READING_SECONDS) {
        const UIText* text = shown->MessageText();
        const UIText* caption = shown->ButtonText();
        std::string message = text != nullptr ? text->PlainText() : std::string();
        std::replace(message.begin(), message.end(), '\n', ' ');
        Log::Info("[Autoplay] taps \"" + (caption != nullptr ? caption->PlainText() : name) + "\" on: " + message);
        input.TapButton(name);
        // Forgotten once tapped, so a button that stays up gets the full wait again before the
        // next tap.
        _messageSeen.clear();
        _messageSeenAt = now;
    }
}

float AutoplayBot::TargetX(const Level& level) const {
    // A negative index is raised to 0 first, since the cast to an unsigned type would turn it into
    // a huge one.
    const Gates* next = level.GateAt(static_cast<std::size_t>(std::max(level.GateIndex(), 0)));
    if (next == nullptr) {
        return 0.0f;  // no gate left: keep to the middle of the road
    }
    const Gates& gate = *next;
    const GateLeaf& left = gate.LeftLeaf();
    const GateLeaf& right = gate.RightLeaf();
    // Equal values go to the right leaf.
    const GateLeaf& better = left.Value > right.Value ? left : right;
    const SpriteRenderer* panel = better.LeafBg.Get();
    return panel != nullptr ? panel->GetSceneObject().Position().x : 0.0f;
}

void AutoplayBot::Press(Input& input, const Vec2& position) {
    _finger = position;
    input.PressPointer(0, _finger);
    _fingerDown = true;
}

void AutoplayBot::Steer(Input& input) {
    const Level* level = _level.Get();
    const PlayerCrowdMover* mover = _mover.Get();
    if (level != nullptr && level->GetSceneObject().IsDestroyRequested()) {
        level = nullptr;  // its loader has let it go
    }
    if (mover != nullptr && !mover->GetSceneObject().ActiveInHierarchy()) {
        mover = nullptr;
    }
    if (level == nullptr || mover == nullptr || mover->IsStopped() || !_messageSeen.empty()) {
        if (_fingerDown) {
            input.ReleasePointer(0, _finger);
            _fingerDown = false;
        }
        return;
    }
    const float width = static_cast<float>(Screen::Width());
    const Vec2 rest(width * 0.5f, static_cast<float>(Screen::Height()) * 0.8f);
    if (!_fingerDown) {
        Press(input, rest);
        return;
    }
    const float error = TargetX(*level) - mover->LeashPos().x;
    // The error across the road becomes the same share of the screen: on a screen 1080 pixels wide
    // 0.05 is 13.5 pixels, while 0.5 gives 135 and is cut to 24.
    const float step = std::clamp(error / ROAD_WIDTH * width, -FINGER_PIXELS_PER_FRAME, FINGER_PIXELS_PER_FRAME);
    if (std::fabs(step) < 0.5f) {
        return;
    }
    const float x = _finger.x + step;
    if (x < 0.0f || x > width) {
        // The finger reached the edge of the screen: lift it and put it down again in the middle.
        input.ReleasePointer(0, _finger);
        // The next Steer presses again, so the lift and the new press fall in different frames.
        _fingerDown = false;
        return;
    }
    _finger.x = x;
    input.MovePointer(_finger);
}

}  // namespace tw
