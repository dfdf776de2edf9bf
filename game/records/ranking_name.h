#pragma once
// The player's name at the online ranking, kept in the encrypted preferences. The stored name
// is never shortened or filtered; only the copy that is sent is.

#include <optional>
#include <string>
#include <string_view>

namespace game {

class RankingName {
  public:
    // Loads the name stored under `key`, or stores a generated one.
    RankingName(std::string key, int limit);

    const std::string& Key() const { return Key_; }
    int Limit() const { return Limit_; }

    const std::string& Value() const { return _name; }
    // Absent, empty or blank becomes "Name{0:D5}" with a random number; the name is stored
    // encrypted and the store flushed.
    void SetValue(const std::optional<std::string>& value);

    // The name as the ranking service receives it: limited, trimmed, spaces folded, filtered,
    // escaped for a URL query. A name that ends up blank is replaced by a generated one first.
    std::string GetSendText();

    // The longest prefix of whole text elements whose weight stays at or below `length`; an
    // element whose first UTF-16 unit is U+2000 or above weighs 2, any other 1.
    static std::string GetLimit(std::string_view text, int length);
    // A typed name checked: `shown` is the text with invalid UTF-8, control and invisible
    // formatting characters removed (line breaks and tabs become spaces), as the field should
    // show it while typing; `name` is what is kept: white space folded to one space and
    // trimmed. `problem` says why it is refused (nothing left, heavier than `limit` by the
    // GetLimit weights) or that characters were removed.
    enum class NameProblem { None, Cleaned, Empty, TooLong };
    struct CheckedName {
        std::string name;
        std::string shown;
        NameProblem problem = NameProblem::None;
    };
    static CheckedName Check(std::string_view typed, int limit);
    // The GetLimit weight of a whole text.
    static int Weight(std::string_view text);

    // The word filter: every match becomes "*".
    static std::string Filter(std::string_view text);
    // Query escaping: letters, digits and "-_.~" stay, a space becomes "+", every other byte
    // is percent-encoded.
    static std::string EscapeURL(std::string_view text);

  private:
    std::string _name;
    std::string Key_;
    int Limit_ = 20;
};

}  // namespace game
