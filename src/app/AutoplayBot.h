#pragma once
// A bot at the controls of a headless run.

#include "app/MenuAutoplay.h"
#include "platform/engine/EngineSystem.h"
#include "platform/math/Math.h"
#include "platform/scene/Object.h"

#include <string>

namespace tw {

class Level;
class PlayerCrowdMover;

/// Plays as a person would with one finger: when a message has risen into view it taps its
/// button, and while the crowd runs it drags so that the crowd heads for the leaf with the larger
/// value of the next gate. It feeds the same input a person's finger gives, so everything it
/// does goes through the game's own input handling. It learns of the level from the hub and of the
/// messages from the panels that are up, so a frame of it costs next to nothing.
class AutoplayBot final : public EngineSystem {
public:
    AutoplayBot();
    ~AutoplayBot() override;
    AutoplayBot(const AutoplayBot&) = delete;
    AutoplayBot& operator=(const AutoplayBot&) = delete;

    void PollInput(Input& input) override;

private:
    void TapRisenMessage(Input& input);
    void Steer(Input& input);
    float TargetX(const Level& level) const;
    void Press(Input& input, const Vec2& position);
    void OnLevelLoad(Level& level);

    MenuAutoplay _menu;            // the way through the main menu, before the road
    Ref<Level> _level;             // the level loaded last, until it goes
    Ref<PlayerCrowdMover> _mover;  // the mover of the scene that loaded it
    std::string _messageSeen;      // the button of the message that is up, once seen
    double _messageSeenAt = 0.0;   // game time it was first seen
    bool _fingerDown = false;
    Vec2 _finger{0.0f};
};

}  // namespace tw
