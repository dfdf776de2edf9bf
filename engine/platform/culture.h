#pragma once
// Cultures: the number and date conventions of a language and region, from ICU's locale data.
// Formatting and parsing with a culture are in "engine/platform/format.h".

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct CultureData;

class Culture {
  public:
    // The invariant culture.
    Culture();

    static Culture Invariant();
    // The culture that numbers and dates in texts use. Until set it is the device's culture
    // (Application::DeviceLocale), or the invariant one when that names none.
    static Culture Current();
    static void SetCurrent(const Culture& culture);
    // False (and the current culture unchanged) when the name is unknown.
    static bool SetCurrent(std::string_view name);
    // Forgets a culture set by SetCurrent, so the device's culture applies again.
    static void ResetCurrentForTests();

    // A culture by name: "ja-JP", "de", "zh-TW", "en_US" (both separators are accepted);
    // "" is the invariant culture. Absent when ICU knows no such language or region.
    static std::optional<Culture> Find(std::string_view name);
    // The specific culture for a neutral or specific name ("ja" -> "ja-JP",
    // "zh-TW" -> "zh-TW"); absent as for Find.
    static std::optional<Culture> FindSpecific(std::string_view name);
    // Every culture with locale data, neutral ones ("ja") and specific ones ("ja-JP"), in ICU's
    // order (by identifier, a language before its regions). The invariant culture is not listed.
    static const std::vector<Culture>& All();

    const std::string& Name() const;                   // "ja-JP"; "" for the invariant culture
    const std::string& EnglishName() const;            // "Japanese (Japan)", "Japanese"
    const std::string& NativeName() const;             // "日本語 (日本)"
    const std::string& TwoLetterLanguageName() const;  // "ja"; "iv" for the invariant culture
    bool IsInvariant() const;
    bool IsNeutral() const;  // a language without a region

    const std::string& DecimalSeparator() const;
    const std::string& GroupSeparator() const;
    const std::string& NegativeSign() const;
    // Date-time patterns in the custom format notation of format.h.
    const std::string& ShortDatePattern() const;
    const std::string& LongDatePattern() const;
    const std::string& ShortTimePattern() const;
    const std::string& LongTimePattern() const;
    const std::string& AmDesignator() const;
    const std::string& PmDesignator() const;

    // Case mapping with the culture's rules (Turkish dotted i and the like), UTF-8 in and out.
    std::string ToUpper(std::string_view text) const;
    std::string ToLower(std::string_view text) const;

    bool operator==(const Culture& other) const { return Name() == other.Name(); }

    // The culture's conventions, loaded on first use.
    const CultureData& Data() const;

  private:
    explicit Culture(std::shared_ptr<const CultureData> data) : data_(std::move(data)) {}
    std::shared_ptr<const CultureData> data_;
};

}  // namespace engine
