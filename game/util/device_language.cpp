/*
 * Maps a device language to its English name and its code through one constant table. Both lookups
 * go through Find, which turns a value outside the table into null, and they answer that with an
 * empty view.
 */
#include "game/util/device_language.h"

#include <array>

namespace game {

namespace {
struct Entry {
    // Both views refer to string literals, so views handed to callers stay valid for the whole
    // run.
    std::string_view name;
    std::string_view code;
};

// Indexed by the numeric value of DeviceLanguage, so rows must keep the enumerators' order. A
// dropped row still compiles: later rows shift and the last becomes empty.
constexpr std::array<Entry, kDeviceLanguageCount> kTable{{
    {"Afrikaans", "af"},
    {"Arabic", "ar"},
    {"Basque", "eu"},
    {"Belarusian", "be"},
    {"Bulgarian", "bg"},
    {"Catalan", "ca"},
    {"Chinese", "zh"},
    {"Czech", "cs"},
    {"Danish", "da"},
    {"Dutch", "nl"},
    {"English", "en"},
    {"Estonian", "et"},
    {"Faroese", "fo"},
    {"Finnish", "fi"},
    {"French", "fr"},
    {"German", "de"},
    {"Greek", "el"},
    {"Hebrew", "he"},
    {"Hungarian", "hu"},
    {"Icelandic", "is"},
    {"Indonesian", "id"},
    {"Italian", "it"},
    {"Japanese", "ja"},
    {"Korean", "ko"},
    {"Latvian", "lv"},
    {"Lithuanian", "lt"},
    {"Norwegian", "nn"},
    {"Polish", "pl"},
    {"Portuguese", "pt"},
    {"Romanian", "ro"},
    {"Russian", "ru"},
    {"SerboCroatian", "hr"},
    {"Slovak", "sk"},
    {"Slovenian", "sl"},
    {"Spanish", "es"},
    {"Swedish", "sv"},
    {"Thai", "th"},
    {"Turkish", "tr"},
    {"Ukrainian", "uk"},
    {"Vietnamese", "vi"},
    {"ChineseSimplified", "zh-CN"},
    {"ChineseTraditional", "zh-TW"},
    {"Hindi", ""},
    {"Unknown", ""},
}};

const Entry* Find(DeviceLanguage language) {
    const int i = static_cast<int>(language);
    // The range is tested before indexing: 43 gives the last row, -1 and 44 give null.
    return i >= 0 && i < kDeviceLanguageCount ? &kTable[static_cast<std::size_t>(i)] : nullptr;
}
}  // namespace

std::string_view DeviceLanguageName(DeviceLanguage language) {
    const Entry* e = Find(language);
    return e ? e->name : std::string_view();
}

std::string_view DeviceLanguageCode(DeviceLanguage language) {
    const Entry* e = Find(language);
    return e ? e->code : std::string_view();
}

}  // namespace game
