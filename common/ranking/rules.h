#pragma once
// The contract between the game's ranking client and the ranking server, written down once.
//
// Check value (query key `b` of a send): a 32-bit mix of the request's random salt `a`, the
// application number, the stage and the four values, in wrap-around unsigned arithmetic:
//
//   h = 0x5A17C0DE ^ (a * 0x9E3779B1)
//   for x in (a, app, stage, v0, v1, v2, v3):
//       k = uint32(x) * 0xCC9E2D51;  k = rotl(k, 15) * 0x1B873593
//       h = rotl(h ^ k, 13) * 5 + 0xE6546B64
//   h ^= h >> 16; h *= 0x85EBCA6B; h ^= h >> 13; h *= 0xC2B2AE35; h ^= h >> 16
//   b = int32(h)
//
// It keeps honest clients honest (a typo or a hand-edited URL is refused); it is not a secret
// against someone who reads the client.
//
// Identifier: 10 characters of the alphabet kEnc62. With d0..d7 the alphabet indices of the
// first eight characters:
//   character 8 = kEnc62[(1*d0 + 2*d1 + ... + 8*d7) mod 62]
//   character 9 = kEnc62[h mod 62], where h = 7 and h = (h * 31 + d_i + 1) mod 1000003 for each i
//
// Weekly period: weeks run from Monday 00:00:00 UTC to the next Monday 00:00:00 UTC. A weekly
// list's header carries the end of the current week in Unix seconds.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ranking {

inline constexpr std::string_view kEnc62 =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
inline constexpr int kUidLength = 10;

std::int32_t CheckValue(std::int32_t a, std::int32_t app, std::int32_t stage, std::int32_t v0,
                        std::int32_t v1, std::int32_t v2, std::int32_t v3);

// Index of `c` in kEnc62, or -1.
int Enc62Index(char c);
// The two check characters of eight alphabet indices (each 0..61).
std::array<char, 2> UidCheckChars(const std::array<int, 8>& indices);
// A whole identifier: exactly 10 characters of kEnc62 whose last two match the first eight.
bool IsValidUid(std::string_view uid);

// Ranges the server accepts. Values are the game's: a time score is 0..360000 and its
// hundredths 0..360000; totals are counts and never negative.
inline constexpr std::int32_t kMaxApp = 999999;
inline constexpr std::int32_t kMaxStage = 999999;
inline constexpr std::int32_t kMaxSalt = 255;
inline constexpr int kMaxRows = 100;      // rows of one list answer
inline constexpr int kMaxStart = 1000000;  // deepest first rank a list may ask for

// Names: the client sends at most 20 narrow or 10 wide text elements. The server measures in
// code points (a code point at or above U+2000 weighs 2, combining marks and joiners weigh 0)
// and allows twice the client's limit, so every name the client can send fits, while a name
// can never grow past a few hundred bytes.
inline constexpr int kNameLimit = 20;
inline constexpr int kServerNameWeightLimit = 2 * kNameLimit;
inline constexpr std::size_t kMaxNameBytes = 256;

// Why a name is refused, or nothing when it is acceptable: valid UTF-8, not empty, no control
// characters (so TAB and line feeds can never break an answer's rows), within the limits.
std::optional<std::string> CheckName(std::string_view utf8);

// Monday 00:00 UTC based weeks.
inline constexpr std::int64_t kWeekSeconds = 7 * 24 * 3600;
inline constexpr std::int64_t kFirstMonday = 4 * 24 * 3600;  // 1970-01-05 00:00:00 UTC
std::int64_t WeekIndex(std::int64_t unixSeconds);
std::int64_t WeekEnd(std::int64_t unixSeconds);  // end of the week containing the time

}  // namespace ranking
