/*
 * Wraps ICU regular expressions for UTF-8 text, with match positions given as byte offsets. The
 * constructor compiles the pattern once and records its group count and group names. ForEachMatch
 * is the single matching loop: it builds a RegexMatch for each hit and passes it to a visitor, and
 * Match, Matches, Replace and Split are thin visitors on top of it. A bad pattern throws
 * RegexError from the constructor, while an error during matching is logged and ends the loop with
 * the matches found so far.
 */
#include "engine/platform/regex.h"

#include <unicode/regex.h>
#include <unicode/utext.h>

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"

namespace engine {

// Filled by the constructor and only read afterwards, which is what lets copies of a Regex share
// it.
struct Regex::Compiled {
    std::unique_ptr<icu::RegexPattern> pattern;
    // Leaves out the whole match, which is group 0, so valid group numbers run from 0 to
    // groupCount inclusive.
    size_t groupCount = 0;
    // Name and group number, in the order the names appear in the pattern.
    std::vector<std::pair<std::string, size_t>> names;
};

namespace {

// Names of "(?<name>...)" groups, skipping escapes, classes and look-behinds.
std::vector<std::string> GroupNames(std::string_view pattern) {
    std::vector<std::string> names;
    int classDepth = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\\') {
            // Steps over the escaped character, so "\(?<a>" is not taken for a group nor "\[" for
            // a class.
            ++i;
        } else if (c == '[') {
            // A depth and not a flag, because ICU allows sets inside sets, as in [a[bc]].
            ++classDepth;
        } else if (c == ']' && classDepth > 0) {
            --classDepth;
        } else if (classDepth == 0 && pattern.compare(i, 3, "(?<") == 0 && i + 3 < pattern.size() &&
                   std::isalpha(static_cast<unsigned char>(pattern[i + 3]))) {
            // The letter required after "(?<" rules out the look-behinds "(?<=" and "(?<!". For
            // "(?<year>x)" at i = 0 the name starts at 3 and `end` stops at 7, so the substring is
            // 4 long: "year". The scan then resumes inside the group and finds nested ones too.
            size_t end = i + 3;
            while (end < pattern.size() && std::isalnum(static_cast<unsigned char>(pattern[end])))
                ++end;
            if (end < pattern.size() && pattern[end] == '>')
                names.emplace_back(pattern.substr(i + 3, end - i - 3));
        }
    }
    return names;
}

// Options are independent bits and may be combined; a bit outside these four has no effect.
uint32_t IcuFlags(RegexOptions options) {
    const auto o = static_cast<unsigned>(options);
    uint32_t flags = 0;
    if (o & static_cast<unsigned>(RegexOptions::IgnoreCase)) flags |= UREGEX_CASE_INSENSITIVE;
    if (o & static_cast<unsigned>(RegexOptions::Multiline)) flags |= UREGEX_MULTILINE;
    if (o & static_cast<unsigned>(RegexOptions::Singleline)) flags |= UREGEX_DOTALL;
    if (o & static_cast<unsigned>(RegexOptions::IgnorePatternWhitespace)) flags |= UREGEX_COMMENTS;
    return flags;
}

// One piece of a parsed replacement text.
struct Piece {
    enum Kind { Literal, Group, Before, After, Input, LastGroup } kind;
    // Used by Literal pieces only, as `group` is by Group pieces only.
    std::string text;
    size_t group = 0;
};

// Splits the text into literals and "$" references. A reference that names no existing group is no
// error: its "$" becomes literal and the characters after it are read as ordinary text.
std::vector<Piece> ParseReplacement(std::string_view r, size_t groupCount,
                                    const std::vector<std::pair<std::string, size_t>>& names) {
    std::vector<Piece> pieces;
    auto literal = [&](std::string_view s) {
        // Neighbouring literals are merged, so text added one character at a time still ends up as
        // one piece.
        if (pieces.empty() || pieces.back().kind != Piece::Literal)
            pieces.push_back({Piece::Literal, "", 0});
        pieces.back().text += s;
    };
    auto group = [&](size_t n) { pieces.push_back({Piece::Group, "", n}); };
    for (size_t i = 0; i < r.size(); ++i) {
        // A "$" at the very end has nothing to refer to and stays as it is.
        if (r[i] != '$' || i + 1 >= r.size()) {
            literal(r.substr(i, 1));
            continue;
        }
        const char next = r[i + 1];
        if (std::isdigit(static_cast<unsigned char>(next))) {
            size_t end = i + 1;
            size_t n = 0;
            bool overflow = false;
            while (end < r.size() && std::isdigit(static_cast<unsigned char>(r[end]))) {
                n = n * 10 + static_cast<size_t>(r[end] - '0');
                // The flag sticks once the number is too large, so a long run of digits that wraps
                // `n` round to a small value is still refused.
                overflow |= n > groupCount;
                ++end;
            }
            // All digits count as one number: with two groups "$12" stays the text "$12" and is
            // not group 1 followed by "2". "${1}2" says the latter.
            if (!overflow && n <= groupCount) {
                group(n);
                // Stops on the last digit because the loop's ++i moves past it.
                i = end - 1;
            } else {
                literal("$");
            }
        } else if (next == '{') {
            const size_t close = r.find('}', i + 2);
            // An unclosed "${" gives an empty name, which matches no group, so `close` is never
            // used below when it is npos.
            const std::string_view name = close == std::string_view::npos
                                              ? std::string_view()
                                              : r.substr(i + 2, close - i - 2);
            std::optional<size_t> n;
            if (!name.empty() && std::all_of(name.begin(), name.end(), ::isdigit)) {
                // Nine digits at most keep stoul in range.
                if (name.size() < 10) {
                    const size_t number = std::stoul(std::string(name));
                    if (number <= groupCount) n = number;
                }
            } else {
                for (const auto& [groupName, number] : names)
                    if (groupName == name) n = number;
            }
            if (n) {
                group(*n);
                i = close;
            } else {
                literal("$");
            }
        } else if (next == '$') {
            literal("$");
            // Skips the second "$", so "$$" yields one "$" and "$$1" yields the text "$1" and no
            // group.
            ++i;
        } else if (next == '&') {
            group(0);
            ++i;
        } else if (next == '`') {
            // This and the three kinds below depend on the match, so only a marker is stored and
            // Replace fills it in.
            pieces.push_back({Piece::Before, "", 0});
            ++i;
        } else if (next == '\'') {
            pieces.push_back({Piece::After, "", 0});
            ++i;
        } else if (next == '_') {
            pieces.push_back({Piece::Input, "", 0});
            ++i;
        } else if (next == '+') {
            pieces.push_back({Piece::LastGroup, "", 0});
            ++i;
        } else {
            literal("$");
        }
    }
    return pieces;
}

}  // namespace

// Out-of-range numbers give a shared default group, so callers need no bounds check. Otherwise the
// reference points into this match and lives no longer than it.
const RegexGroup& RegexMatch::Group(size_t number) const {
    static const RegexGroup kNone;
    return number < groups_.size() ? groups_[number] : kNone;
}

const RegexGroup& RegexMatch::Group(std::string_view name) const {
    for (const auto& [groupName, number] : names_)
        if (groupName == name) return Group(number);
    // One past the last number, which the overload above answers with its default group.
    return Group(groups_.size());
}

Regex::Regex(std::string_view pattern, RegexOptions options)
    : pattern_(pattern), options_(options) {
    auto compiled = std::make_shared<Compiled>();
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    compiled->pattern.reset(icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(pattern),
                                                       IcuFlags(options), where, status));
    if (U_FAILURE(status) || !compiled->pattern) {
        throw RegexError("Regex: cannot compile \"" + pattern_ + "\" (" + u_errorName(status) +
                         " at offset " + std::to_string(where.offset) + ")");
    }
    status = U_ZERO_ERROR;
    // The group count is available from a matcher only, so one is made just to ask for it.
    std::unique_ptr<icu::RegexMatcher> probe(compiled->pattern->matcher(status));
    if (U_FAILURE(status)) throw RegexError("Regex: cannot use \"" + pattern_ + "\"");
    compiled->groupCount = static_cast<size_t>(probe->groupCount());
    for (std::string& name : GroupNames(pattern)) {
        status = U_ZERO_ERROR;
        // ICU has the last word on the scanned names: one it does not know is left out and not
        // reported.
        const int32_t number = compiled->pattern->groupNumberFromName(name.c_str(), -1, status);
        if (U_SUCCESS(status)) compiled->names.emplace_back(std::move(name), number);
    }
    compiled_ = std::move(compiled);
}

Regex::~Regex() = default;
// Copies share the compiled pattern, so copying does not compile again.
Regex::Regex(const Regex&) = default;
Regex& Regex::operator=(const Regex&) = default;
// A moved-from Regex has lost its compiled pattern; assign to it or destroy it, but do not match
// with it.
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

// Visits matches from left to right, without overlap, until `visit` returns false or none is left.
void Regex::ForEachMatch(std::string_view input, size_t start,
                         const std::function<bool(const RegexMatch&)>& visit) const {
    // A start equal to the size is allowed, since an empty match can still be found at the very
    // end.
    if (start > input.size()) return;
    UErrorCode status = U_ZERO_ERROR;
    // The matcher reads the UTF-8 bytes in place, so its positions are byte offsets.
    UText* text =
        utext_openUTF8(nullptr, input.data(), static_cast<int64_t>(input.size()), &status);
    std::unique_ptr<icu::RegexMatcher> matcher(compiled_->pattern->matcher(status));
    // One check serves both calls above: ICU functions do nothing when handed a status that
    // already failed.
    if (U_FAILURE(status)) {
        utext_close(text);
        Log::Error(std::string("Regex: cannot match: ") + u_errorName(status));
        return;
    }
    matcher->reset(text);
    // Only the search begins at `start`; the text before it stays visible to look-behinds, and "^"
    // does not match there merely because the search starts there.
    bool found = matcher->find(static_cast<int64_t>(start), status);
    while (found && U_SUCCESS(status)) {
        RegexMatch match;
        match.names_ = compiled_->names;
        // One slot more than groupCount, for the whole match in slot 0.
        match.groups_.resize(compiled_->groupCount + 1);
        for (size_t g = 0; g <= compiled_->groupCount; ++g) {
            const int64_t b = matcher->start64(static_cast<int32_t>(g), status);
            const int64_t e = matcher->end64(static_cast<int32_t>(g), status);
            // ICU gives -1 for a group that took no part, and its slot keeps the defaults. For
            // "(a)|(b)" on "b", group 1 is skipped and group 2 is filled.
            if (U_FAILURE(status) || b < 0) continue;
            RegexGroup& group = match.groups_[g];
            group.Success = true;
            // Counts bytes, not characters: in "é1" the digit has index 2, because "é" takes two
            // bytes in UTF-8.
            group.Index = static_cast<size_t>(b);
            group.Length = static_cast<size_t>(e - b);
            // The text is copied, so the value stays valid after `input` is gone.
            group.Value.assign(input.substr(group.Index, group.Length));
        }
        if (!visit(match)) break;
        // Goes on from the end of the last match; after an empty match ICU moves ahead by itself,
        // so the loop cannot stand still.
        found = matcher->find(status);
    }
    // Matches visited before the failure have already taken effect; Replace, for example, then
    // copies the remaining input unchanged.
    if (U_FAILURE(status))
        Log::Error(std::string("Regex: matching failed: ") + u_errorName(status));
    // The matcher goes first because it reads from the text closed next.
    matcher.reset();
    utext_close(text);
}

bool Regex::IsMatch(std::string_view input) const {
    return Match(input).Success();
}

RegexMatch Regex::Match(std::string_view input, size_t start) const {
    RegexMatch result;
    ForEachMatch(input, start, [&](const RegexMatch& m) {
        result = m;
        // Stops the loop after the first match; without any, `result` stays as constructed.
        return false;
    });
    return result;
}

std::vector<RegexMatch> Regex::Matches(std::string_view input) const {
    std::vector<RegexMatch> out;
    ForEachMatch(input, 0, [&](const RegexMatch& m) {
        out.push_back(m);
        return true;
    });
    return out;
}

std::string Regex::Replace(std::string_view input, std::string_view replacement) const {
    // Parsed once up front, then expanded for each match: with pattern "(\d+)-(\d+)" and
    // replacement "$2-$1", "10-20 ok" becomes "20-10 ok".
    const std::vector<Piece> pieces =
        ParseReplacement(replacement, compiled_->groupCount, compiled_->names);
    return Replace(input, [&](const RegexMatch& m) {
        std::string out;
        for (const Piece& p : pieces) {
            switch (p.kind) {
                case Piece::Literal:
                    out += p.text;
                    break;
                case Piece::Group:
                    // ParseReplacement let through existing group numbers only; a group that took
                    // no part adds nothing.
                    out += m.Group(p.group).Value;
                    break;
                case Piece::Before:
                    out += input.substr(0, m.Index());
                    break;
                case Piece::After:
                    out += input.substr(m.Index() + m.Length());
                    break;
                case Piece::Input:
                    out += input;
                    break;
                case Piece::LastGroup:
                    // The group with the highest number, even if it took no part and is empty. A
                    // pattern without groups adds nothing.
                    if (m.Groups().size() > 1) out += m.Groups().back().Value;
                    break;
            }
        }
        return out;
    });
}

std::string Regex::Replace(std::string_view input,
                           const std::function<std::string(const RegexMatch&)>& evaluator) const {
    std::string out;
    // End of the previous match in `input`. Replacing "\d+" by "#" in "a1b22c" moves it from 0 to
    // 2 to 5 and gives "a#b#c". The evaluator's result is not searched again.
    size_t copied = 0;
    ForEachMatch(input, 0, [&](const RegexMatch& m) {
        out.append(input.substr(copied, m.Index() - copied));
        out += evaluator(m);
        copied = m.Index() + m.Length();
        return true;
    });
    // Copies what follows the last match, or the whole input when there was none.
    out.append(input.substr(copied));
    return out;
}

std::vector<std::string> Regex::Split(std::string_view input) const {
    std::vector<std::string> out;
    size_t copied = 0;
    ForEachMatch(input, 0, [&](const RegexMatch& m) {
        out.emplace_back(input.substr(copied, m.Index() - copied));
        // Captured groups go between the pieces: "(,)" on "a,b" gives "a", ",", "b", while ","
        // gives just "a" and "b". Groups that took no part add no element.
        for (size_t g = 1; g < m.Groups().size(); ++g)
            if (m.Groups()[g].Success) out.push_back(m.Groups()[g].Value);
        copied = m.Index() + m.Length();
        return true;
    });
    // Added even when empty, so the result has at least one element and a separator at the end
    // yields a final empty string.
    out.emplace_back(input.substr(copied));
    return out;
}

bool Regex::IsMatch(std::string_view input, std::string_view pattern, RegexOptions options) {
    // Compiles the pattern on each call and throws RegexError if it is bad; keep a Regex object
    // for repeated use. The static Replace below works the same way.
    return Regex(pattern, options).IsMatch(input);
}

std::string Regex::Replace(std::string_view input, std::string_view pattern,
                           std::string_view replacement, RegexOptions options) {
    return Regex(pattern, options).Replace(input, replacement);
}

std::string Regex::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            // Written as named escapes because IgnorePatternWhitespace would drop the raw
            // characters from the pattern; the space and "#" are escaped below for the same
            // reason.
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\\':
            case '*':
            case '+':
            case '?':
            case '|':
            case '{':
            case '}':
            case '[':
            case ']':
            case '(':
            case ')':
            case '^':
            case '$':
            case '.':
            case '#':
            case ' ':
            // Special only inside a character class, where it would otherwise form a range.
            case '-':
                out += '\\';
                out += c;
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace engine
