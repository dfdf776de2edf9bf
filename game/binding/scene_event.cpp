/*
 * Delivers an event's argument to the object a scene listener names. Reflect lets that object be
 * any node or component, so whether it suits the method is found out only in Invoke, by dynamic
 * casts. AsNumber and AsText convert the argument to what the method takes, and SetValue tries the
 * supported target types in turn. A pairing that fits nothing is logged and reported as false.
 */
#include "game/binding/scene_event.h"

#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/platform/culture.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/binding/binding_float.h"
#include "game/binding/binding_int.h"
#include "game/binding/binding_string.h"
#include "game/binding/binding_text.h"
#include "game/binding/setter_base.h"

namespace game {

namespace {

// Takes any node or component; a reference without a component type is the node itself.
class AnyTargetSlot final : public engine::RefSlot {
  public:
    // Keeps a reference to the listener's own field, so the slot must not outlive the listener;
    // Reflect uses it as a local for one call.
    explicit AnyTargetSlot(engine::Ref<engine::Object>& ref) : ref_(ref) {}
    engine::Object* Get() const override { return ref_.Get(); }
    engine::Object* PickOn(engine::Node* node) const override { return node; }
    // Accepts any object without a type check; an unsuitable one shows up when the listener is
    // invoked.
    bool Set(engine::Object* object) override {
        ref_ = object;
        return true;
    }
    std::string_view TypeDescription() const override { return "node or component"; }

  private:
    engine::Ref<engine::Object>& ref_;
};

// Text yields 0, so callers test IsText first; otherwise a text argument would switch a node or
// component off. A double holds each int32 and float exactly.
double AsNumber(const EventArgument& a) {
    if (auto* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
    if (auto* i = std::get_if<std::int32_t>(&a)) return *i;
    if (auto* f = std::get_if<float>(&a)) return *f;
    return 0;
}

// Numbers are written in the current culture, so 1.5 may show a decimal comma. The last line can
// use std::get because float is the one alternative left.
std::optional<std::string> AsText(const EventArgument& a) {
    if (auto* s = std::get_if<std::optional<std::string>>(&a)) return *s;
    if (auto* b = std::get_if<bool>(&a)) return *b ? "True" : "False";
    if (auto* i = std::get_if<std::int32_t>(&a))
        return BindingText::Format(*i, "G", engine::Culture::Current());
    return BindingText::Format(std::get<float>(a), "G", engine::Culture::Current());
}

bool IsText(const EventArgument& a) {
    return std::holds_alternative<std::optional<std::string>>(a);
}

// Text bindings come first because they take every kind of argument. After the IsText check the
// remaining targets receive numbers only.
bool SetValue(engine::Object* target, const EventArgument& a) {
    if (auto* s = dynamic_cast<BindingStringBase*>(target)) {
        s->SetValue(AsText(a));
        return true;
    }
    if (IsText(a)) return false;
    if (auto* i = dynamic_cast<BindingIntBase*>(target)) {
        // The cast drops the fraction: 2.9 is stored as 2 and -2.9 as -2.
        i->SetValue(static_cast<std::int32_t>(AsNumber(a)));
        return true;
    }
    if (auto* f = dynamic_cast<BindingFloatBase*>(target)) {
        // Large integers are rounded to the nearest float: 16777217 arrives as 16777216.
        f->SetValue(static_cast<float>(AsNumber(a)));
        return true;
    }
    if (auto* slider = dynamic_cast<engine::Slider*>(target)) {
        slider->SetValue(static_cast<float>(AsNumber(a)));
        return true;
    }
    if (auto* setter = dynamic_cast<SetterBase*>(target)) {
        // A bool event selects index 0 for false and 1 for true, which lets it drive a two-entry
        // selector.
        setter->Set(static_cast<int>(AsNumber(a)));
        return true;
    }
    return false;
}

}  // namespace

void EventListener::Reflect(engine::Reflector& r) {
    AnyTargetSlot slot(Target);
    r.Reference("Target", slot);
    r.Field("Method", Method);
}

bool EventListener::Invoke(const EventArgument& argument) const {
    engine::Object* target = Target.Get();
    if (!target) return false;  // never set, or destroyed
    bool done = false;
    switch (Method) {
        case EventMethod::SetActive: {
            engine::Node* node = dynamic_cast<engine::Node*>(target);
            // A component target stands for the node it sits on.
            if (!node)
                if (auto* c = dynamic_cast<engine::Component*>(target)) node = c->GetNode();
            if (node && !IsText(argument)) {
                node->SetActive(AsNumber(argument) != 0);
                done = true;
            }
            break;
        }
        case EventMethod::SetEnabled:
            // A node target fails this cast and is reported as lacking the method.
            if (auto* c = dynamic_cast<engine::Component*>(target); c && !IsText(argument)) {
                c->SetEnabled(AsNumber(argument) != 0);
                done = true;
            }
            break;
        case EventMethod::SetValue:
            done = SetValue(target, argument);
            break;
        case EventMethod::SetBool:
            if (auto* i = dynamic_cast<BindingIntBase*>(target); i && !IsText(argument)) {
                i->SetBool(AsNumber(argument) != 0);
                done = true;
            }
            break;
        case EventMethod::SetText:
            if (auto* t = dynamic_cast<engine::Text*>(target)) {
                // Absent text reaches the label as an empty string.
                t->SetText(AsText(argument).value_or(std::string()));
                done = true;
            }
            break;
    }
    // The target is known to be live here, since a null one returned earlier without a log entry;
    // that is what lets typeid read its runtime type.
    if (!done) {
        // Scene data is ours: say which listener is wrong rather than ignoring it quietly.
        const auto names = engine::EnumNames<EventMethod>::Get();
        // The method's number indexes the names, so EnumNames must list them in the order of
        // EventMethod.
        engine::Log::Error(
            "scene event: " + std::string(engine::detail::DemangledName(typeid(*target))) +
            " has no method " + std::string(names[static_cast<std::size_t>(Method)]) +
            " for this argument");
    }
    return done;
}

}  // namespace game
