/*
 * Reads a whole file into memory and reports failures as AssetError. An empty file gives an empty
 * vector.
 */
#include "engine/core/asset_file.h"

#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "engine/core/asset_error.h"

namespace engine {

std::vector<std::uint8_t> ReadAssetFile(const std::filesystem::path& path) {
    const std::string name = path.string();
    std::error_code ec;
    // With an error_code the query returns false instead of throwing, so a directory or a failed
    // lookup ends in the same AssetError.
    if (!std::filesystem::is_regular_file(path, ec)) throw AssetError(name, "file not found");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AssetError(name, "cannot open the file");
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) throw AssetError(name, "cannot read the file");
    return bytes;
}

}  // namespace engine
