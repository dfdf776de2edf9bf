/*
 * Computes and checks the values that the ranking client and server must agree on. The functions
 * are pure: they share no state and can be called in any order. An identifier is turned into
 * alphabet indices, whose check characters are computed again and compared. A name is decoded one
 * code point at a time, and each one is tested and weighed before the next. Week ends are derived
 * from week numbers.
 */
#include "common/ranking/rules.h"

namespace ranking {

namespace {

// `r` must be 1 to 31, since a shift by 32 would be undefined; the callers pass 13 and 15.
constexpr std::uint32_t Rotl(std::uint32_t x, int r) { return (x << r) | (x >> (32 - r)); }

// Decodes one UTF-8 code point at `i`, advancing it; false on a malformed sequence.
bool NextCodePoint(std::string_view s, std::size_t& i, char32_t& cp) {
    // The caller guarantees i < s.size(). On failure `i` is left where it was, but `cp` may hold a
    // partial value.
    const auto b0 = static_cast<unsigned char>(s[i]);
    int extra = 0;
    if (b0 < 0x80) {
        cp = b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        cp = b0 & 0x1F;
        extra = 1;
    } else if ((b0 & 0xF0) == 0xE0) {
        cp = b0 & 0x0F;
        extra = 2;
    } else if ((b0 & 0xF8) == 0xF0) {
        cp = b0 & 0x07;
        extra = 3;
    } else {
        return false;
    }
    // Each continuation byte adds six bits. E2 82 AC goes from 0x02 to 0x82 to 0x20AC, the euro
    // sign.
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= s.size()) return false;
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not text.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // The minimum is looked up by sequence length: C0 80 decodes to 0, which is below 0x80, so it
    // is refused.
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += static_cast<std::size_t>(extra) + 1;
    return true;
}

// Covers combining marks, variation selectors, the zero width joiner and the emoji skin tones, so
// an emoji with a skin tone weighs 2, not 4.
bool IsZeroWeight(char32_t cp) {
    return (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x1AB0 && cp <= 0x1AFF) ||
           (cp >= 0x1DC0 && cp <= 0x1DFF) || (cp >= 0x20D0 && cp <= 0x20FF) ||
           (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0xFE20 && cp <= 0xFE2F) ||
           (cp >= 0x3099 && cp <= 0x309A) || cp == 0x200D || (cp >= 0xE0100 && cp <= 0xE01EF) ||
           (cp >= 0x1F3FB && cp <= 0x1F3FF);
}

}  // namespace

// The work is done in unsigned numbers because signed overflow would be undefined. The constants
// and the order of the inputs are part of the contract, so changing either on one side makes the
// results disagree. The result may be negative.
std::int32_t CheckValue(std::int32_t a, std::int32_t app, std::int32_t stage, std::int32_t v0,
                        std::int32_t v1, std::int32_t v2, std::int32_t v3) {
    std::uint32_t h = 0x5A17C0DEu ^ (static_cast<std::uint32_t>(a) * 0x9E3779B1u);
    for (std::int32_t x : {a, app, stage, v0, v1, v2, v3}) {
        std::uint32_t k = static_cast<std::uint32_t>(x) * 0xCC9E2D51u;
        k = Rotl(k, 15) * 0x1B873593u;
        h = Rotl(h ^ k, 13) * 5u + 0xE6546B64u;
    }
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return static_cast<std::int32_t>(h);
}

int Enc62Index(char c) {
    const auto pos = kEnc62.find(c);
    return pos == std::string_view::npos ? -1 : static_cast<int>(pos);
}

// Position weights make the sum change when two different neighbours are swapped. Nothing
// overflows: the sum is at most 36 * 61 = 2196, and h stays below 1000003 before it is multiplied
// by 31. Eight 'a' characters give the sum 0 and h = 967391, hence "af".
std::array<char, 2> UidCheckChars(const std::array<int, 8>& d) {
    int sum = 0;
    std::uint32_t h = 7;
    for (int i = 0; i < 8; ++i) {
        sum += (i + 1) * d[static_cast<std::size_t>(i)];
        h = (h * 31u + static_cast<std::uint32_t>(d[static_cast<std::size_t>(i)]) + 1u) % 1000003u;
    }
    return {kEnc62[static_cast<std::size_t>(sum % 62)], kEnc62[h % 62u]};
}

bool IsValidUid(std::string_view uid) {
    if (uid.size() != static_cast<std::size_t>(kUidLength)) return false;
    std::array<int, 8> d{};
    for (std::size_t i = 0; i < 8; ++i) {
        d[i] = Enc62Index(uid[i]);
        // A negative index must not reach UidCheckChars, where it could become a huge subscript.
        if (d[i] < 0) return false;
    }
    const auto check = UidCheckChars(d);
    return uid[8] == check[0] && uid[9] == check[1];
}

std::optional<std::string> CheckName(std::string_view s) {
    if (s.empty()) return "the name is empty";
    if (s.size() > kMaxNameBytes) return "the name is too long";
    int weight = 0;
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        if (!NextCodePoint(s, i, cp)) return "the name is not valid UTF-8 text";
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029)
            return "the name contains a control character";
        // Twenty wide characters weigh 40 and pass; one more makes 42 and is refused.
        if (!IsZeroWeight(cp)) weight += cp >= 0x2000 ? 2 : 1;
        if (weight > kServerNameWeightLimit) return "the name is too long";
    }
    if (s.find_first_not_of(' ') == std::string_view::npos) return "the name is blank";
    return std::nullopt;
}

// Rounds down for times before the first Monday too. One second before it, d = -1 gives week -1,
// where plain division would give 0.
std::int64_t WeekIndex(std::int64_t t) {
    const std::int64_t d = t - kFirstMonday;
    return d >= 0 ? d / kWeekSeconds : -((-d + kWeekSeconds - 1) / kWeekSeconds);
}

// The result is always later than `t`: a time exactly on a Monday boundary belongs to the week
// that starts there, so 345600 gives 950400.
std::int64_t WeekEnd(std::int64_t t) { return kFirstMonday + (WeekIndex(t) + 1) * kWeekSeconds; }

}  // namespace ranking
