/*
 * Maps scene-file type names to component classes through one vector kept sorted by name. Lookup
 * by name is a binary search, lookup by type_info a linear scan, and Create and FindOn both start
 * from the name lookup. Registrations pass through Add, apart from the two transform entries that
 * the constructor puts in itself.
 */
#include "engine/scene/component_registry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/node.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Instance() {
    // Built on first use, by the first RegisterComponents() or test registration.
    static ComponentRegistry registry;
    return registry;
}

ComponentRegistry::ComponentRegistry() {
    auto isTransform = [](const Component* c) {
        return dynamic_cast<const Transform*>(c) != nullptr;
    };
    auto isRect = [](const Component* c) {
        return dynamic_cast<const RectTransform*>(c) != nullptr;
    };
    // Pushed straight into the vector, so the order matters: "RectTransform" sorts before
    // "Transform", and the binary searches rely on it. The null factories make Create return null
    // for both.
    entries_.push_back(Entry{"RectTransform", &typeid(RectTransform), nullptr, isRect, true});
    entries_.push_back(Entry{"Transform", &typeid(Transform), nullptr, isTransform, true});
}

bool ComponentRegistry::Add(Entry entry) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), entry.name,
                               [](const Entry& e, const std::string& n) { return e.name < n; });
    if (it != entries_.end() && it->name == entry.name) {
        // Compares the type_info objects, not their addresses, because one type may have several.
        // A repeat keeps the first entry, factory included.
        if (*it->type == *entry.type) return true;
        std::fprintf(stderr, "component type name '%s' registered by two classes\n",
                     entry.name.c_str());
        std::abort();
    }
    // Shifts or reallocates the entries, so a pointer from Find must not be kept across a later
    // Add.
    entries_.insert(it, std::move(entry));
    return true;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), name,
                               [](const Entry& e, std::string_view n) { return e.name < n; });
    return it != entries_.end() && it->name == name ? &*it : nullptr;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(const std::type_info& type) const {
    for (const Entry& e : entries_)
        if (*e.type == type) return &e;
    return nullptr;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
    const Entry* e = Find(name);
    return e && e->create ? e->create() : nullptr;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_) out.push_back(e.name);
    return out;
}

Component* ComponentRegistry::FindOn(const Node& node, std::string_view typeName,
                                     std::size_t index) const {
    const Entry* e = Find(typeName);
    for (const auto& c : node.Components()) {
        if (c->IsDestroying()) continue;
        bool match = e ? e->isInstance(c.get()) : c->TypeName() == typeName;
        // The short circuit lowers index on matches alone: index 1 over Image, Text, Image passes
        // the first Image and returns the last.
        if (match && index-- == 0) return c.get();
    }
    return nullptr;
}

}  // namespace engine
