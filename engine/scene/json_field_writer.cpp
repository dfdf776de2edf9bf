/*
 * Turns reflected fields into scene-file JSON. Write puts a root object on a stack of open
 * containers and runs the visitor; the Reflector callbacks add values to the top one through Add,
 * while the Begin and End calls push and pop records and arrays. ReferenceText is the default way
 * to turn a pointer into a path. DumpFields wraps Write for one component, and DumpNode calls it
 * for a node's transform and components, then recurses into the children.
 */
#include "engine/scene/json_field_writer.h"

#include "engine/core/scene.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/scene_values.h"

namespace engine {

// An empty function selects ReferenceText, which is why DumpFields can pass {}.
JsonFieldWriter::JsonFieldWriter(ReferenceWriter references, const AssetDatabase* assets)
    : references_(references ? std::move(references) : ReferenceWriter(&ReferenceText)),
      assets_(assets) {}

SceneJson JsonFieldWriter::Write(const std::function<void(Reflector&)>& visit) {
    SceneJson out = SceneJson::object();
    // Points at a local, so the stack is valid only during the visit. A nested Write on the same
    // writer would discard the outer one's open containers.
    stack_.assign(1, &out);
    visit(*this);
    stack_.clear();
    return out;
}

SceneJson& JsonFieldWriter::Add(std::string_view name, SceneJson value) {
    SceneJson& top = *stack_.back();
    // Array elements arrive under an empty name, so in an array the name is ignored and order
    // alone places the value. In an object a repeated name overwrites the earlier value.
    if (top.is_array()) {
        top.push_back(std::move(value));
        return top.back();
    }
    SceneJson& slot = top[std::string(name)];
    slot = std::move(value);
    return slot;
}

void JsonFieldWriter::Value(std::string_view name, ValueSlot v) {
    Add(name, std::visit([](auto* field) { return SceneValues::Write(*field); }, v));
}

void JsonFieldWriter::EnumValue(std::string_view name, std::int64_t& v,
                                const std::vector<std::string_view>& names) {
    Add(name, SceneValues::WriteEnum(v, names));
}

void JsonFieldWriter::Reference(std::string_view name, RefSlot& slot) {
    Add(name, references_(slot.Get()));
}

void JsonFieldWriter::Asset(std::string_view name, std::shared_ptr<Sprite>& v) {
    Add(name, AssetDatabase::ToJson(v));
}
void JsonFieldWriter::Asset(std::string_view name, std::shared_ptr<Font>& v) {
    SceneJson known = assets_ ? assets_->ValueOf(v.get()) : SceneJson();
    Add(name, known.is_null() ? AssetDatabase::ToJson(v) : std::move(known));
}
void JsonFieldWriter::Asset(std::string_view name, std::shared_ptr<AudioClip>& v) {
    SceneJson known = assets_ ? assets_->ValueOf(v.get()) : SceneJson();
    Add(name, known.is_null() ? AssetDatabase::ToJson(v) : std::move(known));
}
void JsonFieldWriter::Asset(std::string_view name, std::shared_ptr<Material>& v) {
    Add(name, AssetDatabase::ToJson(v));
}

bool JsonFieldWriter::BeginRecord(std::string_view name) {
    // The pointer into the parent stays valid because nothing is added to the parent until
    // EndRecord pops this one.
    stack_.push_back(&Add(name, SceneJson::object()));
    return true;
}
void JsonFieldWriter::EndRecord() {
    stack_.pop_back();
}

bool JsonFieldWriter::BeginArray(std::string_view name, std::size_t&) {
    // The size is left as passed in, so Field does not resize the live vector and visits its
    // present elements.
    stack_.push_back(&Add(name, SceneJson::array()));
    return true;
}
void JsonFieldWriter::EndArray() {
    stack_.pop_back();
}

SceneJson JsonFieldWriter::ReferenceText(const Object* target) {
    if (!target) return nullptr;
    const auto* node = dynamic_cast<const Node*>(target);
    const auto* component = dynamic_cast<const Component*>(target);
    if (!node && component) node = component->GetNode();
    if (!node) return nullptr;

    std::string path = node->Path();
    const Node* root = node;
    while (root->Parent()) root = root->Parent();
    // Three forms: a root in a scene gives "/A/B", a template root of the active scene "@A/B", and
    // any other root plain "A/B".
    if (root->GetScene()) {
        path = "/" + path;
    } else if (Scene* active = Scene::Active()) {
        for (Node* t : active->Templates())
            if (t == root) {
                path = "@" + path;
                break;
            }
    }
    if (!component) return path;

    // The position among the node's components of the same type name.
    std::size_t index = 0;
    // Counts only same-named components before the target: with Image, Text, Image, the second
    // Image gets index 1 and needs the object form, while the first is just "path:Image".
    for (const auto& c : node->Components()) {
        if (c.get() == component) break;
        if (c->TypeName() == component->TypeName()) ++index;
    }
    std::string type(component->TypeName());
    if (index == 0) return path + ":" + type;
    SceneJson j = SceneJson::object();
    j["node"] = path;
    j["type"] = type;
    j["index"] = index;
    return j;
}

SceneJson DumpFields(Component& component, const AssetDatabase* assets) {
    JsonFieldWriter writer({}, assets);
    return writer.Write([&component](Reflector& r) { component.Reflect(r); });
}

SceneJson DumpNode(const Node& node, const AssetDatabase* assets) {
    SceneJson j = SceneJson::object();
    j["name"] = node.Name();
    // Active and layer 0 are left out, so their absence stands for those values.
    if (!node.ActiveSelf()) j["active"] = false;
    if (node.Layer() != 0) j["layer"] = node.Layer();
    j[node.GetRectTransform() ? "rect" : "transform"] = DumpFields(node.GetTransform(), assets);
    SceneJson components = SceneJson::array();
    for (const auto& c : node.Components()) {
        // The transform is also among the components but already has its own key above.
        if (c.get() == &node.GetTransform() || c->IsDestroying()) continue;
        SceneJson entry = SceneJson::object();
        entry["type"] = std::string(c->TypeName());
        if (!c->Enabled()) entry["enabled"] = false;
        SceneJson fields = DumpFields(*c, assets);
        for (auto& [key, value] : fields.items()) entry[key] = std::move(value);
        components.push_back(std::move(entry));
    }
    if (!components.empty()) j["components"] = std::move(components);
    if (node.ChildCount() > 0) {
        SceneJson children = SceneJson::array();
        for (std::size_t i = 0; i < node.ChildCount(); ++i)
            if (!node.GetChild(i)->IsDestroying())
                children.push_back(DumpNode(*node.GetChild(i), assets));
        j["children"] = std::move(children);
    }
    return j;
}

}  // namespace engine
