#pragma once
// The device's language as the platform reports it, with the English name and the language
// code of each value. The codes are those the localized elements are named by; a few are not
// the obvious ISO ones (Norwegian "nn", SerboCroatian "hr") and Hindi has none.

#include <string_view>

#include "engine/platform/device_language.h"

namespace game {

using DeviceLanguage = engine::DeviceLanguage;

inline constexpr int kDeviceLanguageCount = 44;  // Afrikaans (0) .. Unknown (43)

// "Japanese", "SerboCroatian", ...; "" outside the table.
std::string_view DeviceLanguageName(DeviceLanguage language);
// "ja", "zh-TW", ...; "" for Hindi, Unknown and values outside the table.
std::string_view DeviceLanguageCode(DeviceLanguage language);

}  // namespace game
