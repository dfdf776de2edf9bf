#pragma once
// The JSON type of scene data: keys keep their file order, so dumps read like the files and
// errors are reported in the order a person wrote the fields.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

using SceneJson = nlohmann::ordered_json;

// Deeper nesting than this is refused when parsing: whatever walks scene data recursively
// (the loader, dumps, copies) stays far from the end of the stack, also under sanitizers.
inline constexpr std::size_t kMaxSceneJsonDepth = 256;

// Text that is not scene JSON: where the parser got to (a JSON pointer, "" for the top) and
// why (the parser's text with line and column where it has them).
class SceneJsonError : public std::runtime_error {
  public:
    SceneJsonError(std::string jsonPath, std::string reason)
        : std::runtime_error(reason), jsonPath_(std::move(jsonPath)), reason_(std::move(reason)) {}
    const std::string& JsonPath() const { return jsonPath_; }
    const std::string& Reason() const { return reason_; }

  private:
    std::string jsonPath_;
    std::string reason_;
};

// Parses scene data (comments allowed); throws SceneJsonError.
SceneJson ParseSceneJson(std::string_view text);

}  // namespace engine
