#pragma once
// The device's identifier at the online ranking: 10 characters of ENC62, the last two check
// characters (their rule lives in common/ranking/rules.h, shared with the server). Stored
// encrypted; an invalid stored form is replaced by a new identifier.

#include <optional>
#include <string>
#include <string_view>

#include "common/ranking/rules.h"

namespace game {

class RankingUid {
  public:
    static constexpr std::string_view ENC62 = ranking::kEnc62;

    // Loads the stored identifier, or creates and stores one.
    RankingUid();

    const std::string& Key() const { return Key_; }
    const std::string& Value() const { return _uid; }
    // Keeps a valid identifier; anything else is replaced by Create() and stored (unflushed).
    void SetValue(const std::optional<std::string>& value);

    static std::string Create();
    static bool Validate(const std::optional<std::string>& uid);

  private:
    std::string Key_ = "RankingUid";
    std::string _uid;
};

}  // namespace game
