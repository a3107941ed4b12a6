/*
 * Turns a raster image's float colours into 8-bit RGB and has stb_image_write, whose
 * implementation is compiled here, save them as a PNG.
 */
#include "support/DrawListRaster.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO_IF_UNUSED
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace tw::test {

bool WritePng(const RasterImage& image, const std::string& path) {
    std::vector<unsigned char> bytes(image.rgb.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Clamped first so that nothing wraps: 1.2 becomes 255, and 0.5 gives 127.5, rounded to
        // 128.
        bytes[i] = static_cast<unsigned char>(std::lround(std::clamp(image.rgb[i], 0.0f, 1.0f) * 255.0f));
    }
    return stbi_write_png(path.c_str(), image.width, image.height, 3, bytes.data(), image.width * 3) != 0;
}

}  // namespace tw::test
