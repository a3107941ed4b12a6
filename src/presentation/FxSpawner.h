#pragma once
// Kill effects and one-shot sounds: the game's feedback for deaths and key moments.

#include "core/PoolOfObjects.h"
#include "platform/assets/AssetRef.h"
#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"

#include <memory>

namespace tw {

class AudioSource;
class GameData;
class Level;
class ParticleEffect;
class SoundClip;
class TypeRegistry;

/// Spawns a pooled blood splash and a death sound wherever a man dies, and plays a one-shot sound for
/// each key moment of a level (level load, the start and replay buttons, a gate, a fight start, the
/// finish). Splashes live under "FxParent" and sound players under "PoolOfSounds"; both come from pools
/// and go back to them after their lifetime, so a death costs no new objects once the pools are warm.
/// Until then, the engine's stock clones ahead, in quiet frames, a splash and a sound player for every
/// man that could die at once, so a frame in which hundreds die only wakes them.
///
/// Every sound takes a player of its own, so sounds overlap freely. A clip that Game Data leaves unset
/// is skipped. The spawner initialises once in its life: a second Initialize, even after DeInitialize,
/// does nothing.
class FxSpawner final : public Behaviour {
public:
    FxSpawner();
    ~FxSpawner() override;

    static void Reflect(TypeRegistry& registry);

    /* LIFECYCLE */
    /// Creates "FxParent" and "PoolOfSounds" at the scene root, the two pools under them, and listens.
    void Initialize(const AssetRef<GameData>& gameData, float fxLifeDuration, float fxColorRandomizer);
    /// Stops listening and destroys "FxParent" with every splash; the sound players stay.
    void DeInitialize();

    bool IsInitialized() const { return _isInitialized; }

private:
    /* HANDLERS */
    void SpawnKillFx(const Vec3& spawnPos, const Rgba& bloodColor);
    void PlayLevelStartSound(const Level& level);
    void PlayButtonSound();
    void PlayGatesSound(int value);
    void PlayFightStartSound();
    void PlayFinishSound();

    /* EFFECTS AND SOUNDS */
    using ClipOfGameData = const AssetRef<SoundClip>& (GameData::*)() const;

    void ColorEffect(ParticleEffect& fx, const Rgba& bloodColor) const;
    void PlayClip(ClipOfGameData clip);
    void SpawnSound(const AssetRef<SoundClip>& clip);
    Routine HideEffect(Ref<ParticleEffect> fx);
    Routine HideSound(Ref<AudioSource> player, float duration);

    std::unique_ptr<PoolOfObjects<ParticleEffect>> _killFxPool;
    std::unique_ptr<PoolOfObjects<AudioSource>> _poolOfSounds;
    Ref<SceneObject> _fxParent;
    Ref<SceneObject> _poolParentOfSounds;
    AssetRef<GameData> _gameData;
    float _fxLifeDuration = 0.0f;     // seconds
    float _fxColorRandomizer = 0.0f;  // relative spread of the blood's brightness
    bool _isInitialized = false;
};

}  // namespace tw
