#pragma once
// Value types in scene data, both ways. Reading is strict: a value of the wrong shape throws
// std::invalid_argument with a reason that the loader prefixes with the file and JSON path.
//
//   bool: true/false          integers: whole numbers (3 or 3.0) in range
//   float, double: numbers    text: "..."; an optional text may also be null (absent)
//   Vector2 [x, y]   Vector3 [x, y] or [x, y, z]   Vector4, Quaternion [x, y, z, w]
//   Vector2Int [x, y] whole   Rect [x, y, width, height]
//   Color [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA"
//   Bounds {"center": [x, y, z], "extents": [x, y, z]}
//   enums: a whole number, or one of the enum's names when it has names

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/scene_json.h"

namespace engine {

struct SceneValues {
    static void Read(const SceneJson& j, bool& v);
    static void Read(const SceneJson& j, std::int32_t& v);
    static void Read(const SceneJson& j, std::int64_t& v);
    static void Read(const SceneJson& j, float& v);
    static void Read(const SceneJson& j, double& v);
    static void Read(const SceneJson& j, std::string& v);
    static void Read(const SceneJson& j, std::optional<std::string>& v);
    static void Read(const SceneJson& j, Vector2& v);
    static void Read(const SceneJson& j, Vector3& v);
    static void Read(const SceneJson& j, Vector4& v);
    static void Read(const SceneJson& j, Vector2Int& v);
    static void Read(const SceneJson& j, Color& v);
    static void Read(const SceneJson& j, Rect& v);
    static void Read(const SceneJson& j, Quaternion& v);
    static void Read(const SceneJson& j, Bounds& v);
    static void ReadEnum(const SceneJson& j, std::int64_t& v,
                         const std::vector<std::string_view>& names);
    // "#RRGGBB" or "#RRGGBBAA"; nullopt when malformed.
    static std::optional<Color> ParseHexColor(std::string_view text);

    static SceneJson Write(bool v) { return v; }
    static SceneJson Write(std::int32_t v) { return v; }
    static SceneJson Write(std::int64_t v) { return v; }
    static SceneJson Write(float v) { return v; }
    static SceneJson Write(double v) { return v; }
    static SceneJson Write(const std::string& v) { return v; }
    static SceneJson Write(const std::optional<std::string>& v);
    static SceneJson Write(Vector2 v);
    static SceneJson Write(Vector3 v);
    static SceneJson Write(Vector4 v);
    static SceneJson Write(Vector2Int v);
    static SceneJson Write(Color v);
    static SceneJson Write(const Rect& v);
    static SceneJson Write(Quaternion v);
    static SceneJson Write(const Bounds& v);
    static SceneJson WriteEnum(std::int64_t v, const std::vector<std::string_view>& names);

    // "a number", "an array of 3", ... for messages.
    static std::string Describe(const SceneJson& j);
};

}  // namespace engine
