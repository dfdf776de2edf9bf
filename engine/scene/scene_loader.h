#pragma once
// Loads scene files (see README.md in this folder for the format) in two passes: first every
// node, component and field value, detached, with no hooks running; then every reference. Only
// when both succeed are the templates handed to the scene and the roots attached, so their
// components wake in one batch by execution order. On any error nothing is attached and
// SceneLoadError names the file, the JSON path and the reason.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/scene_load_error.h"

namespace engine {

// What a load built, not yet attached to anything.
struct SceneContent {
    std::vector<std::unique_ptr<Node>> roots;
    // Named by their key in the file's "templates".
    std::vector<std::pair<std::string, std::unique_ptr<Node>>> templates;
};

class SceneLoader {
  public:
    explicit SceneLoader(AssetDatabase& assets = AssetDatabase::Default());

    // `file` is an asset path ("scene/main.json") or an absolute path. Appends the file's root
    // nodes to `scene` and returns them; the scene keeps the templates. Absolute references
    // ("/Canvas/...") may also name nodes already in the scene.
    std::vector<Node*> Load(Scene& scene, const std::filesystem::path& file);
    // The same from text; `name` stands for the file in messages and includes resolve against
    // `directory` (the asset root when empty).
    std::vector<Node*> LoadFromString(Scene& scene, std::string_view json, std::string name,
                                      std::filesystem::path directory = {});

    // Builds without attaching; absolute references and templates may come from `context`.
    SceneContent LoadDetached(const std::filesystem::path& file, const Scene* context = nullptr);
    SceneContent LoadDetachedFromString(std::string_view json, std::string name,
                                        std::filesystem::path directory = {},
                                        const Scene* context = nullptr);

    AssetDatabase& Assets() const { return assets_; }

  private:
    std::vector<Node*> Attach(Scene& scene, SceneContent content);
    AssetDatabase& assets_;
};

}  // namespace engine
