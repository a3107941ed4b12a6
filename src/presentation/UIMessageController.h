#pragma once
// The four full-screen messages that drive a level: tutorial, level start, reward and replay.

#include "platform/assets/AssetRef.h"
#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"

#include <functional>
#include <string>

namespace tw {

class GameData;
class Level;
class TypeRegistry;
class UIImage;
class UIMessage;

/// Shows one message at a time on its one panel, which rises from below the screen over a dark
/// curtain; the panel's button hides both and moves the game on. A message asked for while another is
/// up is dropped. The tutorial comes before the level-start message until it has been acknowledged
/// once ("TutorialIsShown"), and asking for the reward message unlocks the next level when the level
/// just won is the highest unlocked one ("SelectLevel", "UnLockedLevels").
class UIMessageController final : public Behaviour {
public:
    /// Takes the place a message rises from: two and a half screen heights below the centre.
    UIMessageController();

    static void Reflect(TypeRegistry& registry);

    /* LIFECYCLE */
    /// Creates the curtain (unless the template gave one), clones the panel, reads whether the
    /// tutorial was acknowledged, and listens to level load, level end and game lost.
    void Initialize(const AssetRef<GameData>& gameData);
    void DeInitialize();

    /* STATE */
    bool IsMessageActive() const { return _isMessageActive; }
    bool IsTutorialShown() const { return _isTutorialShown; }
    UIMessage* Message() const;
    UIImage* Curtains() const;
    const Vec2& MessageSpawnPos() const { return _messageSpawnPos; }

private:
    /* HANDLERS */
    void ShowLevelStartMessage(const Level& lvl);
    void ShowCollectLevelRewardMessage(int reward);
    void ShowReplayMessage();

    /* MESSAGES */
    void ShowTutorialMessage();
    void ShowStartMessage();
    void UnlockNextLevel();
    UIImage* CreateCurtains();
    void ShowOneButtonMessage(std::string messageText, std::string buttonText,
                              std::function<void()> tapAction);
    Routine RiseMessage(std::string messageText, std::string buttonText, std::function<void()> tapAction);
    void HideMessage();

    AssetRef<GameData> _gameData;
    Ref<UIMessage> _oneButtonMessage;
    Vec2 _messageSpawnPos;
    Ref<UIImage> _curtains;
    RoutineHandle _rise;
    bool _isTutorialShown = false;
    bool _isMessageActive = false;
};

}  // namespace tw
