/*
 * Converts between device languages and codes, and finds cultures for them. CurrentCulture goes
 * from the system language to its code to a specific culture, falling back to the invariant one,
 * while CultureNamedLike skips codes and compares English names.
 */
#include "game/util/language_codes.h"

#include <exception>

#include "engine/platform/application.h"

namespace game::language_codes {

std::string CodeOf(DeviceLanguage language) {
    return std::string(DeviceLanguageCode(language));
}

DeviceLanguage LanguageOf(std::optional<std::string_view> code) {
    // Hindi's table code is empty, so an empty argument would otherwise come back as Hindi.
    if (!code || code->empty()) return DeviceLanguage::Unknown;
    for (int i = 0; i < kDeviceLanguageCount; ++i) {
        const auto language = static_cast<DeviceLanguage>(i);
        // The comparison is exact, case included: "zh" gives Chinese, "zh-TW" ChineseTraditional,
        // "zh-tw" Unknown.
        if (DeviceLanguageCode(language) == *code) return language;
    }
    return DeviceLanguage::Unknown;
}

std::string CurrentCode() {
    return CodeOf(engine::Application::SystemLanguage());
}

engine::Culture CurrentCulture() {
    const std::string code = CurrentCode();
    // No code (Hindi, Unknown) means no language to ask for.
    if (code.empty()) return engine::Culture::Invariant();
    try {
        if (auto culture = engine::Culture::FindSpecific(code)) return *culture;
    } catch (const std::exception&) {
        // A culture the platform cannot build counts as none.
    }
    return engine::Culture::Invariant();
}

std::optional<engine::Culture> CultureNamedLike(DeviceLanguage language) {
    const std::string_view name = DeviceLanguageName(language);
    if (name.empty()) return std::nullopt;
    for (const engine::Culture& culture : engine::Culture::All())
        if (culture.EnglishName() == name) return culture;
    return std::nullopt;
}

}  // namespace game::language_codes
