#pragma once
// The data folder: templates, scenes, data records, clips and sounds, loaded once and shared.

#include "platform/assets/Codecs.h"
#include "platform/assets/LoadErrors.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>

namespace tw {

class AssetDatabase;
class Scene;
class SceneObject;

/// How an asset type is read from its file. Specialise with
///   static std::shared_ptr<T> Load(AssetDatabase&, const std::filesystem::path& file,
///                                  const std::string& assetPath, LoadErrors&);
/// or, for records that may be named by what they name themselves (the game data lists the
/// levels, whose switch zones name the game data), with a two-step load: the record exists from
/// the start of its load, so a reference met while reading it points at it:
///   static std::shared_ptr<T> Create();
///   static void Fill(AssetDatabase&, const std::string& assetPath, LoadErrors&, T& record);
template <class T>
struct AssetLoader;

template <class T>
concept FilledInPlace = requires(AssetDatabase& assets, const std::string& path, LoadErrors& errors,
                                 T& record) {
    AssetLoader<T>::Create();
    AssetLoader<T>::Fill(assets, path, errors, record);
};

/// Loads and caches everything under one data folder. Paths are relative to the folder and
/// never leave it; a file that fails to load is reported with its path, the JSON path and what
/// was expected, and nothing half-loaded is kept.
class AssetDatabase {
public:
    explicit AssetDatabase(std::filesystem::path dataDir);
    ~AssetDatabase();

    const std::filesystem::path& DataDir() const { return _dataDir; }

    /// The file of a data path, when it is inside the data folder and exists.
    std::optional<std::filesystem::path> Resolve(const std::string& path, LoadErrors& errors,
                                                 const std::string& fromFile = "",
                                                 const std::string& jsonPath = "") const;
    /// Reads and parses a JSON file of the data folder.
    std::optional<Json> ReadJson(const std::string& path, LoadErrors& errors,
                                 const std::string& fromFile = "", const std::string& jsonPath = "") const;

    /* TEMPLATES */
    /// The prototype of a template file (loaded on first use), or null with errors.
    SceneObject* LoadTemplate(const std::string& path, LoadErrors& errors, const std::string& fromFile = "",
                              const std::string& jsonPath = "");
    /// A prototype made in code: not part of any played scene, cloned like a loaded template.
    SceneObject& CreatePrototype(std::string name);
    /// Builds prototypes from a JSON array of object descriptions (the body of a scene file).
    std::vector<SceneObject*> LoadPrototypes(const Json& nodes, const std::string& file,
                                             const std::string& jsonPath, LoadErrors& errors);

    /* OTHER ASSETS */
    template <class T>
    std::shared_ptr<const T> Load(const std::string& path, LoadErrors& errors,
                                  const std::string& fromFile = "", const std::string& jsonPath = "");

private:
    std::filesystem::path _dataDir;
    std::unique_ptr<Scene> _prototypes;
    std::unordered_map<std::string, Ref<SceneObject>> _templates;
    std::unordered_set<std::string> _loadingTemplates;
    std::unordered_map<std::string, LoadErrors>
        _failedTemplates;  // what was wrong, told again when named again
    std::unordered_map<std::string, std::shared_ptr<const void>> _assets;
    // Assets being read now; for a record filled in place, the record itself.
    std::unordered_map<std::string, std::shared_ptr<const void>> _loadingAssets;
};

template <class T>
std::shared_ptr<const T> AssetDatabase::Load(const std::string& path, LoadErrors& errors,
                                             const std::string& fromFile, const std::string& jsonPath) {
    const std::string key = std::string(typeid(T).name()) + "|" + path;
    if (auto it = _assets.find(key); it != _assets.end()) {
        return std::static_pointer_cast<const T>(it->second);
    }
    if (auto it = _loadingAssets.find(key); it != _loadingAssets.end()) {
        if (it->second) {
            return std::static_pointer_cast<const T>(it->second);  // the record being filled
        }
        errors.Add(fromFile.empty() ? path : fromFile, jsonPath,
                   "no cycle of assets that refer to each other");
        return nullptr;
    }
    std::optional<std::filesystem::path> file = Resolve(path, errors, fromFile, jsonPath);
    if (!file) {
        return nullptr;
    }
    LoadErrors own;
    std::shared_ptr<const T> asset;
    if constexpr (FilledInPlace<T>) {
        std::shared_ptr<T> record = AssetLoader<T>::Create();
        _loadingAssets[key] = record;
        AssetLoader<T>::Fill(*this, path, own, *record);
        asset = record;
    } else {
        _loadingAssets[key] = nullptr;
        asset = AssetLoader<T>::Load(*this, *file, path, own);
    }
    _loadingAssets.erase(key);
    if (!own.Empty() || !asset) {
        for (const LoadError& e : own.All()) {
            errors.Add(e.file, e.jsonPath, e.expected);
        }
        if (own.Empty()) {
            errors.Add(path, "", "a readable asset file");
        }
        return nullptr;
    }
    _assets[key] = asset;
    return asset;
}

}  // namespace tw
