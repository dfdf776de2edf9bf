/*
 * Apply picks the target text, gets the string from Value and writes it once; later changes to the
 * settings show only after another Apply.
 */
#include "game/ui/text_info.h"

#include "engine/platform/application.h"
#include "game/util/csharp_extension.h"

namespace game {
void TextInfo::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("info", info_);
    r.Field("Replace", Replace_);
    r.Field("TextComponent", TextComponent_);
}

std::string TextInfo::Value(Info info) {
    using engine::Application;
    switch (info) {
        case Info::ApplicationVersion:
            return Application::Version();
        case Info::EngineVersion:
            return Application::EngineVersion();
        case Info::CompanyName:
            return Application::CompanyName();
        case Info::ProductName:
            return Application::ProductName();
        case Info::Platform:
            return std::string(Application::PlatformName());
        // None and unlisted numbers give an empty string, which Apply still writes: it clears the
        // text or removes each Replace_ word.
        default:
            return {};
    }
}

void TextInfo::Apply() {
    engine::Text* text = TextComponent_ ? TextComponent_.Get() : GetComponent<engine::Text>();
    if (!text) return;
    const std::string value = Value(info_);
    // This also keeps an empty Replace_ out of the loop below, where it would match at every
    // position without end.
    if (CSharpExtension::IsNullOrWhiteSpace(Replace_)) {
        text->SetText(value);
        return;
    }
    std::string result = text->GetText();
    // The search resumes after the inserted value, so a value containing Replace_ is not expanded
    // again: replacing "a" with "ba" turns "a-a" into "ba-ba".
    for (std::size_t at = result.find(Replace_); at != std::string::npos;
         at = result.find(Replace_, at + value.size()))
        result.replace(at, Replace_.size(), value);
    text->SetText(std::move(result));
}

}  // namespace game
