#include "app/AutoplayBot.h"

#include "crowd/Crowd.h"
#include "crowd/PlayerCrowdMover.h"
#include "level/Gates.h"
#include "level/Level.h"
#include "level/LevelLoader.h"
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
constexpr float FINGER_PIXELS_PER_FRAME = 24.0f;
constexpr float ROAD_WIDTH = 4.0f;

}  // namespace

void AutoplayBot::PollInput(Input& input) {
    if (_menu.Drive(input)) {
        return;
    }
    TapRisenMessage(input);
    Steer(input);
}

void AutoplayBot::TapRisenMessage(Input& input) {
    Scene& scene = Engine::Current().ActiveScene();
    UIButton* button = nullptr;
    UIMessage* shown = nullptr;
    for (UIMessage* message : scene.FindAll<UIMessage>()) {
        if (UIButton* candidate = message->Button();
            candidate != nullptr && candidate->GetSceneObject().ActiveInHierarchy() && candidate->Interactable()) {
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
        _messageSeen.clear();
        _messageSeenAt = now;
    }
}

float AutoplayBot::TargetX(const Level& level) const {
    const std::vector<Gates*> gates = level.GatesInOrder();
    const std::size_t next = static_cast<std::size_t>(std::max(level.GateIndex(), 0));
    if (next >= gates.size() || gates[next] == nullptr) {
        return 0.0f;  // no gate left: keep to the middle of the road
    }
    const Gates& gate = *gates[next];
    const GateLeaf& left = gate.LeftLeaf();
    const GateLeaf& right = gate.RightLeaf();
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
    Scene& scene = Engine::Current().ActiveScene();
    const LevelLoader* loader = scene.FindFirst<LevelLoader>();
    const PlayerCrowdMover* mover = scene.FindFirst<PlayerCrowdMover>();
    const Level* level = loader != nullptr ? loader->CurrentLevel() : nullptr;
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
    const float step = std::clamp(error / ROAD_WIDTH * width, -FINGER_PIXELS_PER_FRAME, FINGER_PIXELS_PER_FRAME);
    if (std::fabs(step) < 0.5f) {
        return;
    }
    const float x = _finger.x + step;
    if (x < 0.0f || x > width) {
        // The finger reached the edge of the screen: lift it and put it down again in the middle.
        input.ReleasePointer(0, _finger);
        _fingerDown = false;
        return;
    }
    _finger.x = x;
    input.MovePointer(_finger);
}

}  // namespace tw
