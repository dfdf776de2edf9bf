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
    std::snprintf(text, sizeof text, "Name%05d",
                  std::uniform_int_distribution<int>(0, 99999)(rng));
    return text;
}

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
        if (weight > length) break;
        out.append(element);
    }
    return out;
}

std::string RankingName::Filter(std::string_view text) { return WordFilter().Replace(text, "*"); }

std::string RankingName::EscapeURL(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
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
    std::string s = GetLimit(_name, Limit_);
    static constexpr std::string_view kTrim = "\n\r\t\\%,";
    const auto first = s.find_first_not_of(kTrim);
    s = first == std::string::npos ? std::string{}
                                   : s.substr(first, s.find_last_not_of(kTrim) - first + 1);
    s = ReplaceAll(ReplaceAll(s, "\u3000", " "), "\u00A0", " ");
    s = WhiteSpaceRun().Replace(s, " ");
    s = Filter(s);
    if (!s.empty() && s != " ") return EscapeURL(s);
    SetValue(std::nullopt);
    return EscapeURL(_name);
}

}  // namespace game
