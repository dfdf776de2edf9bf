/*
 * Clones a node subtree in three passes. CloneStructure first builds the nodes and empty
 * components, filling a map from originals to clones and a list of component pairs.
 * InstantiateDetached then copies fields pair by pair: a TapeRecorder writes the original's
 * reflected values to a tape and a TapePlayer reads them into the copy, remapping references
 * through the map. The after-clone hooks run last. The Instantiate functions add the finished,
 * still detached tree to a parent or scene.
 */
#include "engine/scene/instantiate.h"

#include <stdexcept>
#include <variant>
#include <vector>

#include "engine/core/scene.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"

namespace engine {

namespace {

using TapeValue =
    std::variant<bool, std::int32_t, std::int64_t, float, double, std::string,
                 std::optional<std::string>, Vector2, Vector3, Vector4, Vector2Int, Color, Rect,
                 Quaternion, Bounds, const Object*, std::shared_ptr<Sprite>, std::shared_ptr<Font>,
                 std::shared_ptr<AudioClip>, std::shared_ptr<Material>, std::size_t>;

// Records every reflected value in visiting order.
class TapeRecorder final : public Reflector {
  public:
    explicit TapeRecorder(std::vector<TapeValue>& tape) : tape_(tape) {}
    void Value(std::string_view, ValueSlot v) override {
        // The field's own C++ type picks the variant alternative, and TapePlayer later asks for
        // exactly that type.
        std::visit([this](auto* field) { tape_.emplace_back(*field); }, v);
    }
    void EnumValue(std::string_view, std::int64_t& v,
                   const std::vector<std::string_view>&) override {
        tape_.emplace_back(v);
    }
    void Reference(std::string_view, RefSlot& slot) override {
        // The cast gives the entry the exact type const Object*, which is also the type of the
        // map's keys.
        tape_.emplace_back(static_cast<const Object*>(slot.Get()));
    }
    void Asset(std::string_view, std::shared_ptr<Sprite>& v) override { tape_.emplace_back(v); }
    void Asset(std::string_view, std::shared_ptr<Font>& v) override { tape_.emplace_back(v); }
    void Asset(std::string_view, std::shared_ptr<AudioClip>& v) override { tape_.emplace_back(v); }
    void Asset(std::string_view, std::shared_ptr<Material>& v) override { tape_.emplace_back(v); }
    bool BeginRecord(std::string_view) override { return true; }
    void EndRecord() override {}
    bool BeginArray(std::string_view, std::size_t& size) override {
        // The count goes on the tape ahead of the elements. An array of two floats records as size
        // 2, float, float, and is played back in that order.
        tape_.emplace_back(size);
        return true;
    }
    void EndArray() override {}
    void BeginElement(std::size_t) override {}
    void EndElement() override {}

  private:
    std::vector<TapeValue>& tape_;
};

// Plays a tape back into a component of the same type, remapping references.
class TapePlayer final : public Reflector {
  public:
    TapePlayer(const std::vector<TapeValue>& tape, const CloneMap& map) : tape_(tape), map_(map) {}
    void Value(std::string_view, ValueSlot v) override {
        std::visit([this](auto* field) { Take(*field); }, v);
    }
    void EnumValue(std::string_view, std::int64_t& v,
                   const std::vector<std::string_view>&) override {
        Take(v);
    }
    // Swaps a target inside the cloned subtree for its counterpart. A target that is not in the
    // map, null included, is set as it was.
    void Reference(std::string_view, RefSlot& slot) override {
        const Object* target = nullptr;
        Take(target);
        auto it = map_.find(target);
        slot.Set(const_cast<Object*>(it != map_.end() ? it->second : target));
    }
    void Asset(std::string_view, std::shared_ptr<Sprite>& v) override { Take(v); }
    void Asset(std::string_view, std::shared_ptr<Font>& v) override { Take(v); }
    void Asset(std::string_view, std::shared_ptr<AudioClip>& v) override { Take(v); }
    void Asset(std::string_view, std::shared_ptr<Material>& v) override { Take(v); }
    bool BeginRecord(std::string_view) override { return true; }
    void EndRecord() override {}
    bool BeginArray(std::string_view, std::size_t& size) override {
        // Replaces the clone's own count with the original's before Reflect goes on to the
        // elements.
        Take(size);
        return true;
    }
    void EndArray() override {}
    void BeginElement(std::size_t) override {}
    void EndElement() override {}

  private:
    // Takes the next tape entry and moves on by one. The type check is strict: an int32 entry does
    // not satisfy a request for an int64, so recorder and player must store and ask for the same
    // types. Shared pointers are copied, which is how original and clone come to share an asset.
    template <class T>
    void Take(T& v) {
        // A mismatch means Reflect visits differently on two objects of one type: a bug there.
        if (pos_ >= tape_.size() || !std::holds_alternative<T>(tape_[pos_]))
            throw std::logic_error("Reflect visited a clone differently from its original");
        v = std::get<T>(tape_[pos_++]);
    }
    const std::vector<TapeValue>& tape_;
    const CloneMap& map_;
    std::size_t pos_ = 0;
};

// Reaches the protected hook without widening Component's interface.
struct CloneHooks : Component {
    // Naming the member through CloneHooks satisfies the protected access check, while the
    // resulting pointer still has type Component::*, so it applies to any component without a
    // cast.
    static void AfterClone(Component& c) { (c.*&CloneHooks::OnAfterClone)(); }
};

// Transforms never go over the tape, because CloneStructure leaves them out of the pairs; their
// state is copied here. LocalPosition is used unless both sides are rects. Rotation is copied as a
// rotation, not as Euler angles, so no conversion noise gets in.
void CopyTransform(const Transform& from, Transform& to) {
    const auto* rectFrom = dynamic_cast<const RectTransform*>(&from);
    auto* rectTo = dynamic_cast<RectTransform*>(&to);
    if (rectFrom && rectTo) {
        rectTo->SetAnchorMin(rectFrom->AnchorMin());
        rectTo->SetAnchorMax(rectFrom->AnchorMax());
        rectTo->SetPivot(rectFrom->Pivot());
        rectTo->SetAnchoredPosition3D(rectFrom->AnchoredPosition3D());
        rectTo->SetSizeDelta(rectFrom->SizeDelta());
    } else {
        to.SetLocalPosition(from.LocalPosition());
    }
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
}

using Pairs = std::vector<std::pair<Component*, Component*>>;

// Top down, so each node joins its (detached) parent while it is still empty.
Node* CloneStructure(const Node& original, Node* parentClone, std::unique_ptr<Node>* rootOut,
                     CloneMap& map, Pairs& pairs) {
    auto owned = std::make_unique<Node>(
        original.Name(), original.GetRectTransform() ? Node::Kind::Rect : Node::Kind::Plain);
    owned->SetActive(original.ActiveSelf());
    owned->SetLayer(original.Layer());
    owned->SetHideFlags(original.GetHideFlags());
    Node* clone = owned.get();
    // Ownership passes to the parent clone or to the caller's root pointer before anything below
    // can throw, so an exception frees the whole partial tree.
    if (parentClone)
        parentClone->AdoptChild(std::move(owned));
    else
        *rootOut = std::move(owned);
    CopyTransform(original.GetTransform(), clone->GetTransform());
    // Node and transform are separate objects, and a reference may name either, so both are
    // mapped.
    map[&original] = clone;
    map[&original.GetTransform()] = &clone->GetTransform();

    const auto& registry = ComponentRegistry::Instance();
    for (const auto& c : original.Components()) {
        // The transform was made with the node, and attaching another would duplicate it.
        // Components being destroyed are left behind.
        if (c.get() == &original.GetTransform() || c->IsDestroying()) continue;
        const auto* entry = registry.Find(c->TypeName());
        // An entry with a null factory, as RegisterAbstract makes, fails here like an unknown
        // name, since no copy could be created from it.
        if (c->TypeName().empty() || !entry || !entry->create)
            throw std::logic_error("cannot clone '" + original.Path() + "': its component " +
                                   (c->TypeName().empty() ? std::string("of an unnamed class")
                                                          : std::string(c->TypeName())) +
                                   " is not a registered type");
        Component* copy = clone->AttachComponent(entry->create());
        copy->SetEnabled(c->Enabled());
        map[c.get()] = copy;
        // Pairs follow a pre-order walk: a node's components in their order, then those of its
        // children. Fields are copied and hooks run in this order.
        pairs.emplace_back(c.get(), copy);
    }
    for (std::size_t i = 0; i < original.ChildCount(); ++i) {
        const Node* child = original.GetChild(i);
        if (!child->IsDestroying()) CloneStructure(*child, clone, nullptr, map, pairs);
    }
    return clone;
}

}  // namespace

// The structure must be complete before the first field is copied. A component on the root may
// refer to a node in its last child, and that node's clone has to be in the map by the time the
// reference is played back.
std::unique_ptr<Node> InstantiateDetached(const Node& original, CloneMap* mapOut) {
    CloneMap local;
    CloneMap& map = mapOut ? *mapOut : local;
    Pairs pairs;
    std::unique_ptr<Node> root;
    CloneStructure(original, nullptr, &root, map, pairs);

    std::vector<TapeValue> tape;
    // Each pair starts with an empty tape and a new player at position 0, so a mismatch in one
    // component cannot shift the values of the next.
    for (auto [from, to] : pairs) {
        tape.clear();
        TapeRecorder recorder(tape);
        from->Reflect(recorder);  // writes nothing back: reading a value leaves it as it was
        TapePlayer player(tape, map);
        to->Reflect(player);
    }
    // A separate loop, so that a hook following a reference to another cloned component finds its
    // fields already filled in.
    for (auto& pair : pairs) CloneHooks::AfterClone(*pair.second);
    return root;
}

Node* Instantiate(const Node& original, Node* parent) {
    if (!parent) {
        Scene* scene = original.GetScene() ? original.GetScene() : Scene::Active();
        if (!scene) throw std::logic_error("Instantiate without a parent needs a scene");
        return Instantiate(original, *scene);
    }
    return parent->AdoptChild(InstantiateDetached(original));
}

Node* Instantiate(const Node& original, Scene& scene) {
    return scene.AddRoot(InstantiateDetached(original));
}

Component* InstantiateComponent(const Component& component, Node* parent) {
    const Node* node = component.GetNode();
    if (!node) throw std::logic_error("Instantiate of a component without a node");
    CloneMap map;
    std::unique_ptr<Node> clone = InstantiateDetached(*node, &map);
    // Looked up before the tree is handed over. Moving the unique_ptr leaves the objects where
    // they are, so the pointer stays good. at() throws std::out_of_range for a component that was
    // not cloned, such as one being destroyed.
    auto* copy = static_cast<Component*>(map.at(&component));
    if (parent) {
        parent->AdoptChild(std::move(clone));
    } else {
        Scene* scene = node->GetScene() ? node->GetScene() : Scene::Active();
        if (!scene) throw std::logic_error("Instantiate without a parent needs a scene");
        scene->AddRoot(std::move(clone));
    }
    return copy;
}

}  // namespace engine
