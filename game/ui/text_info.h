#pragma once
// Writes a fact about the application (version, engine version, company, product, platform)
// into a text on its first frame: in place of every occurrence of Replace, or as the whole text
// when Replace is blank.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "engine/ui/text.h"

namespace game {

class TextInfo : public engine::Component {
    ENGINE_COMPONENT(TextInfo)

  public:
    enum class Info : std::int32_t {
        None = 0,
        ApplicationVersion = 1,
        EngineVersion = 2,
        CompanyName = 3,
        ProductName = 4,
        Platform = 5,
    };

    void Reflect(engine::Reflector& r) override;

    Info GetInfo() const { return info_; }
    void SetInfo(Info info) { info_ = info; }
    const std::string& Replace() const { return Replace_; }
    void SetReplace(std::string word) { Replace_ = std::move(word); }
    // The text written to; without one, the text on this node.
    engine::Text* TextComponent() const { return TextComponent_.Get(); }
    void SetTextComponent(engine::Text* text) { TextComponent_ = text; }

    // The value of `info` ("" for None).
    static std::string Value(Info info);
    // Writes the value now.
    void Apply();

  protected:
    void Start() override { Apply(); }

  private:
    Info info_ = Info::None;
    std::string Replace_;
    engine::Ref<engine::Text> TextComponent_;
};

}  // namespace game

template <>
struct engine::EnumNames<game::TextInfo::Info> {
    static std::vector<std::string_view> Get() {
        return {"None",        "ApplicationVersion", "EngineVersion",
                "CompanyName", "ProductName",        "Platform"};
    }
};
