#pragma once
// Regular expressions on UTF-8 text, with ICU's engine (look-behind, Unicode classes, named
// groups). Positions and lengths are byte offsets into the input.
//
// Replacement texts use $1 or ${1} for a group, ${name} for a named group, $0 or $& for the
// whole match, $` and $' for the text before and after it, $_ for the whole input and $$ for a
// dollar. A reference to a group that does not exist stays in the output as written.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class RegexOptions : unsigned {
    None = 0,
    IgnoreCase = 1,
    Multiline = 2,                // ^ and $ match at line ends
    Singleline = 4,               // . matches a line end too
    IgnorePatternWhitespace = 8,  // blanks and # comments in the pattern are ignored
};

constexpr RegexOptions operator|(RegexOptions a, RegexOptions b) {
    return static_cast<RegexOptions>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

// A pattern that does not compile is a programming error.
class RegexError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

struct RegexGroup {
    bool Success = false;
    size_t Index = 0;
    size_t Length = 0;
    std::string Value;
};

class RegexMatch {
  public:
    bool Success() const { return !groups_.empty() && groups_[0].Success; }
    size_t Index() const { return Group(0).Index; }
    size_t Length() const { return Group(0).Length; }
    const std::string& Value() const { return Group(0).Value; }
    // Group 0 is the whole match; groups are numbered by their opening parentheses.
    const std::vector<RegexGroup>& Groups() const { return groups_; }
    const RegexGroup& Group(size_t number) const;
    const RegexGroup& Group(std::string_view name) const;

  private:
    friend class Regex;
    std::vector<RegexGroup> groups_;
    std::vector<std::pair<std::string, size_t>> names_;
};

class Regex {
  public:
    // RegexError when the pattern does not compile.
    explicit Regex(std::string_view pattern, RegexOptions options = RegexOptions::None);
    ~Regex();
    Regex(const Regex&);
    Regex& operator=(const Regex&);
    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;

    const std::string& Pattern() const { return pattern_; }

    bool IsMatch(std::string_view input) const;
    // The first match at or after byte `start`; an unsuccessful match when there is none.
    RegexMatch Match(std::string_view input, size_t start = 0) const;
    std::vector<RegexMatch> Matches(std::string_view input) const;
    std::string Replace(std::string_view input, std::string_view replacement) const;
    std::string Replace(std::string_view input,
                        const std::function<std::string(const RegexMatch&)>& evaluator) const;
    // The pieces between matches; the text of capturing groups of each match is placed
    // between them. No match gives the whole input.
    std::vector<std::string> Split(std::string_view input) const;

    static bool IsMatch(std::string_view input, std::string_view pattern,
                        RegexOptions options = RegexOptions::None);
    static std::string Replace(std::string_view input, std::string_view pattern,
                               std::string_view replacement,
                               RegexOptions options = RegexOptions::None);
    // Escapes the characters that have a meaning in a pattern.
    static std::string Escape(std::string_view text);

  private:
    struct Compiled;
    // Calls `visit` for each match in order until it returns false.
    void ForEachMatch(std::string_view input, size_t start,
                      const std::function<bool(const RegexMatch&)>& visit) const;

    std::string pattern_;
    RegexOptions options_;
    std::shared_ptr<const Compiled> compiled_;
};

}  // namespace engine
