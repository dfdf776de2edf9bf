/*
 * Keeps one player name in the encrypted preferences and derives other texts from it or from typed
 * input. SetValue writes through at once, so a blank value turns into a generated name that is
 * stored. Check decodes typed UTF-8 one code point at a time and builds the field's text and the
 * name to keep side by side. GetSendText passes the stored name through limiting, trimming, space
 * folding, the word filter and URL escaping, in that order. Both measure length with the same
 * weights, counted per text element.
 */
#include "game/records/ranking_name.h"

#include <cstdio>
#include <random>

#include "engine/platform/regex.h"
#include "engine/platform/text_elements.h"
#include "game/persistence/encrypt_player_prefs.h"
#include "game/util/csharp_extension.h"

namespace game {

namespace {

// Fifty alternatives: four English words in three casings, then Japanese words in hiragana,
// katakana and half-width katakana, and a few kanji words and single kanji.
constexpr std::string_view kWordFilter =
    "fuck|Fuck|FUCK|shit|Shit|SHIT|suck|Suck|SUCK|cunt|Cunt|CUNT|"
    "ばか|バカ|ﾊﾞｶ|あほ|アホ|ｱﾎ|しね|シネ|ｼﾈ|くそ|クソ|ｸｿ|きもい|キモイ|ｷﾓｲ|"
    "うざい|ウザイ|ｳｻﾞｲ|ちんこ|チンコ|ﾁﾝｺ|まんこ|マンコ|ﾏﾝｺ|ころす|コロス|ｺﾛｽ|ぶす|ブス|ﾌﾞｽ|"
    "馬鹿|阿呆|死ね|殺す|糞|屑|死|殺";

const engine::Regex& WordFilter() {
    static const engine::Regex regex{kWordFilter};
    return regex;
}

const engine::Regex& WhiteSpaceRun() {
    static const engine::Regex regex{"\\s+"};
    return regex;
}

std::string GeneratedName() {
    static std::mt19937 rng{std::random_device{}()};
    char text[16];
    // Zero padding gives a fixed length of nine characters: 42 becomes Name00042.
    std::snprintf(text, sizeof text, "Name%05d",
                  std::uniform_int_distribution<int>(0, 99999)(rng));
    return text;
}

// Inserted text is not searched again, because the scan resumes after the match in the source.
// `from` must not be empty: find would then match at the same position forever.
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t start = 0;
    for (std::size_t pos; (pos = s.find(from, start)) != std::string_view::npos;
         start = pos + from.size()) {
        out.append(s.substr(start, pos - start));
        out.append(to);
    }
    out.append(s.substr(start));
    return out;
}

}  // namespace

RankingName::RankingName(std::string key, int limit) : Key_(std::move(key)) {
    // Needs Key_ to be set already, since SetValue stores under it; a name that was found is
    // written back and flushed as well.
    SetValue(EncryptPlayerPrefs::GetString(Key_));
    Limit_ = limit;
}

void RankingName::SetValue(const std::optional<std::string>& value) {
    _name = CSharpExtension::IsNullOrWhiteSpace(value) ? GeneratedName() : *value;
    EncryptPlayerPrefs::SetString(Key_, _name);
    EncryptPlayerPrefs::Save();
}

std::string RankingName::GetLimit(std::string_view text, int length) {
    std::string out;
    int weight = 0;
    for (std::string_view element : engine::TextElements::Split(text)) {
        weight += engine::TextElements::FirstCodePoint(element) >= 0x2000 ? 2 : 1;
        // Stops at the first element that does not fit, even if a lighter one follows. With length
        // 5, "ab" and two kanji weigh 1, 2, 4, 6, so "ab" and one kanji are kept.
        if (weight > length) break;
        out.append(element);
    }
    return out;
}

namespace {

// One code point from the front of `s`, or nothing for a byte that starts no valid sequence
// (overlong forms and surrogates included); `s` moves past what was read.
std::optional<char32_t> NextCodePoint(std::string_view& s) {
    // Reads the first byte unchecked, so `s` must not be empty.
    const auto b0 = static_cast<unsigned char>(s[0]);
    int length = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
    if (length == 0 || static_cast<std::size_t>(length) > s.size()) {
        // Failures drop a single byte, not the whole announced length, so a valid character behind
        // a broken lead byte survives: E3 41 loses E3 and then reads as "A".
        s.remove_prefix(1);
        return std::nullopt;
    }
    // The shift leaves just the payload bits of the lead byte, 0x0F for three bytes. E3 81 82
    // gives 3, then 0xC1, then 0x3042.
    char32_t c = length == 1 ? b0 : b0 & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(s[static_cast<std::size_t>(i)]);
        if ((b >> 6) != 2) {
            s.remove_prefix(1);
            return std::nullopt;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // Indexed by sequence length: the smallest value that needs that many bytes. C1 81 decodes to
    // 0x41, below 0x80, and is rejected as overlong.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        s.remove_prefix(1);
        return std::nullopt;
    }
    s.remove_prefix(static_cast<std::size_t>(length));
    return c;
}

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0x0B || c == 0x0C || c == 0x85 ||
           c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

// Characters that show nothing or change how the text around them reads: controls, the bidi
// embeddings, overrides and isolates, zero-width spaces and marks, the byte-order mark, the
// interlinear annotations and non-characters. Joiners (U+200C, U+200D) stay: emoji need them.
bool IsHidden(char32_t c) {
    // The 0xFFFE mask ignores the plane, so it catches the last two code points of each one, such
    // as U+1FFFF.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x200B || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF ||
           (c >= 0xFFF9 && c <= 0xFFFB) || (c & 0xFFFE) == 0xFFFE || (c >= 0xFDD0 && c <= 0xFDEF);
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

int RankingName::Weight(std::string_view text) {
    int weight = 0;
    for (std::string_view element : engine::TextElements::Split(text))
        weight += engine::TextElements::FirstCodePoint(element) >= 0x2000 ? 2 : 1;
    return weight;
}

RankingName::CheckedName RankingName::Check(std::string_view typed, int limit) {
    CheckedName checked;
    bool removed = false;
    bool space = false;  // a space is pending between words of the kept name
    for (std::string_view rest = typed; !rest.empty();) {
        const std::optional<char32_t> c = NextCodePoint(rest);
        if (!c) {
            removed = true;
            continue;
        }
        // Must come before the hidden test: tabs and line feeds satisfy both, and dropping them
        // there would join the words on either side.
        if (IsSpace(*c)) {
            // Line breaks and tabs show as the space they stand for.
            if (*c < 0x20 || *c == 0x85 || *c == 0x2028 || *c == 0x2029) removed = true;
            AppendUtf8(checked.shown, *c < 0x20 || *c == 0x85 || *c == 0x2028 || *c == 0x2029 ? ' ' : *c);
            // The space is only noted here and written before the next kept character, so leading
            // and trailing ones never reach the name. "  a \tb " keeps "a b", while the field
            // still shows both spaces between the letters.
            space = !checked.name.empty();
            continue;
        }
        if (IsHidden(*c)) {
            removed = true;
            continue;
        }
        AppendUtf8(checked.shown, *c);
        if (space) checked.name.push_back(' ');
        space = false;
        AppendUtf8(checked.name, *c);
    }
    // Only one problem is reported. An empty or too heavy name hides the fact that characters were
    // removed, since those two refuse the name and a removal does not.
    if (checked.name.empty())
        checked.problem = NameProblem::Empty;
    else if (Weight(checked.name) > limit)
        checked.problem = NameProblem::TooLong;
    else if (removed)
        checked.problem = NameProblem::Cleaned;
    return checked;
}

std::string RankingName::Filter(std::string_view text) { return WordFilter().Replace(text, "*"); }

std::string RankingName::EscapeURL(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // Where char is signed, a byte such as 0xE3 would be negative and index kHex out of range.
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(ch);
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

std::string RankingName::GetSendText() {
    // Limiting comes first, so characters trimmed or folded later have already used up weight.
    std::string s = GetLimit(_name, Limit_);
    static constexpr std::string_view kTrim = "\n\r\t\\%,";
    const auto first = s.find_first_not_of(kTrim);
    s = first == std::string::npos ? std::string{}
                                   : s.substr(first, s.find_last_not_of(kTrim) - first + 1);
    // Ideographic and no-break spaces become plain ones first, so the folding below catches them
    // whatever \s covers.
    s = ReplaceAll(ReplaceAll(s, "\u3000", " "), "\u00A0", " ");
    s = WhiteSpaceRun().Replace(s, " ");
    // A name that is one filtered word becomes "*", which is not blank and is sent as %2A.
    s = Filter(s);
    if (!s.empty() && s != " ") return EscapeURL(s);
    // Replaces the stored name too, so Value() changes as a side effect of sending.
    SetValue(std::nullopt);
    return EscapeURL(_name);
}

}  // namespace game
