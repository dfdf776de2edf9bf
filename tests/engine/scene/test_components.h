/*
 * Defines component types whose members span scalars, strings, optionals, enums, vectors, nested
 * structs, node and component references, and shared assets. Each Reflect passes members to the
 * Reflector under a string name, and the reflector decides what happens to them. Steps and Inner
 * nest that scheme inside Widget, while FancyLabel chains to its base. Probe and Early serve
 * hook-order tests instead: their hooks append to a shared journal.
 */
#pragma once
// Components that exercise every kind of reflected field, for the scene-data tests.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"

namespace engine {

enum class Mood { Calm, Busy, Angry };
// The names follow the enumerator order: Busy has value 1 and stands at index 1. Change both lists
// together.
template <>
struct EnumNames<Mood> {
    static std::vector<std::string_view> Get() { return {"Calm", "Busy", "Angry"}; }
};

// Step refers to Label before the class is defined below.
class Label;

struct Step {
    float Delay = 0;
    Ref<Node> Target;
    Ref<Label> Text;
    void Reflect(Reflector& r) {
        r.Field("Delay", Delay);
        r.Field("Target", Target);
        r.Field("Text", Text);
    }
};

struct Inner {
    int Count = 0;
    std::vector<int> Values;
    void Reflect(Reflector& r) {
        r.Field("Count", Count);
        r.Field("Values", Values);
    }
};

class Label : public Component {
    ENGINE_COMPONENT(Label)
    std::string Text = "label";
    std::optional<std::string> Hint;
    Color Tint = Color::White();
    void Reflect(Reflector& r) override {
        r.Field("Text", Text);
        r.Field("Hint", Hint);
        r.Field("Tint", Tint);
    }
};

// A subclass, so that ":Label" also finds it.
class FancyLabel : public Label {
    ENGINE_COMPONENT(FancyLabel)
    float Glow = 0;
    void Reflect(Reflector& r) override {
        // The override replaces Label's, so without this call Text, Hint and Tint would not be
        // reflected for a FancyLabel.
        Label::Reflect(r);
        r.Field("Glow", Glow);
    }
};

class Widget : public Component {
    ENGINE_COMPONENT(Widget)
    bool Flag = false;
    int Number = 7;  // a default that files without the field keep
    std::int64_t Big = 0;
    float Ratio = 0;
    double Precise = 0;
    std::string Title;
    // Starts with a value, so an explicitly empty optional can be told apart from a field left at
    // its default.
    std::optional<std::string> Note = "default note";
    Vector2 Offset;
    Vector3 Position;
    Vector4 Margins;
    Vector2Int Cells;
    Color Tint = Color::White();
    Rect Area;
    Mood Mode = Mood::Calm;
    std::vector<int> Ids;
    std::vector<Step> Steps;
    Inner Nested;
    Ref<Node> TargetNode;
    Ref<Label> TargetLabel;
    // Refers to its own type, so two widgets can point at each other.
    Ref<Widget> Peer;
    Ref<Component> Anything;
    std::vector<Ref<Label>> Labels;
    std::shared_ptr<Sprite> Icon;
    std::shared_ptr<Material> Paint;
    std::shared_ptr<AudioClip> Sound;
    // Not passed to Reflect: it counts hook calls on this instance and is not part of the
    // reflected data.
    int afterCloneCalls = 0;

    void Reflect(Reflector& r) override {
        r.Field("Flag", Flag);
        r.Field("Number", Number);
        r.Field("Big", Big);
        r.Field("Ratio", Ratio);
        r.Field("Precise", Precise);
        r.Field("Title", Title);
        r.Field("Note", Note);
        r.Field("Offset", Offset);
        r.Field("Position", Position);
        r.Field("Margins", Margins);
        r.Field("Cells", Cells);
        r.Field("Tint", Tint);
        r.Field("Area", Area);
        r.Field("Mode", Mode);
        r.Field("Ids", Ids);
        r.Field("Steps", Steps);
        r.Field("Nested", Nested);
        r.Field("TargetNode", TargetNode);
        r.Field("TargetLabel", TargetLabel);
        r.Field("Peer", Peer);
        r.Field("Anything", Anything);
        r.Field("Labels", Labels);
        r.Field("Icon", Icon);
        r.Field("Paint", Paint);
        r.Field("Sound", Sound);
    }

  protected:
    void OnAfterClone() override { ++afterCloneCalls; }
};

// Records its hooks in a shared journal; the order value is a field so that one class can
// play early and late components.
class Probe : public Component {
    ENGINE_COMPONENT(Probe)
    static std::vector<std::string>& Journal();
    std::string Tag;
    int Order = 0;
    // Together with the flag below, shows whether references were already resolved when Awake ran.
    Ref<Probe> Other;
    // Whether `Other` was already set when Awake ran.
    bool otherSetAtAwake = false;
    int ExecutionOrder() const override { return Order; }
    void Reflect(Reflector& r) override {
        r.Field("Tag", Tag);
        r.Field("Order", Order);
        r.Field("Other", Other);
    }

  protected:
    void Awake() override;
    void OnEnable() override;
};

// Fixes the order at -100 whatever the inherited Order field holds, although Order is still
// reflected through Probe.
class Early : public Probe {
    ENGINE_COMPONENT(Early)
    int ExecutionOrder() const override { return -100; }
};

// Makes the components above known to scene files; idempotent.
void RegisterTestComponents();

}  // namespace engine
