#pragma once
// Field reflection: each component lists its serialized fields once, in `Reflect`, under the
// names scene files use. The same list serves loading, cloning (Instantiate) and diagnostics.
//
//   void MyComponent::Reflect(Reflector& r) {
//       Base::Reflect(r);
//       r.Field("_Coin", coin_);          // numbers, bools, texts, vectors, colours, ...
//       r.Field("Target", target_);       // Ref<Node> or Ref<SomeComponent>
//       r.Field("Icon", icon_);           // std::shared_ptr<Sprite> and other assets
//       r.Field("Steps", steps_);         // std::vector of any of these, or of records
//       r.Field("Mode", mode_);           // enums (by number or by name, see EnumNames)
//   }
//
// A record is any struct with a `void Reflect(Reflector&)` member.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Node;
class Component;
class Sprite;
class Font;
class AudioClip;
class Material;

// Names of an enum's values for scene files; specialise `EnumNames<E>::Get()` to return
// {"Name0", "Name1", ...} in value order (value i = index i). Without it, enums are numbers.
template <class E>
struct EnumNames {
    static std::vector<std::string_view> Get() { return {}; }
};

// Access to one reference field without knowing its static type.
class RefSlot {
  public:
    virtual ~RefSlot() = default;
    virtual Object* Get() const = 0;
    // Picks the referenced object on a node: the node itself or its component of the type.
    virtual Object* PickOn(Node* node) const = 0;
    // False when `object` is not of the field's type.
    virtual bool Set(Object* object) = 0;
    virtual std::string_view TypeDescription() const = 0;
};

namespace detail {
template <class T>
Object* PickComponent(Node* node);
const char* DemangledName(const std::type_info& type);
}  // namespace detail

template <class T>
class TypedRefSlot final : public RefSlot {
  public:
    explicit TypedRefSlot(Ref<T>& ref) : ref_(ref) {}
    Object* Get() const override { return ref_.Get(); }
    Object* PickOn(Node* node) const override { return detail::PickComponent<T>(node); }
    bool Set(Object* object) override {
        if (!object) {
            ref_ = nullptr;
            return true;
        }
        T* typed = dynamic_cast<T*>(object);
        if (!typed) return false;
        ref_ = typed;
        return true;
    }
    std::string_view TypeDescription() const override { return detail::DemangledName(typeid(T)); }

  private:
    Ref<T>& ref_;
};

// Access to one scalar or value-type field; std::visit reaches it with its type.
using ValueSlot = std::variant<bool*, std::int32_t*, std::int64_t*, float*, double*, std::string*,
                               std::optional<std::string>*, Vector2*, Vector3*, Vector4*,
                               Vector2Int*, Color*, Rect*, Quaternion*, Bounds*>;

template <class T, class = void>
struct IsRecord : std::false_type {};
template <class T>
struct IsRecord<T,
                std::void_t<decltype(std::declval<T&>().Reflect(std::declval<class Reflector&>()))>>
    : std::true_type {};

class Reflector {
  public:
    virtual ~Reflector() = default;

    // Scalars and value types (those of ValueSlot). An absent optional text is null in scene
    // data, not empty.
    virtual void Value(std::string_view name, ValueSlot v) = 0;
    // Enums as their underlying number; `names` (maybe empty) allows names in scene data.
    virtual void EnumValue(std::string_view name, std::int64_t& v,
                           const std::vector<std::string_view>& names) = 0;
    // A reference to a node or component.
    virtual void Reference(std::string_view name, RefSlot& slot) = 0;
    // Shared assets.
    virtual void Asset(std::string_view name, std::shared_ptr<Sprite>& v) = 0;
    virtual void Asset(std::string_view name, std::shared_ptr<Font>& v) = 0;
    virtual void Asset(std::string_view name, std::shared_ptr<AudioClip>& v) = 0;
    virtual void Asset(std::string_view name, std::shared_ptr<Material>& v) = 0;

    // Structure. A record is visited between BeginRecord and EndRecord; BeginRecord returns
    // false to skip it (absent in the data being read). An array: BeginArray sets `size` when
    // reading (the template resizes the vector) and reads it when writing; then each element
    // is visited under an empty name between BeginElement(i) and EndElement().
    virtual bool BeginRecord(std::string_view name) = 0;
    virtual void EndRecord() = 0;
    virtual bool BeginArray(std::string_view name, std::size_t& size) = 0;
    virtual void EndArray() = 0;
    virtual void BeginElement(std::size_t index) = 0;
    virtual void EndElement() = 0;

    // The front door used by components.
    template <class T>
    void Field(std::string_view name, T& v) {
        if constexpr (std::is_enum_v<T>) {
            std::int64_t n = static_cast<std::int64_t>(v);
            EnumValue(name, n, EnumNames<T>::Get());
            v = static_cast<T>(n);
        } else if constexpr (std::is_same_v<T, int> && !std::is_same_v<int, std::int32_t>) {
            std::int32_t n = v;
            Value(name, &n);
            v = n;
        } else if constexpr (IsRecord<T>::value) {
            if (BeginRecord(name)) {
                v.Reflect(*this);
                EndRecord();
            }
        } else {
            Value(name, &v);
        }
    }
    template <class T>
    void Field(std::string_view name, Ref<T>& ref) {
        TypedRefSlot<T> slot(ref);
        Reference(name, slot);
    }
    template <class T>
    void Field(std::string_view name, std::shared_ptr<T>& asset) {
        Asset(name, asset);
    }
    template <class T>
    void Field(std::string_view name, std::vector<T>& list) {
        std::size_t size = list.size();
        if (!BeginArray(name, size)) return;
        if (size != list.size()) list.resize(size);
        for (std::size_t i = 0; i < list.size(); ++i) {
            BeginElement(i);
            if constexpr (std::is_same_v<T, bool>) {
                bool b = list[i];
                Field({}, b);
                list[i] = b;
            } else {
                Field({}, list[i]);
            }
            EndElement();
        }
        EndArray();
    }
    template <class T, std::size_t N>
    void Field(std::string_view name, std::array<T, N>& list) {
        std::size_t size = N;
        if (!BeginArray(name, size)) return;
        for (std::size_t i = 0; i < N && i < size; ++i) {
            BeginElement(i);
            Field({}, list[i]);
            EndElement();
        }
        EndArray();
    }
};

}  // namespace engine

#include "engine/core/node.h"

namespace engine::detail {
template <class T>
Object* PickComponent(Node* node) {
    if (!node) return nullptr;
    if constexpr (std::is_base_of_v<Node, T>)
        return node;
    else
        return node->GetComponent<T>();
}
}  // namespace engine::detail
