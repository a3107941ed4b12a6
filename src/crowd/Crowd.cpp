/*
 * Runs one group of men from spawn to death. Initialize stores the template, clips, slots and
 * label that later spawns read, so a spawn before it does nothing. Deaths take two stages:
 * InjureMan marks men, then KillInjuredMen reports and removes the marked ones together. Spawns
 * and batch kills both finish by updating the label, which also renews the stock of men cloned
 * ahead. A man's slot follows from his index in the list, and repositioning only stores a target
 * on him.
 */
#include "crowd/Crowd.h"

#include "core/GameData.h"
#include "core/GameEvents.h"
#include "crowd/Man.h"
#include "crowd/MenCountLabel.h"
#include "crowd/ValuesCounter.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/services/AdService.h"
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace tw {
namespace {

const Rgba RED{1.0f, 0.0f, 0.0f, 1.0f};
const Vec3 LABEL_POSITION{0.0f, 1.8000001f, 0.0f};
// Men added at a gate all appear at this one offset from the crowd's position; the refresh after
// the spawn gives them separate slots as targets.
const Vec3 GATE_SPAWN_OFFSET{0.0f, 0.7f, 0.0f};

// RefreshMenPositioning is overloaded, and the pointer's type picks the version without
// parameters. Subscribing and unsubscribing share this constant, so both name the same handler.
void (Crowd::*const REFRESH)() = &Crowd::RefreshMenPositioning;

}  // namespace

void Crowd::Reflect(TypeRegistry& registry) {
    registry.AddBehaviour<Crowd>("Crowd")
        .Field("_startCount", &Crowd::_startCount)
        .Min(0)
        .Field("spacingMultiplier", &Crowd::spacingMultiplier)
        .Field("_enemyCharacterIndex", &Crowd::_enemyCharacterIndex)
        .Field("_isPlayerCrowd", &Crowd::_isPlayerCrowd);
}

/* SET-UP */

void Crowd::InitializeEnemyCharacter(const GameData& gameData) {
    const auto& prefabs = gameData.EnemyCharacterPrefabs();
    // With a bad index the crowd is not initialised at all: no men, no label, no subscription.
    if (_enemyCharacterIndex < 0 || _enemyCharacterIndex >= static_cast<int>(prefabs.size())) {
        Log::Warning("Enemy character index out of range.", this);
        return;
    }
    // The clips stand in AnimationType order, Idle 0 to Win 3. Death, 4, has no clip here, so
    // PlayAnim leaves the unit showing what it showed. The null list keeps Initialize from
    // replacing the template chosen above.
    Initialize(prefabs[_enemyCharacterIndex], gameData.ManHitMoment(),
               {gameData.ManAnimation_Idle(), gameData.ManAnimation_Run(), gameData.ManAnimation_Fight(),
                gameData.ManAnimation_Win()},
               gameData.MenCountLabelPrefab(), nullptr);
}

void Crowd::Initialize(const TemplateRef<Man>& manPrefab, float manHitDelay, BaseUnit::ClipArray normalAnimations,
                       const TemplateRef<MenCountLabel>& countLabelPrefab,
                       const std::vector<TemplateRef<Man>>* enemyPrefabs) {
    _men.clear();
    _injuredMen.clear();
    _menSpawnPositions = &ValuesCounter::HexagonPositions();
    _animations = std::move(normalAnimations);
    _manHitDelay = manHitDelay;
    _playerManPrefabObject = manPrefab;
    // A valid enemy index overrides `manPrefab`; otherwise the template passed in stays.
    if (enemyPrefabs != nullptr && _enemyCharacterIndex >= 0 &&
        _enemyCharacterIndex < static_cast<int>(enemyPrefabs->size())) {
        _playerManPrefabObject = (*enemyPrefabs)[_enemyCharacterIndex];
    }
    _bloodColor = RED;

    _menCountLabel = GetSceneObject().GetBehaviourInChildren<MenCountLabel>();
    // A label already among the children is reused, so a second Initialize does not add another.
    if (!_menCountLabel && countLabelPrefab) {
        _menCountLabel = Instantiate(countLabelPrefab, LABEL_POSITION,
                                     glm::angleAxis(glm::radians(180.0f), Vec3(0.0f, 1.0f, 0.0f)), &GetSceneObject());
    }
    if (MenCountLabel* label = _menCountLabel.Get()) {
        label->Initialize(_bloodColor);
    }
    // Slots, clips, template and label must be set by now, because SpawnMen reads all of them.
    SpawnMen(_startCount, true);
    // Initialize may run again on the same crowd; the flag keeps the handler from being subscribed
    // twice.
    if (!_isInitialized) {
        GameEvents::OnCrowdFightEnd.Subscribe(this, REFRESH);
    }
    _isInitialized = true;
}

// The flag makes a repeated call do nothing, which matters because OnDestroy calls this even after
// a tear-down has done so. The men are left untouched.
void Crowd::DeInitialize() {
    if (_isInitialized) {
        GameEvents::OnCrowdFightEnd.Unsubscribe(this, REFRESH);
    }
    _isInitialized = false;
}

void Crowd::OnDestroy() {
    // A crowd destroyed without its level's tear-down still leaves the hub clean, and the men it had
    // cloned ahead are no longer kept for it.
    DeInitialize();
    if (Engine* engine = Engine::TryCurrent()) {
        engine->Stock().Withdraw(this);
    }
}

/* CHANGING THE MEN */

void Crowd::ChangeMenCount(int value) {
    // A value of -5 kills five. Zero also goes to the kill branch, where it marks nobody new but
    // still carries out the deaths of men marked earlier.
    if (value > 0) {
        SpawnMen(value, false);
    } else {
        KillSomeMen(-value);
    }
}

int Crowd::RoomLeft(int wanted) const {
    // The formation has CROWD_CAPACITY slots: a crowd that would grow past it stays full.
    const int room = ValuesCounter::CROWD_CAPACITY - MenCount();
    if (wanted > room) {
        Log::Info("The crowd is full: " + std::to_string(wanted - std::max(room, 0)) + " men stay out", this);
    }
    // With 3 slots free and 10 men wanted the result is 3, and the log says 7 stay out. A negative
    // request gives 0. The upper bound is held at zero or more because std::clamp needs it not to
    // fall below the lower one.
    return std::clamp(wanted, 0, std::max(room, 0));
}

bool Crowd::PrefabHasCanvas() {
    // Looked up once per template, not once per man spawned: most men carry no interface at all.
    const SceneObject* root = _playerManPrefabObject.Root();
    // A change of template changes the root and so renews the answer. Before the first lookup both
    // pointers may be null, and the stored false is then already right.
    if (root != _canvasCheckedFor) {
        _canvasCheckedFor = root;
        _prefabHasCanvas = root != nullptr && root->GetBehaviourInChildren<Canvas>(true) != nullptr;
    }
    return _prefabHasCanvas;
}

Man* Crowd::SpawnOne(const Vec3& worldPosition, bool removeUserInterfaces) {
    Man* man = Instantiate(_playerManPrefabObject, worldPosition, Math::Identity(), &GetSceneObject());
    if (man == nullptr) {
        return nullptr;
    }
    SceneObject& object = man->GetSceneObject();
    if (removeUserInterfaces && PrefabHasCanvas()) {
        for (Canvas* canvas : object.GetBehavioursInChildren<Canvas>(true)) {
            object.GetScene()->Destroy(canvas->GetSceneObject());
        }
    }
    // Initialize finds the man's animator, so it has to run before the SetAnimation call that ends
    // a spawn.
    man->Initialize(_animations, _manHitDelay);
    man->MarkAsInjured(false);
    object.SetActive(true);
    _men.push_back(man);
    return man;
}

void Crowd::SpawnMen(int count, bool spawnOnTargetPos) {
    if (_menSpawnPositions == nullptr || !_playerManPrefabObject) {
        return;
    }
    count = RoomLeft(count);
    // New men take the slots after those in use: with 5 men present, 3 more start from slots 5, 6
    // and 7. RoomLeft has already cut the count, which keeps these indices inside the formation.
    const std::size_t first = _men.size();
    // Read once before the loop, because WorldPos follows the first man as soon as there is one.
    // In an empty crowd the base would otherwise shift after the first spawn.
    const Vec3 base = WorldPos();
    for (int i = 0; i < count; ++i) {
        // The spread applies to the starting point only: with a factor of 3 a slot at x = 1 spawns
        // its man at x = 3, while his target from the refresh stays at x = 1.
        const Vec3 offset =
            spawnOnTargetPos ? (*_menSpawnPositions)[first + static_cast<std::size_t>(i)] * spacingMultiplier
                             : GATE_SPAWN_OFFSET;
        SpawnOne(base + offset, true);
    }
    UpdateMenLabel();
    RefreshMenPositioning();
    // Brings the newcomers into the current animation; the men already there restart it too, each
    // at a random point.
    SetAnimation(_currentMenAnimation);
}

void Crowd::SpawnExactMenAtPositions(int count, const std::vector<Vec3>& positions) {
    if (_menSpawnPositions == nullptr || !_playerManPrefabObject) {
        return;
    }
    count = RoomLeft(count);
    for (int i = 0; i < count; ++i) {
        // Men beyond the end of `positions` start from the crowd's own position.
        const Vec3 p = static_cast<std::size_t>(i) < positions.size() ? positions[static_cast<std::size_t>(i)]
                                                                      : GetSceneObject().Position();
        Man* man = Instantiate(_playerManPrefabObject, p, Math::Identity(), &GetSceneObject());
        if (man == nullptr) {
            continue;
        }
        man->GetSceneObject().SetLocalPosition(p);
        man->Initialize(_animations, _manHitDelay);
        man->MarkAsInjured(false);
        man->GetSceneObject().SetActive(true);
        _men.push_back(man);
    }
    UpdateMenLabel();
    RefreshMenPositioning();
    SetAnimation(_currentMenAnimation);
}

void Crowd::InjureMan(Man& injuredMan) {
    // Fights, obstacles and gates may all mark the same man before a batch kill; he is listed
    // once, so he dies, is reported and is destroyed once.
    if (injuredMan.IsInjured()) {
        return;
    }
    injuredMan.MarkAsInjured(true);
    _injuredMen.push_back(&injuredMan);
}

void Crowd::KillSomeMen(int count) {
    // Marks men from the front of the list. One already marked among them counts toward `count`,
    // but one marked further back dies as well: with man 7 marked, a call for 4 kills men 0 to 3
    // and man 7.
    for (int index = 0; index < count && index < MenCount(); ++index) {
        InjureMan(*_men[static_cast<std::size_t>(index)]);
    }
    KillInjuredMen(true);
    if (_men.empty()) {
        GameEvents::GameLoose();
    }
}

void Crowd::KillInjuredMen(bool autoPosRefresh) {
    if (_injuredMen.empty()) {
        return;
    }
    std::vector<Man*> injured;
    // The marks move to a local list before any death is reported, so a man newly marked during
    // the reports waits for the next batch and does not disturb this loop.
    injured.swap(_injuredMen);
    // The dead leave the list together, in one pass that keeps the survivors' order, once every
    // death is reported; until then the last man not yet killed stands for the list's last man.
    std::size_t lastAlive = _men.size();
    for (Man* man : injured) {
        if (!man->IsDead()) {
            KillMan(*man, lastAlive);
        }
    }
    // Kill destroys the scene objects only at the end of the frame, so the dead can still be asked
    // here.
    std::erase_if(_men, [](const Man* man) { return man->IsDead(); });
    UpdateMenLabel();
    // Without the refresh the survivors keep their targets, including those handed over by
    // KillMan.
    if (autoPosRefresh) {
        RefreshMenPositioning();
    }
    if (_isPlayerCrowd && _men.empty()) {
        GameEvents::GameLoose();
        Engine::Current().Ads().ShowInterstitial();
    }
}

void Crowd::KillMan(Man& deadMan, std::size_t& lastAlive) {
    // Marked first, so that the search below for the last living man passes over him.
    deadMan.MarkAsDead();
    SceneObject& object = deadMan.GetSceneObject();
    // Reported while the man is still active and in place, since the event carries his position.
    GameEvents::ManDead(object.Position(), _bloodColor);
    object.SetActive(false);
    deadMan.Kill();
    // The last man takes over the dead man's slot.
    while (lastAlive > 0 && _men[lastAlive - 1]->IsDead()) {
        --lastAlive;
    }
    if (lastAlive > 0) {
        // With men A, B, C and D, B's death sends D to B's slot; if D dies next, C inherits that
        // slot from him. `lastAlive` is carried from call to call and only falls, so a whole batch
        // walks the list once.
        _men[lastAlive - 1]->SetTargetLocalPos(deadMan.TargetLocalPos());
    }
}

// Neither the label nor the lost-game check runs here, so a crowd can be emptied and refilled with
// another character without losing the game.
void Crowd::ClearAllMen() {
    for (Man* man : _men) {
        man->Kill();
    }
    _men.clear();
    // Marked men that are gone can no longer die: a later batch kill must not report them.
    _injuredMen.clear();
}

/* POSITIONS AND ANIMATION */

void Crowd::RefreshMenPositioning() {
    if (_menSpawnPositions == nullptr) {
        return;
    }
    const std::vector<Vec3>& slots = *_menSpawnPositions;
    // Both extremes start at slot 0, which is also the result for an empty crowd. Only occupied
    // slots are compared: z values of 0, 1 and -1 give 1 for the forward man and -1 for the back
    // man.
    _forwardManLocalPos = _backManLocalPos = slots[0];
    for (std::size_t i = 0; i < _men.size() && i < slots.size(); ++i) {
        _men[i]->SetTargetLocalPos(slots[i]);
        if (slots[i].z > _forwardManLocalPos.z) {
            _forwardManLocalPos = slots[i];
        }
        if (slots[i].z < _backManLocalPos.z) {
            _backManLocalPos = slots[i];
        }
    }
}

void Crowd::RefreshMenPositioning(const std::vector<Vec3>& positions) {
    // Men beyond the last position keep their old targets, and the forward and back slots are not
    // recomputed.
    for (std::size_t i = 0; i < _men.size() && i < positions.size(); ++i) {
        _men[i]->SetTargetLocalPos(positions[i]);
    }
}

void Crowd::SetAnimation(AnimationType animationType) {
    // Remembered so that men spawned later can be given the same animation.
    _currentMenAnimation = animationType;
    for (Man* man : _men) {
        man->PlayAnim(animationType, true);
    }
}

/* CHARACTER */

void Crowd::ChangeManPrefab(const TemplateRef<Man>& newManPrefab, const GameData* gameData, int characterIndex) {
    // Only later spawns use the new template; men already standing stay as they are. The blood
    // colour applies from the next reported death.
    _playerManPrefabObject = newManPrefab;
    if (gameData != nullptr && characterIndex >= 0 &&
        characterIndex < static_cast<int>(gameData->BloodColors().size())) {
        _bloodColor = gameData->BloodColors()[static_cast<std::size_t>(characterIndex)];
        Log::Info("🩸 Blood color from GameData[" + std::to_string(characterIndex) + "]: " + Math::ToString(_bloodColor),
                  newManPrefab.Root());
    } else {
        _bloodColor = RED;
        Log::Warning("❌ Using default blood color (red). Check BloodColors[] size or index.");
    }
}

int Crowd::GetCurrentCharacterIndex(const std::vector<TemplateRef<Man>>& characterPrefabs) const {
    for (std::size_t i = 0; i < characterPrefabs.size(); ++i) {
        // Templates are compared by their root object. The result 0 means either the first
        // character or no match at all.
        if (characterPrefabs[i] && characterPrefabs[i].Root() == _playerManPrefabObject.Root()) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

/* PROPERTIES */

MenCountLabel* Crowd::GetMenCountLabel() const { return _menCountLabel.Get(); }

Vec3 Crowd::WorldPos() const {
    // The crowd's position is that of its first man, so it can jump when he dies and the next man
    // moves to the front of the list.
    return _men.empty() ? GetSceneObject().Position() : _men.front()->GetSceneObject().Position();
}

void Crowd::StockCharacters(std::vector<TemplateRef<Man>> characters) {
    _stockedCharacters = std::move(characters);
    KeepMenInStock();
}

void Crowd::KeepMenInStock() {
    // The player's crowd is the one that grows at gates and switches character on the road: as many
    // men as a gate could still add, and as many of each character it may switch to as it holds now,
    // are cloned ahead in quiet frames, so that neither frame clones hundreds of men.
    if (!_isPlayerCrowd) {
        return;
    }
    TemplateStock& stock = Engine::Current().Stock();
    if (const SceneObject* current = _playerManPrefabObject.Root()) {
        // The free room shrinks as the crowd grows, and a full crowd asks for 0 men of its own
        // template.
        const int room = std::max(ValuesCounter::CROWD_CAPACITY - MenCount(), 0);
        stock.Want(*current, static_cast<std::size_t>(room), this);
    }
    for (const TemplateRef<Man>& character : _stockedCharacters) {
        const SceneObject* root = character.Root();
        // The template in use was handled above by free room, so it is left out here. With 40 men,
        // 40 of each other character are wanted.
        if (root != nullptr && root != _playerManPrefabObject.Root()) {
            stock.Want(*root, static_cast<std::size_t>(MenCount()), this);
        }
    }
}

void Crowd::UpdateMenLabel() {
    if (MenCountLabel* label = _menCountLabel.Get()) {
        // The second argument tells the label that men are present, which keeps it visible while
        // its count still shows 0.
        label->SetLabelValue(MenCount(), MenCount() > 0);
    }
    KeepMenInStock();  // the label changes whenever the count does
}

}  // namespace tw
