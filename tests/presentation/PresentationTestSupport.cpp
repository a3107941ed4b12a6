/*
 * Sets up what a presentation test needs before it can run a controller. It puts the reflected
 * platform and game types into the global registry, gives each test object a temporary folder to
 * fill with text and WAV files, and decodes JSON text into a GameData reference through the
 * engine's assets. The registry is shared by the whole process, so game types already found there
 * are left alone. The folders are kept apart by process id and counter.
 */
#include "PresentationTestSupport.h"

#include "crowd/Man.h"
#include "platform/assets/LoadErrors.h"
#include "platform/assets/RecordLoader.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/audio/AudioTypes.h"
#include "platform/engine/Engine.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"
#include "presentation/CameraController.h"
#include "presentation/FxSpawner.h"
#include "presentation/GemCounter.h"
#include "presentation/UIMessage.h"
#include "presentation/UIMessageController.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <cstdint>
#include <fstream>

namespace tw::test {
namespace {

template <class T>
void RegisterOnce(TypeRegistry& registry) {
    // Other suites of the same binary may have registered it already.
    if (registry.Find<T>() == nullptr) {
        T::Reflect(registry);
    }
}

void PutU32(std::string& bytes, std::uint32_t value) {
    // Lowest byte first, as RIFF requires, whatever the byte order of the machine: 1000 (0x3E8)
    // becomes E8 03 00 00.
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

void PutU16(std::string& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<char>(value & 0xFF));
    bytes.push_back(static_cast<char>(value >> 8));
}

}  // namespace

void RegisterPresentationTypes() {
    TypeRegistry& registry = TypeRegistry::Global();
    RegisterRenderTypes(registry);
    RegisterUiTypes(registry);
    RegisterAudioTypes(registry);
    RegisterOnce<GameData>(registry);
    RegisterOnce<Man>(registry);
    RegisterOnce<CameraController>(registry);
    RegisterOnce<FxSpawner>(registry);
    RegisterOnce<UIMessage>(registry);
    RegisterOnce<UIMessageController>(registry);
    RegisterOnce<GemCounter>(registry);
}

ScratchDataFolder::ScratchDataFolder() {
    static std::atomic<int> counter{0};
    // The process id separates test processes running at the same time, and the counter separates
    // folders within one process. Process ids are reused, so leftovers under the same name are
    // removed first.
    _path = std::filesystem::temp_directory_path() /
            ("throngway-presentation-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
}

ScratchDataFolder::~ScratchDataFolder() {
    // The overload with an error code reports a failed removal here instead of throwing out of the
    // destructor, which would end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

void ScratchDataFolder::Write(const std::string& relativePath, const std::string& text) const {
    const std::filesystem::path file = _path / relativePath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The duration must not be negative, since it is cast to an unsigned byte count. For 250 ms the
// file holds 250 sample bytes after 44 bytes of headers.
void ScratchDataFolder::WriteSilence(const std::string& relativePath, int milliseconds) const {
    // 1000 bytes a second (8-bit mono at 1 kHz), so the length is exact.
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(milliseconds);
    std::string bytes = "RIFF";
    // The RIFF size leaves out its own eight leading bytes: 4 for WAVE, 24 for the format chunk
    // and 8 for the data header make 36, then come the samples.
    PutU32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    PutU32(bytes, 16);
    PutU16(bytes, 1);     // PCM
    PutU16(bytes, 1);     // mono
    PutU32(bytes, 1000);  // samples a second
    PutU32(bytes, 1000);  // bytes a second
    PutU16(bytes, 1);     // block
    PutU16(bytes, 8);     // bits
    bytes += "data";
    PutU32(bytes, dataBytes);
    // Unsigned 8-bit samples are centred on 0x80; zero bytes would be the lowest level, not
    // silence.
    bytes.append(dataBytes, static_cast<char>(0x80));
    Write(relativePath, bytes);
}

AssetRef<GameData> LoadGameData(Engine& engine, const std::string& json) {
    LoadErrors errors;
    std::shared_ptr<GameData> data =
        AssetLoader<GameData>::Decode(Json::parse(json), engine.Assets(), "game_data.json", errors);
    // An ASSERT cannot be used in a function that returns a value, so a failed decode marks the
    // test as failed and the caller still gets a reference to whatever was decoded.
    EXPECT_TRUE(errors.Empty()) << errors.Describe();
    return AssetRef<GameData>(std::move(data), "game_data.json");
}

}  // namespace tw::test
