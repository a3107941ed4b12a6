/*
 * Reads a WAV file's header to work out how long the clip plays, without reading any samples. Load
 * checks the RIFF signature, then walks the chunks until it reaches the data chunk, taking the
 * byte rate from the format chunk on the way. A failure adds an entry to the error list and
 * returns null.
 */
#include "platform/audio/SoundClip.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace tw {
namespace {

// WAV numbers are little-endian; assembling them byte by byte gives the same value on any host.
std::uint32_t ReadU32(const unsigned char* bytes) {
    return std::uint32_t(bytes[0]) | (std::uint32_t(bytes[1]) << 8) | (std::uint32_t(bytes[2]) << 16) |
           (std::uint32_t(bytes[3]) << 24);
}

std::uint16_t ReadU16(const unsigned char* bytes) {
    return std::uint16_t(bytes[0] | (bytes[1] << 8));
}

}  // namespace

std::shared_ptr<SoundClip> AssetLoader<SoundClip>::Load(AssetDatabase&, const std::filesystem::path& file,
                                                        const std::string& assetPath, LoadErrors& errors) {
    std::ifstream stream(file, std::ios::binary);
    unsigned char header[12];
    if (!stream.read(reinterpret_cast<char*>(header), sizeof header) || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0) {
        errors.Add(assetPath, "", "a RIFF WAVE sound file");
        return nullptr;
    }
    std::uint32_t byteRate = 0;
    std::uint32_t dataBytes = 0;
    bool haveFormat = false;
    bool haveData = false;
    unsigned char chunk[8];
    // The walk ends at the data chunk, so a format chunk placed after it is not found and the file
    // is refused.
    while (!haveData && stream.read(reinterpret_cast<char*>(chunk), sizeof chunk)) {
        const std::uint32_t size = ReadU32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char format[16];
            if (size < sizeof format || !stream.read(reinterpret_cast<char*>(format), sizeof format)) {
                break;
            }
            byteRate = ReadU32(format + 8);
            haveFormat = ReadU16(format) == 1 && byteRate > 0;  // plain PCM
            // Skips the rest of a longer format chunk: with size 18, two bytes. The size check
            // above keeps the unsigned subtraction from wrapping.
            stream.seekg(size - sizeof format + (size & 1), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            dataBytes = size;
            haveData = true;
        } else {
            stream.seekg(size + (size & 1), std::ios::cur);  // chunks are padded to even sizes
        }
    }
    if (!haveFormat || !haveData) {
        errors.Add(assetPath, "", "a PCM WAV file with a format and a data chunk");
        return nullptr;
    }
    // For example, 44100 data bytes at 88200 bytes a second last 0.5 seconds.
    return std::make_shared<SoundClip>(assetPath, file,
                                       static_cast<float>(double(dataBytes) / double(byteRate)));
}

}  // namespace tw
