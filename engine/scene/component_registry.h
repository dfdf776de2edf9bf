#pragma once
// The component registry: scene-file type names to component classes.
//
// A component class names itself in its body and registers in its .cpp; every layer is a shared
// library, so the registration runs when the library loads:
//
//   // image.h
//   class Image : public Graphic {
//       ENGINE_COMPONENT(Image)          // first in the body: opens a public section
//   ...
//   // image.cpp
//   ENGINE_REGISTER_COMPONENT(Image);    // at namespace scope, inside or outside the namespace
//
// A base class that scene files never create but references may name (":Graphic" picks any
// graphic) registers with ENGINE_REGISTER_ABSTRACT_COMPONENT. Transform and RectTransform are
// registered as made-with-the-node: a node entry carries their fields, not a component entry.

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
    bool RegisterAbstract(std::string_view name) {
        return Add(Entry{std::string(name), &typeid(T), nullptr,
                         [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; },
                         false});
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

#define ENGINE_DETAIL_CONCAT2(a, b) a##b
#define ENGINE_DETAIL_CONCAT(a, b) ENGINE_DETAIL_CONCAT2(a, b)

// In the class body: the scene-file name and the TypeName() override.
#define ENGINE_COMPONENT_NAMED(Type, Name)              \
  public:                                               \
    static constexpr std::string_view kTypeName = Name; \
    std::string_view TypeName() const override {        \
        return kTypeName;                               \
    }

#define ENGINE_COMPONENT(Type) ENGINE_COMPONENT_NAMED(Type, #Type)

// In the class's .cpp, at namespace scope.
#define ENGINE_REGISTER_COMPONENT(Type)                                                    \
    [[maybe_unused]] static const bool ENGINE_DETAIL_CONCAT(engineRegistered_, __LINE__) = \
        ::engine::ComponentRegistry::Instance().Register<Type>(Type::kTypeName)

#define ENGINE_REGISTER_ABSTRACT_COMPONENT(Type)                                           \
    [[maybe_unused]] static const bool ENGINE_DETAIL_CONCAT(engineRegistered_, __LINE__) = \
        ::engine::ComponentRegistry::Instance().RegisterAbstract<Type>(Type::kTypeName)
