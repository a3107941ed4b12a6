/*
 * Swaps the playing level for a newly read copy of its file, but only after that copy has passed
 * its checks. Reload finds the loader, reads the file through an asset cache of its own and has
 * CheckReloadedLevel collect the problems. A single problem line, or a missing root, ends the
 * attempt before the loader is touched. On success the loader restarts from the new template, and
 * the reloader keeps the cache it came from.
 */
#include "app/designer/LevelReloader.h"

#include "core/GameData.h"
#include "level/Level.h"
#include "level/LevelLoader.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/LoadErrors.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

// The full level check lives with the levels command; where it is not built in, a reload still
// refuses every file the loader rejects and every template that is not a level.
#if __has_include("app/levels/LevelCheck.h")
#include "app/levels/LevelCheck.h"
#define THRONGWAY_HAS_LEVEL_CHECK 1
#endif

#include <chrono>

namespace tw {
namespace {

LevelLoader* FindLoader(Engine& engine) {
    // The active scene's loader wins; the persistent scene is searched only when the active one
    // has none. The result can be null, which Reload checks.
    if (LevelLoader* loader = engine.ActiveScene().FindFirst<LevelLoader>()) {
        return loader;
    }
    return engine.PersistentScene().FindFirst<LevelLoader>();
}

LevelReloadResult Refused(std::string line) {
    LevelReloadResult result;
    result.problems.push_back(std::move(line));
    return result;
}

}  // namespace

std::vector<std::string> CheckReloadedLevel(AssetDatabase& assets, const std::string& levelPath,
                                            const GameData* gameData, SceneObject*& root) {
    std::vector<std::string> lines;
#ifdef THRONGWAY_HAS_LEVEL_CHECK
    const LevelCheckResult check = CheckLevel(assets, levelPath, gameData);
    for (const LevelProblem& problem : check.problems) {
        lines.push_back(problem.Describe());
    }
    // These errors are not turned into lines, since the check above has already described the
    // file. Should the load fail after a check without problems, the fallback line below reports
    // it.
    LoadErrors errors;
    root = check.unreadable ? nullptr : assets.LoadTemplate(levelPath, errors);
#else
    (void)gameData;
    LoadErrors errors;
    root = assets.LoadTemplate(levelPath, errors);
    for (const LoadError& error : errors.All()) {
        lines.push_back(error.file + ": " + (error.jsonPath.empty() ? "" : "at " + error.jsonPath + ": ") +
                        "expected " + error.expected);
    }
    // A file can load without errors and still hold some other kind of template. The root stays
    // set in that case, so it is the added line that makes Reload refuse it.
    if (root != nullptr && root->GetBehaviour<Level>() == nullptr) {
        lines.push_back(levelPath + ": " + root->Name() +
                        ": the root object carries no Level: the game cannot play this template");
    }
#endif
    // A null root always comes with at least one line, so a refusal is never shown without a
    // reason.
    if (root == nullptr && lines.empty()) {
        lines.push_back(levelPath + ": cannot be loaded");
    }
    return lines;
}

LevelReloader::LevelReloader() = default;
LevelReloader::~LevelReloader() = default;

LevelReloadResult LevelReloader::Reload(Engine& engine) {
    LevelLoader* loader = FindLoader(engine);
    if (loader == nullptr || loader->CurrentLevel() == nullptr) {
        return Refused("no level is playing: start one to reload it");
    }
    const std::string path = loader->CurrentTemplate().Path();
    if (path.empty()) {
        return Refused("the playing level was not read from a file: there is nothing to reload");
    }
    const auto started = std::chrono::steady_clock::now();
    auto fresh = std::make_unique<AssetDatabase>(engine.Assets().DataDir());
    SceneObject* root = nullptr;
    LevelReloadResult result;
    result.levelPath = path;
    result.problems = CheckReloadedLevel(*fresh, path, loader->Data(), root);
    // Returning here destroys the fresh cache; the loader and both kept caches are as they were
    // before the call.
    if (!result.problems.empty() || root == nullptr) {
        Log::Warning("Reload of " + path + " refused, the old level plays on:");
        for (const std::string& line : result.problems) {
            Log::Warning("  " + line);
        }
        return result;
    }
    loader->ReloadLevel(TemplateRef<Level>(root, path));
    // The older cache has to move first, or the assignment after it would destroy it at once. On a
    // third reload this line frees the first reload's cache, while the second's becomes the
    // previous one.
    _previous = std::move(_current);
    _current = std::move(fresh);
    result.reloaded = true;
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    Log::Info("Reloaded " + path + " in " + std::to_string(took.count()) + " ms");
    return result;
}

}  // namespace tw
