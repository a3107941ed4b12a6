/*
 * Writes and reads RGBA8 pictures as PNG files through the stb single-header libraries, whose code
 * is compiled into this file with internal linkage. Both functions report failure through `error`
 * and leave it untouched on success.
 */
#include "platform/gl/PngFile.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace tw {

bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error) {
    // Widening to size_t before multiplying keeps a large picture from overflowing int. A 2 × 2
    // picture needs 16 bytes; surplus bytes are ignored.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        error = "no picture to write";
        return false;
    }
    if (!stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

std::vector<std::uint8_t> ReadPng(const std::filesystem::path& file, int& width, int& height,
                                  std::string& error) {
    int channels = 0;
    // The final 4 makes stb expand any PNG to RGBA, while `channels` receives the count stored in
    // the file.
    unsigned char* data = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    if (data == nullptr) {
        error = "cannot read " + file.string();
        return {};
    }
    std::vector<std::uint8_t> pixels(
        data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // The pixels were copied into the vector above, so stb's buffer can go.
    stbi_image_free(data);
    return pixels;
}

}  // namespace tw
