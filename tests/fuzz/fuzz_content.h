#pragma once
// A content folder for the fuzz targets: the fixed parts a scene or asset needs
// (a scene list, the game's registry asset, a small include), made once per process
// in a fresh temporary folder. Each input is written into it as one file.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace furrow::fuzz {

// The folder, made on first use.
const std::filesystem::path& contentDir();

// Writes `size` bytes as `relative` inside the folder.
void writeInput(const std::filesystem::path& relative, const std::uint8_t* data, std::size_t size);

}  // namespace furrow::fuzz
