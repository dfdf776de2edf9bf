#pragma once
// Writes reflected fields as scene-file JSON: for diagnostics (what does this component hold
// now?) and for saving a subtree in the format the loader reads.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/asset_database.h"
#include "engine/scene/reflect.h"
#include "engine/scene/scene_json.h"

namespace engine {

class JsonFieldWriter final : public Reflector {
  public:
    // How a reference is written; by default ReferenceText.
    using ReferenceWriter = std::function<SceneJson(const Object* target)>;

    // Asset values come from `assets` when it loaded them (fonts and clips carry no path).
    explicit JsonFieldWriter(ReferenceWriter references = {},
                             const AssetDatabase* assets = &AssetDatabase::Default());

    // The fields that `visit` reflects, as one object.
    SceneJson Write(const std::function<void(Reflector&)>& visit);

    // A reference as a scene file would hold it: "/Canvas/Panel" for a node in a scene,
    // "@Template/Child" inside a template of the active scene, "Root/Child" in a detached
    // subtree; ":Type" for a component ({"node", "type", "index"} when it is not the first of
    // its type on its node); null for none.
    static SceneJson ReferenceText(const Object* target);

    void Value(std::string_view name, ValueSlot v) override;
    void EnumValue(std::string_view name, std::int64_t& v,
                   const std::vector<std::string_view>& names) override;
    void Reference(std::string_view name, RefSlot& slot) override;
    void Asset(std::string_view name, std::shared_ptr<Sprite>& v) override;
    void Asset(std::string_view name, std::shared_ptr<Font>& v) override;
    void Asset(std::string_view name, std::shared_ptr<AudioClip>& v) override;
    void Asset(std::string_view name, std::shared_ptr<Material>& v) override;
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override;
    bool BeginArray(std::string_view name, std::size_t& size) override;
    void EndArray() override;
    void BeginElement(std::size_t) override {}
    void EndElement() override {}

  private:
    // Adds `value` under `name` (or at the end of the current array); returns where it went.
    SceneJson& Add(std::string_view name, SceneJson value);

    ReferenceWriter references_;
    const AssetDatabase* assets_;
    std::vector<SceneJson*> stack_;
};

class Component;
class Node;

// The fields of one component, as in a scene file (without "type").
SceneJson DumpFields(Component& component, const AssetDatabase* assets = &AssetDatabase::Default());
// A node entry as the loader reads it: name, active, rect or transform, components, children.
SceneJson DumpNode(const Node& node, const AssetDatabase* assets = &AssetDatabase::Default());

}  // namespace engine
