/*
 * Lets one test body run against either storage engine and talk to the server by request path. A
 * test passes its engine name through QUORREL_REQUIRE_ENGINE before OpenEngine, puts a number from
 * FreshApp into a Send, and reads the entries back through ListPath with the same number.
 */
#pragma once
// Both storage engines for the server tests: a SQLite file in a temporary directory, and the
// PostgreSQL database named by QUORREL_TEST_POSTGRES_URL (scripts/with-postgres.sh starts a
// throw-away one). Without that variable the PostgreSQL cases skip, unless
// QUORREL_REQUIRE_POSTGRES=1 (CI), where they fail.

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <random>
#include <string>

#include "common/ranking/rules.h"
#include "server/storage.h"
#include "tests/support/temp_dir.h"

namespace rankserver::testing {

inline std::string PostgresURL() {
    const char* url = std::getenv("QUORREL_TEST_POSTGRES_URL");
    return url ? url : "";
}

// Skips (or fails under CI) when the engine is not available; otherwise opens it.
inline std::unique_ptr<Storage> OpenEngine(const std::string& engine,
                                           const std::filesystem::path& dir) {
    // Any name but "sqlite" ends in PostgreSQL, with an empty URL if the variable is unset, so
    // QUORREL_REQUIRE_ENGINE has to come first.
    if (engine == "sqlite") return OpenSqlite((dir / "ranking.sqlite3").string(), 4);
    return OpenPostgres(PostgresURL(), 4);
}

inline bool EngineMissing(const std::string& engine) {
    return engine == "postgresql" && PostgresURL().empty();
}

// FAIL and GTEST_SKIP return from the function they stand in, so use this directly in a test body
// or SetUp; in a helper it would leave only the helper.
#define QUORREL_REQUIRE_ENGINE(engine)                                                    \
    do {                                                                                  \
        if (::rankserver::testing::EngineMissing(engine)) {                               \
            const char* require = std::getenv("QUORREL_REQUIRE_POSTGRES");                \
            if (require && std::string(require) == "1")                                   \
                FAIL() << "QUORREL_TEST_POSTGRES_URL is not set";                         \
            GTEST_SKIP() << "QUORREL_TEST_POSTGRES_URL is not set: run the tests through " \
                            "scripts/with-postgres.sh (make test does)";                  \
        }                                                                                 \
    } while (0)

// An application number of its own for each test, so tests sharing one database never see
// each other's entries.
inline std::int32_t FreshApp() {
    static std::mt19937 rng{std::random_device{}()};
    return std::uniform_int_distribution<std::int32_t>(1, ranking::kMaxApp)(rng);
}

// Digit i is three bits of n plus i, so it lies between i and i + 7: n = 9 gives 1, 2, 2, 3, 4, 5,
// 6, 7, then the two check characters. Only the low 24 bits of n count.
inline std::string MakeUid(int n) {
    std::array<int, 8> d{};
    std::string uid;
    for (int i = 0; i < 8; ++i) {
        d[static_cast<std::size_t>(i)] = (n >> (i * 3) & 7) + i;
        uid.push_back(ranking::kEnc62[static_cast<std::size_t>(d[static_cast<std::size_t>(i)])]);
    }
    const auto c = ranking::UidCheckChars(d);
    return uid + c[0] + c[1];
}

inline std::string Escape(std::string_view s) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : s) {
        // A plain char above 127 may be negative, which isalnum does not accept and kHex cannot be
        // indexed with. The bytes C3 A9 become %C3%A9.
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c)) {
            out.push_back(ch);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

struct Send {
    std::int32_t app = 1, stage = 7;
    std::string uid = MakeUid(1);
    std::string name = "Ada";
    std::int32_t v0 = 350000, v1 = 10000, v2 = 0, v3 = 0;
    int k = 0;
    std::int32_t a = 77;

    // The check value is worked out from the fields as they are now, so a changed v0 still
    // matches; uid, name and k do not enter into it.
    std::string Path() const {
        return "/r/send_week.php?a=" + std::to_string(a) +
               "&b=" + std::to_string(ranking::CheckValue(a, app, stage, v0, v1, v2, v3)) +
               "&c=" + uid + "&d=" + Escape(name) + "&e=" + std::to_string(app) +
               "&f=" + std::to_string(stage) + "&g=" + std::to_string(v0) +
               "&h=" + std::to_string(v1) + "&i=" + std::to_string(v2) +
               "&j=" + std::to_string(v3) + "&k=" + std::to_string(k);
    }
};

// The letters differ from those of Send::Path: here g is app, not v0, and b is start, not the
// check value.
inline std::string ListPath(bool weekly, std::int32_t app, std::int32_t stage,
                            const std::string& uid, int start = 0, int num = 100) {
    return std::string("/r/") + (weekly ? "get_week.php" : "get_all.php") +
           "?g=" + std::to_string(app) + "&s=" + std::to_string(stage) + "&u=" + uid +
           "&b=" + std::to_string(start) + "&e=" + std::to_string(num);
}

}  // namespace rankserver::testing
