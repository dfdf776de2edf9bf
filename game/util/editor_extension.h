#pragma once
// Hooks that only matter while a scene editor runs. The game has no editor, so they answer
// "not in the editor" and do nothing; code keeps calling them so that editor-only behaviour
// stays visible where it belongs.

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Object;
class Sprite;
class Transform;
}  // namespace engine

namespace game {

class EditorExtension {
  public:
    static bool IsEditor() { return false; }
    static bool IsStopped() { return false; }
    static void SetDirty(engine::Object* /*target*/) {}
    static void Log(std::string_view /*message*/) {}
    static std::shared_ptr<engine::Sprite> LoadSpriteFromAsset(std::string_view /*path*/,
                                                               std::string_view /*name*/) {
        return nullptr;
    }
    static std::string GetPathName(const engine::Transform* /*transform*/) { return {}; }
};

}  // namespace game
