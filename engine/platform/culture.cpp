/*
 * Turns ICU locale data into culture records (separators, digit grouping, date patterns, month and
 * day names) and hands them out through small Culture handles that share them. A name is parsed,
 * checked and normalised to a tag, and the tag finds its record in a mutex-guarded registry; on a
 * miss a record with only the identity fields is built and stored. The costly conventions are
 * filled in once per record, when a getter first goes through Data(). ICU date patterns are
 * rewritten on that path into patterns with quoted literals. The current culture comes from the
 * device's locale until one is set, with the invariant culture as the fallback.
 */
#include "engine/platform/culture.h"

#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include "engine/platform/application.h"
#include "engine/platform/culture_data.h"

namespace engine {

namespace {

std::string ToUtf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

// ICU reserves the ASCII letters for fields; other characters in a pattern stand for themselves.
bool IsPatternLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

std::shared_ptr<const CultureData> MakeInvariant() {
    auto d = std::make_shared<CultureData>();
    d->invariant = true;
    d->englishName = "Invariant Language (Invariant Country)";
    d->nativeName = d->englishName;
    d->twoLetterLanguage = "iv";
    // Using up the flag here keeps Data() from running LoadConventions, which would overwrite
    // these defaults with ICU's values.
    std::call_once(d->conventionsLoaded, [] {});  // the defaults are the invariant conventions
    return d;
}

const std::shared_ptr<const CultureData>& InvariantData() {
    static const std::shared_ptr<const CultureData> data = MakeInvariant();
    return data;
}

// The mutex guards byName and current. The two sets are filled before the registry is first
// returned and are only read afterwards, so they need no lock.
struct Registry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const CultureData>> byName;
    std::shared_ptr<const CultureData> current;  // null: the device's culture
    std::set<std::string> languages;             // languages with locale data
    std::set<std::string> regions;
};

Registry& TheRegistry() {
    // Allocated and not deleted, so it remains usable by code that runs during static destruction.
    static Registry* registry = [] {
        auto* r = new Registry;
        int32_t count = 0;
        const icu::Locale* available = icu::Locale::getAvailableLocales(count);
        // Many locales share a language, and the set folds the duplicates.
        for (int32_t i = 0; i < count; ++i) r->languages.insert(available[i].getLanguage());
        for (const char* const* c = uloc_getISOCountries(); *c != nullptr; ++c)
            r->regions.insert(*c);
        return r;
    }();
    return *registry;
}

// The text between the first field and the next one: "/" in "M/d/yy", ". " in "yy. M. d.".
std::string SeparatorAfter(const icu::UnicodeString& pattern, std::u16string_view fieldLetters,
                           const char* fallback) {
    // The index goes to the first field named in fieldLetters, then past its letters; what follows
    // up to the next letter is the separator. "dd.MM.yy" gives ".".
    const int32_t n = pattern.length();
    int32_t i = 0;
    while (i < n && fieldLetters.find(pattern[i]) == std::u16string_view::npos) ++i;
    while (i < n && IsPatternLetter(pattern[i])) ++i;
    icu::UnicodeString sep;
    while (i < n && !IsPatternLetter(pattern[i])) {
        // Apostrophes are ICU's quoting marks and not part of the text.
        if (pattern[i] != u'\'') sep += pattern[i];
        ++i;
    }
    // Reaching the end means no second field follows, so the collected text is a suffix and not a
    // separator.
    if (sep.isEmpty() || i >= n) return fallback;
    std::string out = ToUtf8(sep);
    return out;
}

// Only SimpleDateFormat exposes its pattern; a null or other format gives an empty string.
std::string PatternOf(icu::DateFormat* format) {
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format);
    if (simple == nullptr) return {};
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    return ToUtf8(pattern);
}

icu::UnicodeString IcuPatternOf(icu::DateFormat* format) {
    icu::UnicodeString pattern;
    if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format)) simple->toPattern(pattern);
    return pattern;
}

// Copies N names starting at index first. A list that is too short changes nothing, and an empty
// name leaves the entry already in out. Seven names from index 1 need a count of at least 8.
template <size_t N>
void CopyNames(const icu::UnicodeString* names, int32_t count, int32_t first,
               std::array<std::string, N>& out) {
    if (names == nullptr || count < first + static_cast<int32_t>(N)) return;
    for (size_t i = 0; i < N; ++i) {
        std::string s = ToUtf8(names[first + i]);
        if (!s.empty()) out[i] = std::move(s);
    }
}

// Fills only what listing and naming a culture needs; the conventions are left to Data().
std::shared_ptr<const CultureData> BuildIdentity(const icu::Locale& locale,
                                                 const std::string& tag) {
    auto d = std::make_shared<CultureData>();
    d->name = tag;
    // ICU's own form, such as "en_US", kept so that the locale can be rebuilt later; name holds
    // the hyphenated tag.
    d->icuName = locale.getName();
    // ICU gives a three-letter code where no shorter one exists, such as "fil".
    d->twoLetterLanguage = locale.getLanguage();
    d->neutral = locale.getCountry()[0] == '\0';
    icu::UnicodeString display;
    d->englishName = ToUtf8(locale.getDisplayName(icu::Locale::getEnglish(), display));
    display.remove();
    d->nativeName = ToUtf8(locale.getDisplayName(locale, display));
    return d;
}

// Each block starts by clearing status or takes none, because ICU calls return at once when handed
// an earlier failure. A block that fails leaves its fields at their defaults and does not stop the
// others.
void LoadConventions(CultureData* d) {
    const icu::Locale locale(d->icuName.c_str());
    // Gregorian dates and Latin digits whatever the locale's default, as DateTime is Gregorian.
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale format(locale);
    format.setKeywordValue("calendar", "gregorian", status);
    format.setKeywordValue("numbers", "latn", status);
    status = U_ZERO_ERROR;

    icu::DecimalFormatSymbols symbols(format, status);
    if (U_SUCCESS(status)) {
        using S = icu::DecimalFormatSymbols;
        d->decimalSeparator = ToUtf8(symbols.getSymbol(S::kDecimalSeparatorSymbol));
        d->groupSeparator = ToUtf8(symbols.getSymbol(S::kGroupingSeparatorSymbol));
        d->negativeSign = ToUtf8(symbols.getSymbol(S::kMinusSignSymbol));
        d->positiveSign = ToUtf8(symbols.getSymbol(S::kPlusSignSymbol));
        d->percentSymbol = ToUtf8(symbols.getSymbol(S::kPercentSymbol));
        d->perMilleSymbol = ToUtf8(symbols.getSymbol(S::kPerMillSymbol));
        d->nanSymbol = ToUtf8(symbols.getSymbol(S::kNaNSymbol));
        d->positiveInfinity = ToUtf8(symbols.getSymbol(S::kInfinitySymbol));
        d->negativeInfinity = d->negativeSign + d->positiveInfinity;
    }
    status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> number(icu::NumberFormat::createInstance(format, status));
    if (auto* decimal = dynamic_cast<icu::DecimalFormat*>(number.get())) {
        // Indian English groups 1234567 as 12,34,567: primary 3, secondary 2. ICU reports no
        // secondary size when all groups are equal, and then the primary one is used for both.
        const int primary = decimal->getGroupingSize();
        const int secondary = decimal->getSecondaryGroupingSize();
        if (primary > 0) d->primaryGroupSize = primary;
        d->secondaryGroupSize = secondary > 0 ? secondary : d->primaryGroupSize;
    }
    status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> percent(
        icu::NumberFormat::createPercentInstance(format, status));
    if (auto* decimal = dynamic_cast<icu::DecimalFormat*>(percent.get())) {
        icu::UnicodeString prefix, suffix;
        // The sign's side and spacing depend on the locale: English writes 50% with only a suffix,
        // Turkish %50 with only a prefix.
        d->percentPrefix = ToUtf8(decimal->getPositivePrefix(prefix));
        d->percentSuffix = ToUtf8(decimal->getPositiveSuffix(suffix));
    }

    using DF = icu::DateFormat;
    // These factories return null on failure, so each result is tested before use. The unique_ptrs
    // own the formats.
    std::unique_ptr<DF> shortDate(DF::createDateInstance(DF::kShort, format));
    std::unique_ptr<DF> fullDate(DF::createDateInstance(DF::kFull, format));
    std::unique_ptr<DF> shortTime(DF::createTimeInstance(DF::kShort, format));
    std::unique_ptr<DF> mediumTime(DF::createTimeInstance(DF::kMedium, format));
    if (shortDate) {
        d->shortDatePattern = ConvertIcuDatePattern(PatternOf(shortDate.get()));
        // Reads ICU's own pattern, since the converted one has quotes and escapes around its
        // literals.
        d->dateSeparator = SeparatorAfter(IcuPatternOf(shortDate.get()), u"yMdL", "/");
    }
    if (fullDate) d->longDatePattern = ConvertIcuDatePattern(PatternOf(fullDate.get()));
    if (shortTime) {
        d->shortTimePattern = ConvertIcuDatePattern(PatternOf(shortTime.get()));
        // Only hour letters start the search, so the leading mark in "a h:mm" is passed over and
        // ":" is found.
        d->timeSeparator = SeparatorAfter(IcuPatternOf(shortTime.get()), u"hHkK", ":");
    }
    // ICU's long time carries the zone name; its medium time is what a clock shows.
    if (mediumTime) d->longTimePattern = ConvertIcuDatePattern(PatternOf(mediumTime.get()));

    status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(format, status));
    if (U_SUCCESS(status)) {
        status = U_ZERO_ERROR;
        // The skeleton names the wanted fields and ICU supplies their order and punctuation: "MMMM
        // d" for English, "d. MMMM" for German.
        icu::UnicodeString p = generator->getBestPattern(u"MMMMd", status);
        if (U_SUCCESS(status)) d->monthDayPattern = ConvertIcuDatePattern(ToUtf8(p));
        status = U_ZERO_ERROR;
        p = generator->getBestPattern(u"yMMMM", status);
        if (U_SUCCESS(status)) d->yearMonthPattern = ConvertIcuDatePattern(ToUtf8(p));
    }

    status = U_ZERO_ERROR;
    icu::DateFormatSymbols names(format, status);
    if (U_SUCCESS(status)) {
        using N = icu::DateFormatSymbols;
        int32_t count = 0;
        const icu::UnicodeString* list = names.getAmPmStrings(count);
        if (count >= 2) {
            d->amDesignator = ToUtf8(list[0]);
            d->pmDesignator = ToUtf8(list[1]);
        }
        list = names.getEras(count);
        // Index 0 is the era before year 1, index 1 the present one.
        if (count >= 2) d->eraName = ToUtf8(list[1]);
        // Standalone names are for a month shown alone, format names for a month beside a day.
        // Polish has "styczeń" alone but "1 stycznia", hence the separate genitive lists.
        list = names.getMonths(count, N::STANDALONE, N::WIDE);
        CopyNames(list, count, 0, d->monthNames);
        list = names.getMonths(count, N::STANDALONE, N::ABBREVIATED);
        CopyNames(list, count, 0, d->abbreviatedMonthNames);
        list = names.getMonths(count, N::FORMAT, N::WIDE);
        CopyNames(list, count, 0, d->monthGenitiveNames);
        list = names.getMonths(count, N::FORMAT, N::ABBREVIATED);
        CopyNames(list, count, 0, d->abbreviatedMonthGenitiveNames);
        // ICU's weekday lists start at index 1 with Sunday.
        list = names.getWeekdays(count, N::FORMAT, N::WIDE);
        CopyNames(list, count, 1, d->dayNames);
        list = names.getWeekdays(count, N::FORMAT, N::ABBREVIATED);
        CopyNames(list, count, 1, d->abbreviatedDayNames);
    }
}

// Parses a tag and checks that ICU has data for its language and knows its region.
std::optional<icu::Locale> ParseName(std::string_view name, std::string& tag) {
    std::string text(name);
    // forLanguageTag expects hyphens, while DeviceLocale gives forms such as "ja_JP".
    std::replace(text.begin(), text.end(), '_', '-');
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(text, status);
    if (U_FAILURE(status) || locale.isBogus() || locale.getLanguage()[0] == '\0')
        return std::nullopt;
    // Tags with a variant, such as "ca-valencia", are turned away rather than cut down to their
    // base.
    if (locale.getVariant()[0] != '\0') return std::nullopt;
    Registry& r = TheRegistry();
    if (r.languages.count(locale.getLanguage()) == 0) return std::nullopt;
    const std::string region = locale.getCountry();
    // The ISO list holds letter codes only, so an area number such as 419 in "es-419" is accepted
    // by its form.
    const bool numericRegion =
        region.size() == 3 && std::all_of(region.begin(), region.end(), ::isdigit);
    if (!region.empty() && !numericRegion && r.regions.count(region) == 0) return std::nullopt;
    status = U_ZERO_ERROR;
    // Keywords (calendar, numbers) are not part of a culture's name.
    icu::Locale base(locale.getLanguage(), locale.getCountry(), nullptr);
    if (locale.getScript()[0] != '\0') {
        // The Locale constructor used above has no script parameter, so the id is put together by
        // hand, as in "zh_Hant_TW".
        std::string id = std::string(locale.getLanguage()) + "_" + locale.getScript();
        if (region.size()) id += "_" + region;
        base = icu::Locale(id.c_str());
    }
    // The normalised tag is the registry key, so "EN_us" and "en-US" share one record.
    tag = base.toLanguageTag<std::string>(status);
    if (U_FAILURE(status) || tag.empty()) return std::nullopt;
    return base;
}

// An empty name means the invariant culture; null means that the name was not accepted.
std::shared_ptr<const CultureData> Lookup(std::string_view name) {
    if (name.empty()) return InvariantData();
    std::string tag;
    std::optional<icu::Locale> locale = ParseName(name, tag);
    if (!locale) return nullptr;
    Registry& r = TheRegistry();
    {
        std::lock_guard lock(r.mutex);
        auto it = r.byName.find(tag);
        if (it != r.byName.end()) return it->second;
    }
    // Built without holding the lock, so two threads may build the same record. emplace keeps the
    // one stored first and both threads return it.
    auto data = BuildIdentity(*locale, tag);
    std::lock_guard lock(r.mutex);
    return r.byName.emplace(tag, std::move(data)).first->second;
}

// The root locale makes invariant casing independent of language, whereas Turkish turns "i" into
// "İ".
icu::Locale CaseLocale(const CultureData& d) {
    return d.invariant ? icu::Locale::getRoot() : icu::Locale(d.icuName.c_str());
}

}  // namespace

// Gathers literal characters and writes them as one quoted piece just before the next field: "d.
// MMMM y" becomes d'. 'MMMM' 'yyyy.
std::string ConvertIcuDatePattern(std::string_view icuPattern) {
    const icu::UnicodeString pattern = icu::UnicodeString::fromUTF8(icuPattern);
    std::string out;
    icu::UnicodeString literal;
    auto flushLiteral = [&] {
        if (literal.isEmpty()) return;
        // Narrow and no-break spaces may be missing from the game's fonts.
        literal.findAndReplace(u"\u202F", u" ");
        literal.findAndReplace(u"\u00A0", u" ");
        // Separators are quoted too, so "M/d/yy" becomes M'/'d'/'yyyy. Within the quotes,
        // apostrophes and backslashes get a backslash.
        out += '\'';
        for (char c : ToUtf8(literal)) {
            if (c == '\'' || c == '\\') out += '\\';
            out += c;
        }
        out += '\'';
        literal.remove();
    };
    const int32_t n = pattern.length();
    for (int32_t i = 0; i < n;) {
        const char16_t c = pattern[i];
        if (c == u'\'') {
            // A doubled apostrophe stands for one apostrophe, inside quotes as well as outside: "h
            // 'o''clock' a" gives h' o\'clock 'tt.
            if (i + 1 < n && pattern[i + 1] == u'\'') {
                literal += u'\'';
                i += 2;
                continue;
            }
            int32_t j = i + 1;
            while (j < n) {
                if (pattern[j] == u'\'') {
                    if (j + 1 < n && pattern[j + 1] == u'\'') {
                        literal += u'\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                literal += pattern[j++];
            }
            // Steps over the closing quote. If there was none, j equals n and the outer loop ends.
            i = j + 1;
            continue;
        }
        if (!IsPatternLetter(c)) {
            literal += c;
            ++i;
            continue;
        }
        int32_t run = 1;
        while (i + run < n && pattern[i + run] == c) ++run;
        i += run;
        std::string field;
        switch (c) {
            case u'G':
                field = "g";
                break;
            case u'y':
            case u'u':
            case u'U':
            case u'r':
                // The year gets four digits whatever ICU's width, so a short date with "yy" shows
                // the full year too.
                field = "yyyy";
                break;
            case u'M':
            case u'L':
                // One to three letters keep their count; five, ICU's narrow form, becomes the full
                // name.
                field = run >= 4 ? "MMMM" : std::string(run, 'M');
                break;
            case u'd':
                field = run >= 2 ? "dd" : "d";
                break;
            case u'E':
            case u'c':
            case u'e':
                // Only a run of exactly four asks for the full weekday name; shorter and longer
                // runs take the abbreviation.
                field = run == 4 ? "dddd" : "ddd";
                break;
            case u'h':
            case u'K':
                // ICU's K counts hours from 0 to 11 and h from 1 to 12; both map to the same
                // field, as k and H do below.
                field = run >= 2 ? "hh" : "h";
                break;
            case u'H':
            case u'k':
                field = run >= 2 ? "HH" : "H";
                break;
            case u'm':
                field = run >= 2 ? "mm" : "m";
                break;
            case u's':
                field = run >= 2 ? "ss" : "s";
                break;
            case u'S':
                field = std::string(std::min(run, 7), 'f');
                break;
            case u'a':
            case u'b':
            case u'B':
                // Day periods such as "noon" are reduced to the plain AM/PM mark.
                field = "tt";
                break;
            case u'z':
            case u'Z':
            case u'O':
            case u'v':
            case u'V':
            case u'X':
            case u'x':
                field = "zzz";
                break;
            default:
                break;  // week numbers, quarters and the like have no counterpart
        }
        // A dropped field does not flush, so the text on both sides of it joins into one literal:
        // "d w y" becomes d'  'yyyy.
        if (field.empty()) continue;
        flushLiteral();
        out += field;
    }
    // Writes text after the last field, such as the final 日 in "y年M月d日".
    flushLiteral();
    return out;
}

Culture::Culture() : data_(InvariantData()) {}

// Concurrent first callers wait until one of them has finished loading. Records are not erased
// from the registry, so references from the getters of a registered culture stay valid after the
// handle is gone.
const CultureData& Culture::Data() const {
    // The data is shared and otherwise immutable; only this one-time fill writes to it.
    auto* data = const_cast<CultureData*>(data_.get());
    std::call_once(data->conventionsLoaded, [data] { LoadConventions(data); });
    return *data;
}

Culture Culture::Invariant() {
    return Culture();
}

Culture Culture::Current() {
    Registry& r = TheRegistry();
    {
        std::lock_guard lock(r.mutex);
        // The lock must end with this block: Lookup takes the same mutex, which is not recursive,
        // and would deadlock.
        if (r.current) return Culture(r.current);
    }
    // The device's culture is looked up once and kept until set or reset.
    std::shared_ptr<const CultureData> device = Lookup(Application::DeviceLocale());
    // Covers a device locale that ICU does not know; an empty one has already given the invariant
    // data.
    if (!device) device = InvariantData();
    std::lock_guard lock(r.mutex);
    // Another thread may have set a culture during the lookup, and its choice is kept.
    if (!r.current) r.current = device;
    return Culture(r.current);
}

void Culture::SetCurrent(const Culture& culture) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.current = culture.data_;
}

// An unknown name returns false and leaves the current culture as it was; "" selects the invariant
// one.
bool Culture::SetCurrent(std::string_view name) {
    std::optional<Culture> culture = Find(name);
    if (!culture) return false;
    SetCurrent(*culture);
    return true;
}

void Culture::ResetCurrentForTests() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    // Only the choice is forgotten; the records stay registered and are reused by the next lookup.
    r.current = nullptr;
}

std::optional<Culture> Culture::Find(std::string_view name) {
    std::shared_ptr<const CultureData> data = Lookup(name);
    if (!data) return std::nullopt;
    return Culture(std::move(data));
}

std::optional<Culture> Culture::FindSpecific(std::string_view name) {
    if (name.empty()) return Invariant();
    std::optional<Culture> culture = Find(name);
    // An unknown name gives nullopt, and a culture that already has a region is returned
    // unchanged.
    if (!culture || !culture->IsNeutral()) return culture;
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale likely(culture->Data().icuName.c_str());
    likely.addLikelySubtags(status);
    if (U_FAILURE(status) || likely.getCountry()[0] == '\0') return culture;
    // "zh" -> "zh-Hans-CN" -> "zh-CN": the script is implied by the region.
    std::string specific = std::string(likely.getLanguage()) + "-" + likely.getCountry();
    std::optional<Culture> result = Find(specific);
    // If the regional name is not accepted, the neutral culture is returned instead of nothing.
    return result ? result : culture;
}

// Built on the first call and kept. Each Find also registers a record, but only its identity
// fields, so listing does not load conventions.
const std::vector<Culture>& Culture::All() {
    static const std::vector<Culture> all = [] {
        std::vector<Culture> cultures;
        std::set<std::string> seen;
        int32_t count = 0;
        const icu::Locale* available = icu::Locale::getAvailableLocales(count);
        for (int32_t i = 0; i < count; ++i) {
            UErrorCode status = U_ZERO_ERROR;
            std::string tag = available[i].toLanguageTag<std::string>(status);
            if (U_FAILURE(status)) continue;
            std::optional<Culture> culture = Find(tag);
            // Different ICU ids can normalise to one name; the first is kept.
            if (culture && seen.insert(culture->Name()).second) cultures.push_back(*culture);
        }
        return cultures;
    }();
    return all;
}

// The name getters read data_ directly, so they do not trigger loading; the separator, pattern and
// designator getters go through Data() and do.
const std::string& Culture::Name() const {
    return data_->name;
}
const std::string& Culture::EnglishName() const {
    return data_->englishName;
}
const std::string& Culture::NativeName() const {
    return data_->nativeName;
}
const std::string& Culture::TwoLetterLanguageName() const {
    return data_->twoLetterLanguage;
}
bool Culture::IsInvariant() const {
    return data_->invariant;
}
// The invariant culture has no region either but does not count as neutral, so FindSpecific does
// not look for a region for it.
bool Culture::IsNeutral() const {
    return data_->neutral && !data_->invariant;
}
const std::string& Culture::DecimalSeparator() const {
    return Data().decimalSeparator;
}
const std::string& Culture::GroupSeparator() const {
    return Data().groupSeparator;
}
const std::string& Culture::NegativeSign() const {
    return Data().negativeSign;
}
const std::string& Culture::ShortDatePattern() const {
    return Data().shortDatePattern;
}
const std::string& Culture::LongDatePattern() const {
    return Data().longDatePattern;
}
const std::string& Culture::ShortTimePattern() const {
    return Data().shortTimePattern;
}
const std::string& Culture::LongTimePattern() const {
    return Data().longTimePattern;
}
const std::string& Culture::AmDesignator() const {
    return Data().amDesignator;
}
const std::string& Culture::PmDesignator() const {
    return Data().pmDesignator;
}

// Maps the whole string, so its length can change: "ß" becomes "SS".
std::string Culture::ToUpper(std::string_view text) const {
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(text);
    return ToUtf8(s.toUpper(CaseLocale(*data_)));
}

std::string Culture::ToLower(std::string_view text) const {
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(text);
    return ToUtf8(s.toLower(CaseLocale(*data_)));
}

}  // namespace engine
