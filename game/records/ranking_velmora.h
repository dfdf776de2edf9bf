#pragma once
// The client of the online ranking service: sends a stage result and fetches weekly or
// all-time lists, from the top or around the player's own entry, through the cached web
// requests. Holds the player's ranking name and the device's identifier.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/records/ranking_name.h"
#include "game/records/ranking_uid.h"
#include "game/records/wr.h"
#include "rx/disposable.h"

namespace game {

class RankingVelmora {
  public:
    // Where the local ranking server listens by default (scripts/run.sh starts it there).
    static constexpr std::string_view DefaultBaseURL = "http://127.0.0.1:8765/";

    // The service's base address, ending with "/" (one is added when missing).
    static const std::string& BaseURL();
    static void SetBaseURL(std::string url);

    static void Initialize(std::int32_t app_number);
    static bool IsInitialized();

    static std::int32_t App();
    static RankingName* PlayerName();
    static RankingUid* Uid();
    static const std::optional<std::string>& Platform();

    static std::string Name();
    static void SetName(const std::optional<std::string>& name);

    // `callback(true)` when the service answered (the stage's cached lists are cleared first),
    // false on any failure. Disposing the handle drops the callback.
    static rx::Disposable SendScore(std::int32_t stg, std::int32_t v0, std::int32_t v1,
                                    std::int32_t v2, std::int32_t v3, bool disable_weekly,
                                    std::function<void(bool)> callback);
    // The parsed list, or nothing when the request failed.
    static rx::Disposable Request(bool weekly, std::int32_t stage, std::int32_t start,
                                  std::int32_t num,
                                  std::function<void(const std::optional<WR>&)> callback);
    static void ShowBrowser(std::int32_t stg, bool old_url);

    // `a` is the random salt; the check value is computed from it.
    static std::string GetSendURL(std::int32_t app, std::int32_t stg, std::int32_t v0,
                                  std::int32_t v1, std::int32_t v2, std::int32_t v3,
                                  bool disable_weekly, std::string_view uid,
                                  std::string_view name, std::int32_t a);
    static std::string GetSendURL(std::int32_t app, std::int32_t stg, std::int32_t v0,
                                  std::int32_t v1, std::int32_t v2, std::int32_t v3,
                                  bool disable_weekly, std::string_view uid,
                                  std::string_view name);
    static std::string GetURL(bool weekly, std::int32_t app, std::int32_t stage,
                              std::int32_t start, std::int32_t num, std::string_view uid);
    static std::string GetURLClearCache(bool weekly, std::int32_t app, std::int32_t stage);
    static std::string GetBrowserURL(std::int32_t app, std::int32_t stg, std::string_view uid,
                                     bool old_url);

    static std::optional<WRHeader> ParseHeader(const std::optional<std::string>& text);
    static std::vector<WRData> ParseData(const std::optional<std::string>& text);
    static WR Parse(const std::optional<std::string>& text);

    // Forgets the name and identifier (tests).
    static void ResetForTests();
};

}  // namespace game
