#pragma once
// The component registry: scene-file type names to component classes.
//
// A component class names itself in its body; its layer's RegisterComponents() lists it, and the
// executable, the tools and the test mains call that before loading a scene:
//
//   // image.h
//   class Image : public Graphic {
//       ENGINE_COMPONENT(Image)          // first in the body: opens a public section
//   ...
//   // engine/register_components.cpp
//   r.Register<Image>();
//
// A base class that scene files never create but references may name (":Graphic" picks any
// graphic) registers with RegisterAbstract. Transform and RectTransform are registered as
// made-with-the-node: a node entry carries their fields, not a component entry. Registering a
// class again under its name does nothing, so registration functions may run more than once.

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class Node;

class ComponentRegistry {
  public:
    using Factory = std::unique_ptr<Component> (*)();
    using TypeTest = bool (*)(const Component*);

    struct Entry {
        std::string name;
        const std::type_info* type = nullptr;
        Factory create = nullptr;       // null: abstract, or made with the node
        TypeTest isInstance = nullptr;  // the class or one derived from it
        bool madeWithNode = false;      // Transform, RectTransform
    };

    static ComponentRegistry& Instance();

    template <class T>
    bool Register(std::string_view name) {
        return Add(Entry{std::string(name), &typeid(T), [] { return Make<T>(); },
                         [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; },
                         false});
    }
    template <class T>
    bool Register() {
        return Register<T>(T::kTypeName);
    }
    template <class T>
    bool RegisterAbstract(std::string_view name) {
        return Add(Entry{std::string(name), &typeid(T), nullptr,
                         [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; },
                         false});
    }
    template <class T>
    bool RegisterAbstract() {
        return RegisterAbstract<T>(T::kTypeName);
    }

    const Entry* Find(std::string_view name) const;
    const Entry* Find(const std::type_info& type) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    // A new component of that type, or null when the name is unknown or cannot be created.
    std::unique_ptr<Component> Create(std::string_view name) const;
    // Every registered name, sorted.
    std::vector<std::string> Names() const;

    // The `index`-th live component on `node` of the named type (a registered type matches its
    // subclasses; an unregistered name matches TypeName() exactly). Null when there is none.
    Component* FindOn(const Node& node, std::string_view typeName, std::size_t index = 0) const;

  private:
    ComponentRegistry();
    template <class T>
    static std::unique_ptr<Component> Make() {
        if constexpr (std::is_abstract_v<T>)
            return nullptr;
        else
            return Component::Make<T>();
    }
    // Aborts on two different classes under one name: a scene could not tell them apart.
    bool Add(Entry entry);

    std::vector<Entry> entries_;  // sorted by name
};

}  // namespace engine

// In the class body: the scene-file name and the TypeName() override.
#define ENGINE_COMPONENT_NAMED(Type, Name)              \
  public:                                               \
    static constexpr std::string_view kTypeName = Name; \
    std::string_view TypeName() const override {        \
        return kTypeName;                               \
    }

#define ENGINE_COMPONENT(Type) ENGINE_COMPONENT_NAMED(Type, #Type)
