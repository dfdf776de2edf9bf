#pragma once
// The JSON type of scene data: keys keep their file order, so dumps read like the files and
// errors are reported in the order a person wrote the fields.

#include <nlohmann/json.hpp>

namespace engine {

using SceneJson = nlohmann::ordered_json;

}  // namespace engine
