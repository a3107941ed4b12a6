#pragma once
// Sound clips: the audio files the game plays, with the length it waits for.

#include "platform/assets/AssetDatabase.h"

#include <filesystem>
#include <memory>
#include <string>

namespace tw {

/// A sound file of the data folder (PCM WAV) and its length in seconds, read from its header,
/// so a headless run times its one-shot players exactly as the windowed game does.
class SoundClip {
public:
    SoundClip(std::string path, std::filesystem::path file, float length)
        : _path(std::move(path)), _file(std::move(file)), _length(length) {}

    const std::string& Path() const { return _path; }
    const std::filesystem::path& File() const { return _file; }
    float Length() const { return _length; }

private:
    std::string _path;
    std::filesystem::path _file;
    float _length;
};

template <>
struct AssetLoader<SoundClip> {
    static std::shared_ptr<SoundClip> Load(AssetDatabase& assets, const std::filesystem::path& file,
                                           const std::string& assetPath, LoadErrors& errors);
};

}  // namespace tw
