/*
 * Stores colours by name in a flat list that lookups scan from the front. A real change bumps the
 * version and marks the engine dirty, so both signals stay in step.
 */
#include "engine/scene/material.h"

#include "engine/core/engine.h"

namespace engine {

Material::Material(std::string name) : name_(std::move(name)) {
    properties_.emplace_back(std::string(kMainColor), ::engine::Color::White());
}

::engine::Color Material::GetColor(std::string_view property) const {
    for (const auto& [key, value] : properties_)
        if (key == property) return value;
    return ::engine::Color::Clear();
}

void Material::SetColor(std::string_view property, ::engine::Color color) {
    for (auto& [key, value] : properties_)
        if (key == property) {
            // Setting an identical colour leaves the version alone, so users comparing versions do
            // no extra work.
            if (value.Exact(color)) return;
            value = color;
            ++version_;
            Engine::MarkDirty();
            return;
        }
    properties_.emplace_back(std::string(property), color);
    ++version_;
    Engine::MarkDirty();
}

bool Material::HasProperty(std::string_view property) const {
    for (const auto& p : properties_)
        if (p.first == property) return true;
    return false;
}

}  // namespace engine
