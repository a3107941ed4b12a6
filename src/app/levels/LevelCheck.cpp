/*
 * Finds what would go wrong in a level file before anyone plays it. CheckLevel first makes sure
 * that the file can be read as JSON, then loads it through the asset database while capturing the
 * loader's log, and finally hands the loaded object tree to a LevelInspector. Each stage appends
 * to the same LevelCheckResult, and a stage that leaves nothing to examine ends the check early.
 * The inspector searches the tree for active behaviours of one type at a time, reports each broken
 * rule with the path of its object, and gathers the gates' leaf values on the way.
 */
#include "app/levels/LevelCheck.h"

#include "core/GameData.h"
#include "crowd/CharacterSwitchZone.h"
#include "crowd/Crowd.h"
#include "crowd/PlayerCrowdMover.h"
#include "crowd/ValuesCounter.h"
#include "fight/Boss.h"
#include "level/DeathObstacle.h"
#include "level/Finish.h"
#include "level/Gates.h"
#include "level/Level.h"
#include "platform/animation/Animator.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/LoadErrors.h"
#include "platform/log/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel3D.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace tw {

// A problem of the file as a whole has no object path, and the middle part is then left out
// together with its colon.
std::string LevelProblem::Describe() const {
    return objectPath.empty() ? file + ": " + message : file + ": " + objectPath + ": " + message;
}

namespace {

// A little slack, so that a piece placed exactly on the road's edge in a text editor is on it.
constexpr float PLACEMENT_TOLERANCE = 1e-3f;

std::string Entries(int count) {
    return count == 1 ? "1 entry" : std::to_string(count) + " entries";
}

std::string Metres(float value) {
    std::ostringstream text;
    text << std::round(value * 100.0f) / 100.0f;
    return text.str();
}

/// The behaviours of type T that the game's searches see once the loader has activated the
/// level's clone: the root counts as active, below it only objects that are active themselves.
template <class T>
void CollectActive(const SceneObject& object, std::vector<T*>& found) {
    // An object's own behaviours come before those of its children, and children are visited in
    // order. CheckGates and the choice of the first boss or finish rely on this order.
    for (std::size_t i = 0; i < object.BehaviourCount(); ++i) {
        if (auto* typed = dynamic_cast<T*>(object.GetBehaviourAt(i))) {
            found.push_back(typed);
        }
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        // An inactive child hides its whole subtree, even objects below it that are active
        // themselves.
        if (object.Child(i)->ActiveSelf()) {
            CollectActive(*object.Child(i), found);
        }
    }
}

// The search starts at the given object, whose own active flag is not looked at. It can therefore
// be run on a whole level or on a single gate or trap.
template <class T>
std::vector<T*> FindActive(const SceneObject& root) {
    std::vector<T*> found;
    CollectActive(root, found);
    return found;
}

/// Examines one loaded level template, rule by rule, in the order the game meets them.
class LevelInspector {
public:
    // Keeps references to the root and the result, so both must outlive the inspector. Problems
    // already in the result stay there, and new ones are added behind them.
    LevelInspector(std::string file, const SceneObject& root, const GameData* gameData,
                   LevelCheckResult& result)
        : _file(std::move(file)),
          _root(root),
          _gameData(gameData),
          _result(result),
          _problems(result.problems) {}

    void Run() {
        // A missing Level does not stop the run: the other rules do not depend on it, and a
        // designer sees all problems at once.
        if (_root.GetBehaviour<Level>() == nullptr) {
            Report(_root, "the root object carries no Level: the game cannot play this template");
        }
        CheckEnemyCrowds();
        CheckSwitchZones();
        CheckGates();
        CheckObstacles();
        CheckBosses();
        CheckEnding();
        CheckPlacement();
    }

private:
    void Report(const SceneObject& object, std::string message) {
        _problems.push_back(LevelProblem{_file, PathOf(object), std::move(message)});
    }

    // Climbs from the object to the root and puts each parent's name in front. The root's name is
    // left out, so a tree below Scenery reads "Scenery/Tree"; only the root itself is given by its
    // own name.
    std::string PathOf(const SceneObject& object) const {
        if (&object == &_root) {
            return _root.Name();
        }
        std::string path = object.Name();
        for (const SceneObject* parent = object.Parent(); parent != nullptr && parent != &_root;
             parent = parent->Parent()) {
            path = parent->Name() + "/" + path;
        }
        return path;
    }

    void CheckEnemyCrowds() {
        for (const Crowd* crowd : FindActive<Crowd>(_root)) {
            const SceneObject& object = crowd->GetSceneObject();
            // The capacity applies to every active crowd, so this test stands before the one that
            // skips the player's crowds.
            if (crowd->MenStartCount() > ValuesCounter::CROWD_CAPACITY) {
                Report(object, "start count " + std::to_string(crowd->MenStartCount()) +
                                   " is above the crowd capacity of " +
                                   std::to_string(ValuesCounter::CROWD_CAPACITY));
            }
            if (crowd->IsPlayerCrowd() || _gameData == nullptr) {
                continue;  // the level leaves crowds marked as the player's out
            }
            const int index = crowd->EnemyCharacterIndex();
            const int count = static_cast<int>(_gameData->EnemyCharacterPrefabs().size());
            // Valid indices run from 0 to count - 1: with 3 prefabs, index 3 is already reported,
            // and with an empty list every index is.
            if (index < 0 || index >= count) {
                Report(object, "enemy character index " + std::to_string(index) +
                                   " is outside EnemyCharacterPrefabs (" + Entries(count) +
                                   "): the crowd would have no men");
            }
        }
    }

    void CheckSwitchZones() {
        for (const CharacterSwitchZone* zone : FindActive<CharacterSwitchZone>(_root)) {
            const SceneObject& object = zone->GetSceneObject();
            // The lists come from the record the zone itself names, not from the one given to the
            // inspector, so zones are checked even when that one is null.
            const GameData* data = zone->gameData.Get();
            if (data == nullptr) {
                Report(object, "the switch zone names no game data (gameData): it can never switch");
                continue;
            }
            const int index = zone->characterIndex;
            const int characters = static_cast<int>(data->CharacterPrefabs().size());
            const int colours = static_cast<int>(data->BloodColors().size());
            // The range tests must stay in front of the lookup, since they keep a negative or too
            // large index from reaching the list. An empty slot inside the list is reported in the
            // same words.
            if (index < 0 || index >= characters ||
                !data->CharacterPrefabs()[static_cast<std::size_t>(index)]) {
                Report(object, "switch-zone characterIndex " + std::to_string(index) +
                                   " is outside CharacterPrefabs (" + Entries(characters) +
                                   "): the zone would switch nothing");
            }
            // Tested apart from the prefabs because the two lists may differ in length. With 4
            // prefabs and 3 colours, index 3 gives this problem alone; index 4 gives both.
            if (index < 0 || index >= colours) {
                Report(object, "switch-zone characterIndex " + std::to_string(index) +
                                   " is outside BloodColors (" + Entries(colours) +
                                   "): the men would bleed the default red");
            }
        }
    }

    void CheckGates() {
        const Gates* previous = nullptr;
        for (const Gates* gate : FindActive<Gates>(_root)) {
            const SceneObject& object = gate->GetSceneObject();
            // Counts panels and labels anywhere in the gate's active subtree, the gate's own
            // object included. More than two of either is accepted.
            const std::size_t panels = FindActive<SpriteRenderer>(object).size();
            const std::size_t labels = FindActive<TextLabel3D>(object).size();
            if (panels < 2 || labels < 2) {
                Report(object, "a gate needs two leaf panels and two number labels; it has " +
                                   std::to_string(panels) + " panels and " + std::to_string(labels) +
                                   " labels");
            }
            const float z = object.Position().z;
            // Each gate is compared only with the one listed just before it, and equal z passes.
            // For z 10, 30, 20, 25 only the third gate is reported, because 25 is not behind 20.
            if (previous != nullptr && z < previous->GetSceneObject().Position().z) {
                Report(object, "gates not ordered along the road: at z " + Metres(z) + " it comes after \"" +
                                   PathOf(previous->GetSceneObject()) + "\" at z " +
                                   Metres(previous->GetSceneObject().Position().z) +
                                   ", and gates are crossed in the order the level lists them");
            }
            previous = gate;
            // The leaves' numbers as the gate reads them: truncated toward zero.
            _result.gateLeaves.push_back(
                {static_cast<int>(gate->StartValues().x), static_cast<int>(gate->StartValues().y)});
        }
    }

    void CheckObstacles() {
        for (const DeathObstacle* obstacle : FindActive<DeathObstacle>(_root)) {
            const SceneObject& object = obstacle->GetSceneObject();
            // The three tests are independent, so a trap that lacks everything gets three lines.
            if (obstacle->DeathPoint() == nullptr) {
                Report(object, "death obstacle without a death point (_deathPoint): it never kills");
            }
            if (!obstacle->Clip()) {
                Report(object, "death obstacle without a clip (_clip): it never moves and never kills");
            }
            if (FindActive<Animator>(object).empty()) {
                Report(object,
                       "death obstacle without an animator in its hierarchy: it never moves and never kills");
            }
        }
    }

    void CheckBosses() {
        const std::vector<Boss*> bosses = FindActive<Boss>(_root);
        for (std::size_t i = 0; i < bosses.size(); ++i) {
            const SceneObject& object = bosses[i]->GetSceneObject();
            // Every boss after the first is reported, and its data and label are still checked
            // like those of the first.
            if (i > 0) {
                Report(object, "a second boss: only the first one of the level is ever fought");
            }
            if (!bosses[i]->Data()) {
                Report(object, "boss without BossData (_bossData): it has no hit points and never strikes");
            }
            if (!bosses[i]->HpLabelPrefab()) {
                Report(object, "boss without a label (_bossHpLabelPrefab): its hit points are never shown");
            }
        }
    }

    void CheckEnding() {
        if (FindActive<Finish>(_root).empty() && FindActive<Boss>(_root).empty()) {
            Report(_root, "neither a finish nor a boss: the level could never end");
        }
    }

    /// Crowds, gates and traps stand where the player's crowd can reach them: within the road's
    /// width, past the start line and short of the finish line.
    void CheckPlacement() {
        // The first finish found sets the far limit. A level that ends with a boss and has no
        // finish gets no far limit.
        const std::vector<Finish*> finishes = FindActive<Finish>(_root);
        const Finish* finish = finishes.empty() ? nullptr : finishes.front();
        std::set<const SceneObject*> seen;
        // The set is shared by all three loops below, so an object is checked once, under the
        // first kind that finds it: crowd, then gate, then trap.
        auto check = [&](const SceneObject& object, const char* what) {
            if (!seen.insert(&object).second) {
                return;  // an object with two kill zones is one trap
            }
            const Vec3 p = object.Position();
            // The tests form one chain, so an object gets at most one placement problem, the
            // sideways one first. A piece standing exactly at the finish line's z passes.
            if (std::fabs(p.x) > PlayerCrowdMover::ROAD_HALF_WIDTH + PLACEMENT_TOLERANCE) {
                Report(object, std::string(what) + " placed off the road: x " + Metres(p.x) +
                                   " is beyond the road's half width of " +
                                   Metres(PlayerCrowdMover::ROAD_HALF_WIDTH));
            } else if (p.z < -PLACEMENT_TOLERANCE) {
                Report(object, std::string(what) + " placed off the road: z " + Metres(p.z) +
                                   " is behind the start line at z 0");
            } else if (finish != nullptr && p.z > finish->GetSceneObject().Position().z) {
                Report(object, std::string(what) + " placed off the road: z " + Metres(p.z) +
                                   " is beyond the finish line at z " +
                                   Metres(finish->GetSceneObject().Position().z));
            }
        };
        for (const Crowd* crowd : FindActive<Crowd>(_root)) {
            check(crowd->GetSceneObject(), "crowd");
        }
        for (const Gates* gate : FindActive<Gates>(_root)) {
            check(gate->GetSceneObject(), "gate");
        }
        for (const DeathObstacle* obstacle : FindActive<DeathObstacle>(_root)) {
            check(obstacle->GetSceneObject(), "trap");
        }
    }

    std::string _file;
    const SceneObject& _root;
    // May be null; the enemy character indices are then not checked.
    const GameData* _gameData;
    LevelCheckResult& _result;
    // Refers to the problems inside _result, so a report lands directly in what CheckLevel
    // returns.
    std::vector<LevelProblem>& _problems;
};

/// Whether the file exists inside the data folder and parses as JSON; otherwise why not.
bool ReadableJson(AssetDatabase& assets, const std::string& levelPath, LevelCheckResult& result) {
    LoadErrors errors;
    const std::optional<std::filesystem::path> file = assets.Resolve(levelPath, errors);
    if (!file) {
        // Resolve may give no path without recording an error; the front of an empty list must not
        // be read then.
        const std::string why = errors.Empty() ? "no such file" : errors.All().front().expected;
        result.problems.push_back(LevelProblem{levelPath, "", "cannot be read: expected " + why});
        return false;
    }
    std::ifstream in(*file);
    try {
        // Parsed only to see whether the text is JSON, and the value is dropped. A file that
        // cannot be opened ends up here too, as an empty input that fails to parse.
        const Json parsed = Json::parse(in);
        (void)parsed;
    } catch (const Json::exception& error) {
        result.problems.push_back(
            LevelProblem{levelPath, "", std::string("cannot be read: not JSON: ") + error.what()});
        return false;
    }
    return true;
}

}  // namespace

LevelCheckResult CheckLevel(AssetDatabase& assets, const std::string& levelPath, const GameData* gameData) {
    LevelCheckResult result;
    if (!ReadableJson(assets, levelPath, result)) {
        // Set only for this early return, which lets callers tell a file that could not be
        // examined from one that has problems.
        result.unreadable = true;
        return result;
    }
    LoadErrors errors;
    // Has to exist before the template is loaded, or the loader's warnings would not be caught.
    LogCapture loaderLog;
    const SceneObject* root = assets.LoadTemplate(levelPath, errors);
    for (const LogLine& line : loaderLog.Lines()) {
        // Values the loader had to clamp: the game plays something other than what the file says.
        if (line.level != LogLevel::Info) {
            result.problems.push_back(
                LevelProblem{levelPath, "", "the loader warns: " + Log::StripColorTags(line.text)});
        }
    }
    // Without a tree there is nothing to inspect, so the result carries the loader's errors and no
    // gate leaves.
    if (root == nullptr) {
        // Broken references and bad fields: the loader says where and what it expected.
        for (const LoadError& error : errors.All()) {
            result.problems.push_back(LevelProblem{error.file,
                                                   error.jsonPath.empty() ? "" : "at " + error.jsonPath,
                                                   "expected " + error.expected});
        }
        return result;
    }
    LevelInspector(levelPath, *root, gameData, result).Run();
    return result;
}

}  // namespace tw
