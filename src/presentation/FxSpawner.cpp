#include "presentation/FxSpawner.h"

#include "core/GameData.h"
#include "core/GameEvents.h"
#include "crowd/ValuesCounter.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundClip.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Scene.h"

namespace tw {
namespace {

const char* const FX_PARENT_NAME = "FxParent";
const char* const SOUNDS_PARENT_NAME = "PoolOfSounds";
// Splashes lie just above the road, whatever the height at which the man died.
constexpr float FX_HEIGHT = 0.01f;
// The most men that can die in one frame: both crowds of a fight, each as full as the formation.
// So many splashes and death sounds are cloned ahead in quiet frames, and the frame in which they
// all die only wakes them.
constexpr auto MOST_DEATHS_AT_ONCE = static_cast<std::size_t>(2 * ValuesCounter::CROWD_CAPACITY);

}  // namespace

FxSpawner::FxSpawner() = default;
FxSpawner::~FxSpawner() = default;

void FxSpawner::Reflect(TypeRegistry& registry) {
    registry.AddBehaviour<FxSpawner>("FxSpawner");
}

/* LIFECYCLE */

void FxSpawner::Initialize(const AssetRef<GameData>& gameData, float fxLifeDuration,
                           float fxColorRandomizer) {
    if (_isInitialized) {
        return;
    }
    _gameData = gameData;
    _fxLifeDuration = fxLifeDuration;
    _fxColorRandomizer = fxColorRandomizer;

    Scene& scene = *GetSceneObject().GetScene();
    SceneObject& fxParent = scene.CreateObject(FX_PARENT_NAME);
    SceneObject& soundsParent = scene.CreateObject(SOUNDS_PARENT_NAME);
    _fxParent = &fxParent;
    _poolParentOfSounds = &soundsParent;
    const GameData* data = _gameData.Get();
    if (data == nullptr) {
        Log::Error("FxSpawner: no Game Data, so no kill effects and no sounds", this);
    }
    _killFxPool = std::make_unique<PoolOfObjects<ParticleEffect>>(
        data != nullptr ? data->KillEffectPrefab() : TemplateRef<ParticleEffect>(), &fxParent);
    _poolOfSounds = std::make_unique<PoolOfObjects<AudioSource>>(
        data != nullptr ? data->SoundEffectPrefab() : TemplateRef<AudioSource>(), &soundsParent);
    _killFxPool->KeepAhead(MOST_DEATHS_AT_ONCE);
    _poolOfSounds->KeepAhead(MOST_DEATHS_AT_ONCE);

    GameEvents::OnManDead.Subscribe(this, &FxSpawner::SpawnKillFx);
    GameEvents::OnGateCatalysed.Subscribe(this, &FxSpawner::PlayGatesSound);
    GameEvents::OnCrowdFightStart.Subscribe(this, &FxSpawner::PlayFightStartSound);
    GameEvents::OnBossFightStart.Subscribe(this, &FxSpawner::PlayFightStartSound);
    GameEvents::OnFinishAchieved.Subscribe(this, &FxSpawner::PlayFinishSound);
    GameEvents::OnReplayBtn.Subscribe(this, &FxSpawner::PlayButtonSound);
    GameEvents::OnLevelStartClick.Subscribe(this, &FxSpawner::PlayButtonSound);
    GameEvents::OnLevelLoad.Subscribe(this, &FxSpawner::PlayLevelStartSound);
    _isInitialized = true;
}

void FxSpawner::DeInitialize() {
    GameEvents::OnManDead.Unsubscribe(this, &FxSpawner::SpawnKillFx);
    GameEvents::OnGateCatalysed.Unsubscribe(this, &FxSpawner::PlayGatesSound);
    GameEvents::OnCrowdFightStart.Unsubscribe(this, &FxSpawner::PlayFightStartSound);
    GameEvents::OnBossFightStart.Unsubscribe(this, &FxSpawner::PlayFightStartSound);
    GameEvents::OnFinishAchieved.Unsubscribe(this, &FxSpawner::PlayFinishSound);
    GameEvents::OnReplayBtn.Unsubscribe(this, &FxSpawner::PlayButtonSound);
    GameEvents::OnLevelStartClick.Unsubscribe(this, &FxSpawner::PlayButtonSound);
    GameEvents::OnLevelLoad.Unsubscribe(this, &FxSpawner::PlayLevelStartSound);
    if (_isInitialized) {
        _killFxPool->KeepAhead(0);
        _poolOfSounds->KeepAhead(0);
    }
    if (SceneObject* fxParent = _fxParent.Get(); fxParent != nullptr && fxParent->GetScene() != nullptr) {
        fxParent->GetScene()->Destroy(*fxParent);
    }
}

/* HANDLERS */

void FxSpawner::SpawnKillFx(const Vec3& spawnPos, const Rgba& bloodColor) {
    if (ParticleEffect* fx = _killFxPool->Get()) {
        SceneObject& object = fx->GetSceneObject();
        object.SetPosition(Vec3(spawnPos.x, FX_HEIGHT, spawnPos.z));
        object.SetActive(true);
        // Coloured once active: a splash back from the pool is inactive, and the search for its
        // particle effects sees active objects only. The burst takes the colour it has at its first
        // update, so the order within this frame does not show.
        ColorEffect(*fx, bloodColor);
        StartRoutine(HideEffect(Ref<ParticleEffect>(fx)));
    }
    PlayClip(&GameData::ManDeathSFX);
}

void FxSpawner::PlayLevelStartSound(const Level& /*level*/) {
    PlayClip(&GameData::LevelStartSFX);
}
void FxSpawner::PlayButtonSound() {
    PlayClip(&GameData::ButtonSFX);
}
void FxSpawner::PlayGatesSound(int /*value*/) {
    PlayClip(&GameData::GatesSFX);
}
void FxSpawner::PlayFightStartSound() {
    PlayClip(&GameData::FightStartSFX);
}
void FxSpawner::PlayFinishSound() {
    PlayClip(&GameData::FinishSFX);
}

/* EFFECTS AND SOUNDS */

void FxSpawner::ColorEffect(ParticleEffect& fx, const Rgba& bloodColor) const {
    // The factors compound down the hierarchy, so nested bursts of one splash differ in shade.
    Rgba color = bloodColor;
    for (ParticleEffect* effect : fx.GetSceneObject().GetBehavioursInChildren<ParticleEffect>()) {
        const float factor = Random::Range(1.0f - _fxColorRandomizer, 1.0f + _fxColorRandomizer);
        color.r *= factor;
        color.g *= factor;
        color.b *= factor;
        effect->SetStartColor(color);
    }
}

void FxSpawner::PlayClip(ClipOfGameData clip) {
    // The clips are read at every sound, as Game Data holds them.
    if (const GameData* data = _gameData.Get()) {
        SpawnSound((data->*clip)());
    }
}

void FxSpawner::SpawnSound(const AssetRef<SoundClip>& clip) {
    if (!clip) {
        return;
    }
    AudioSource* player = _poolOfSounds->Get();
    if (player == nullptr) {
        return;  // the pool has logged why
    }
    player->SetClip(clip);
    player->GetSceneObject().SetActive(true);
    player->Play();
    StartRoutine(HideSound(Ref<AudioSource>(player), clip->Length()));
}

Routine FxSpawner::HideEffect(Ref<ParticleEffect> fx) {
    co_await WaitSeconds{_fxLifeDuration};
    // Gone when "FxParent" was destroyed meanwhile: nothing to give back.
    if (ParticleEffect* effect = fx.Get()) {
        effect->GetSceneObject().SetActive(false);
        _killFxPool->Put(effect);
    }
}

Routine FxSpawner::HideSound(Ref<AudioSource> player, float duration) {
    co_await WaitSeconds{duration};
    if (AudioSource* source = player.Get()) {
        source->GetSceneObject().SetActive(false);
        _poolOfSounds->Put(source);
    }
}

}  // namespace tw
