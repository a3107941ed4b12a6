#pragma once
// PNG pictures on disk, for screenshots and the tests that check them.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tw {

/// Writes RGBA8 pixels, top row first, as a PNG; false with a message when the file cannot be written.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error);

/// Reads a PNG as RGBA8, top row first; empty with a message when it cannot be read.
std::vector<std::uint8_t> ReadPng(const std::filesystem::path& file, int& width, int& height,
                                  std::string& error);

}  // namespace tw
