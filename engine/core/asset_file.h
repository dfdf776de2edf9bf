#pragma once
// Whole-file reads for assets that decode from memory (images, sound clips).

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

// The bytes of the file at `path`. Throws AssetError naming the path: "file not found",
// "cannot open the file" or "cannot read the file".
std::vector<std::uint8_t> ReadAssetFile(const std::filesystem::path& path);

}  // namespace engine
