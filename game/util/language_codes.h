#pragma once
// The language codes of localized elements for device languages, and the cultures they name.

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/culture.h"
#include "game/util/device_language.h"

namespace game::language_codes {

// The code of a device language; "" for Hindi, Unknown and values outside the table.
std::string CodeOf(DeviceLanguage language);
// The device language whose code is exactly `code`; Unknown for anything else, absent and ""
// included.
DeviceLanguage LanguageOf(std::optional<std::string_view> code);
// The code of the device's current language.
std::string CurrentCode();
// The specific culture of that code ("ja" gives ja-JP), or the invariant culture when there is
// none. Never fails.
engine::Culture CurrentCulture();
// The first known culture whose English name is the language's name ("Japanese"); absent when
// none is.
std::optional<engine::Culture> CultureNamedLike(DeviceLanguage language);

}  // namespace game::language_codes
