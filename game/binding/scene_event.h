#pragma once
// A scene event: listeners configured in the scene, each a method of a node or component called
// with the event's one argument, plus listeners added by code. Scene data:
//
//   "Target": {"Listeners": [{"Target": "Screen/Badge", "Method": "SetActive"},
//                            {"Target": "Screen/Badge:Image", "Method": "SetEnabled"}]}
//
// A target named without a component type is the node itself. Methods (the argument converted
// as the method needs it; a bool is 1 or 0 as a number):
//   SetActive   node (or the node of a component): active = argument != 0
//   SetEnabled  component: enabled = argument != 0
//   SetValue    bindable int, float or text value, slider value, or a setter's Set(argument)
//   SetBool     bindable int: SetBool(argument != 0)
//   SetText     text label: the argument as text
// A target that does not offer the method is logged and skipped.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/reflect.h"
#include "rx/disposable.h"

namespace game {

enum class EventMethod : std::int32_t { SetActive = 0, SetEnabled, SetValue, SetBool, SetText };

using EventArgument = std::variant<bool, std::int32_t, float, std::optional<std::string>>;

struct EventListener {
    engine::Ref<engine::Object> Target;
    EventMethod Method = EventMethod::SetActive;

    void Reflect(engine::Reflector& r);
    // Calls the method on the target; false when the target is gone or lacks the method.
    bool Invoke(const EventArgument& argument) const;
};

template <class T>
class SceneEvent {
  public:
    void Reflect(engine::Reflector& r) { r.Field("Listeners", Listeners_); }

    std::vector<EventListener>& Listeners() { return Listeners_; }
    const std::vector<EventListener>& Listeners() const { return Listeners_; }
    // Listeners configured in the scene (not those added by code).
    std::size_t ListenerCount() const { return Listeners_.size(); }

    // A code listener, called after the scene's, until the returned handle is disposed.
    rx::Disposable AddListener(std::function<void(const T&)> listener) {
        auto entry = std::make_shared<std::function<void(const T&)>>(std::move(listener));
        code_->push_back(entry);
        std::weak_ptr<CodeListeners> list = code_;
        return rx::Disposable::Create([list, entry] {
            if (auto l = list.lock()) std::erase(*l, entry);
        });
    }

    void Invoke(const T& value) const {
        const EventArgument argument{value};
        for (const EventListener& l : Listeners_) l.Invoke(argument);
        // A listener may remove itself (or others) while being called.
        const auto code = *code_;
        for (const auto& f : code) (*f)(value);
    }

  private:
    using CodeListeners = std::vector<std::shared_ptr<std::function<void(const T&)>>>;
    std::vector<EventListener> Listeners_;
    std::shared_ptr<CodeListeners> code_ = std::make_shared<CodeListeners>();
};

using BoolEvent = SceneEvent<bool>;

}  // namespace game

namespace engine {
template <>
struct EnumNames<game::EventMethod> {
    static std::vector<std::string_view> Get() {
        return {"SetActive", "SetEnabled", "SetValue", "SetBool", "SetText"};
    }
};
}  // namespace engine
