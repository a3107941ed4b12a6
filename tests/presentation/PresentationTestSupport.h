#pragma once
// What the presentation tests share: the types they clone, a data folder of their own and Game Data
// records read from a few lines of JSON.

#include "core/GameData.h"
#include "platform/assets/AssetRef.h"

#include <filesystem>
#include <ostream>
#include <string>

// Readable failures for the value types the presentation tests compare.
namespace glm {
inline void PrintTo(const tw::Vec2& v, std::ostream* out) {
    *out << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const tw::Vec3& v, std::ostream* out) {
    *out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
}  // namespace glm

namespace tw {

class Engine;

inline void PrintTo(const Rgba& c, std::ostream* out) {
    *out << Math::ToString(c);
}

namespace test {

/// Registers the platform and game types that the presentation tests clone from templates, once.
void RegisterPresentationTypes();

/// A fresh data folder in the temporary directory, removed with the object.
class ScratchDataFolder {
public:
    ScratchDataFolder();
    ~ScratchDataFolder();
    ScratchDataFolder(const ScratchDataFolder&) = delete;
    ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    /// Writes a text file at a path relative to the folder, making its folders.
    void Write(const std::string& relativePath, const std::string& text) const;
    /// Writes a PCM WAV file of silence that lasts exactly `milliseconds`.
    void WriteSilence(const std::string& relativePath, int milliseconds) const;

private:
    std::filesystem::path _path;
};

/// A Game Data record read from the body of a game_data.json; the test fails when it does not load.
AssetRef<GameData> LoadGameData(Engine& engine, const std::string& json);

}  // namespace test
}  // namespace tw
