#pragma once
// Materials: named colour properties shared by reference. Every graphic, setter and copier that
// holds the same Material sees a change at once; "_Color" is the main colour.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Material {
  public:
    static constexpr std::string_view kMainColor = "_Color";

    // Starts with "_Color" = white.
    explicit Material(std::string name = {});
    static std::shared_ptr<Material> Create(std::string name = {}) {
        return std::make_shared<Material>(std::move(name));
    }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // The file the material came from ("materials/accent.json"); empty for inline ones.
    const std::string& AssetKey() const { return assetKey_; }
    void SetAssetKey(std::string key) { assetKey_ = std::move(key); }

    ::engine::Color Color() const { return GetColor(kMainColor); }
    void SetColor(::engine::Color color) { SetColor(kMainColor, color); }
    // Transparent black for a property the material does not have (HasProperty tells).
    ::engine::Color GetColor(std::string_view property) const;
    // Adds the property when it is missing.
    void SetColor(std::string_view property, ::engine::Color color);
    bool HasProperty(std::string_view property) const;
    const std::vector<std::pair<std::string, ::engine::Color>>& Properties() const {
        return properties_;
    }

    // Bumped on every colour change, so users can skip work when nothing changed.
    std::uint32_t Version() const { return version_; }

  private:
    std::string name_;
    std::string assetKey_;
    // Few properties per material: a flat list beats a map.
    std::vector<std::pair<std::string, ::engine::Color>> properties_;
    std::uint32_t version_ = 0;
};

}  // namespace engine
