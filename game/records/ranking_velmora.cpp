/*
 * Builds the ranking service's addresses, sends requests through WebRequest and turns the
 * tab-separated answers into WR values. The state shared by the static methods sits in one State
 * object; Initialize fills in the app number, name, identifier and platform that later calls put
 * into their addresses. A score goes out through GetSendURL and, once answered, clears the cached
 * lists of its stage. A list is fetched with GetURL and its body goes through Parse, which reads
 * the first line as the header and the rest as rows.
 */
#include "game/records/ranking_velmora.h"

#include <charconv>
#include <random>

#include "common/ranking/rules.h"
#include "engine/platform/application.h"
#include "game/records/web_request.h"
#include "game/util/csharp_extension.h"

namespace game {

namespace {

// name and uid stay null until Initialize runs, and the methods that use them test for that. The
// base address has a usable default from the start.
struct State {
    std::string baseURL{RankingVelmora::DefaultBaseURL};
    std::int32_t app = 0;
    std::unique_ptr<RankingName> name;
    std::unique_ptr<RankingUid> uid;
    std::optional<std::string> platform;
};

State& S() {
    static State state;
    return state;
}

// Both ends are included. The generator is seeded once, on the first call.
int RandomInt(int min, int max) {
    static std::mt19937 rng{std::random_device{}()};
    return std::uniform_int_distribution<int>(min, max)(rng);
}

// Splits at "\n", "\r" or "\r\n". Blank lines in the middle are kept, so "a\r\n\r\nb\n" gives "a",
// "" and "b". The views point into the given text, which must outlive them.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.push_back(text.substr(start, i - start));
        // Steps over the second half of "\r\n", which would otherwise count as an extra blank
        // line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // A text that ends with a line break gets no empty last line.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// Keeps empty fields so that column numbers hold: "a\t\tb" gives "a", "" and "b". Even an empty
// line yields one field.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string_view::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    return fields;
}

// Optional surrounding blanks and a sign, then digits; nothing else, and within range.
template <class Int>
std::optional<Int> ParseInt(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    s = s.substr(first, s.find_last_not_of(" \t") - first + 1);
    // from_chars accepts a minus sign but not a plus.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    Int value{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // "12x" stops before the end and is refused; a number too large for Int is reported in ec.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

std::string ListFile(bool weekly) { return weekly ? "get_week.php" : "get_all.php"; }

}  // namespace

const std::string& RankingVelmora::BaseURL() { return S().baseURL; }

void RankingVelmora::SetBaseURL(std::string url) {
    if (url.empty() || url.back() != '/') url.push_back('/');
    S().baseURL = std::move(url);
}

// A second call replaces both objects, so pointers obtained earlier from PlayerName() or Uid()
// must not be kept across it.
void RankingVelmora::Initialize(std::int32_t app_number) {
    State& s = S();
    s.app = app_number;
    s.name = std::make_unique<RankingName>("RankingName", 20);
    s.uid = std::make_unique<RankingUid>();
    // Cleared first because a desktop release build sets no platform below.
    s.platform.reset();
    switch (engine::Application::Platform()) {
        case engine::RuntimePlatform::Android: s.platform = "google"; break;
        case engine::RuntimePlatform::IPhone: s.platform = "apple"; break;
        case engine::RuntimePlatform::Desktop:
            // A desktop debug build is the developers' editor.
            if (engine::Application::IsDebugBuild()) s.platform = "editor";
            break;
    }
}

// Initialize creates uid after name, so a non-null uid means that both exist.
bool RankingVelmora::IsInitialized() { return S().uid != nullptr; }
std::int32_t RankingVelmora::App() { return S().app; }
RankingName* RankingVelmora::PlayerName() { return S().name.get(); }
RankingUid* RankingVelmora::Uid() { return S().uid.get(); }
const std::optional<std::string>& RankingVelmora::Platform() { return S().platform; }

std::string RankingVelmora::Name() { return S().name ? S().name->Value() : std::string{}; }
void RankingVelmora::SetName(const std::optional<std::string>& name) {
    if (S().name) S().name->SetValue(name);
}

// The base address is kept, so a test that changed it has to set it back itself.
void RankingVelmora::ResetForTests() {
    State& s = S();
    s.name.reset();
    s.uid.reset();
    s.app = 0;
    s.platform.reset();
}

// Before Initialize the callback is called with false right away, inside this call, and the
// returned handle is empty.
rx::Disposable RankingVelmora::SendScore(std::int32_t stg, std::int32_t v0, std::int32_t v1,
                                         std::int32_t v2, std::int32_t v3, bool disable_weekly,
                                         std::function<void(bool)> callback) {
    State& s = S();
    if (!s.uid || !s.name) {
        if (callback) callback(false);
        return {};
    }
    const std::string url = GetSendURL(s.app, stg, v0, v1, v2, v3, disable_weekly, s.uid->Value(),
                                       s.name->GetSendText());
    // Copied so that the answer clears the lists of the app the score was sent for, even if
    // Initialize has run again meanwhile.
    const std::int32_t app = s.app;
    return WebRequest::RequestCallBack(
        url, std::nullopt, false,
        [app, stg, callback = std::move(callback)](const WebRequest::Body& body) {
            if (!body) {
                if (callback) callback(false);
                return;
            }
            // Both lists are cleared, and before the callback, which may request them again at
            // once.
            WebRequest::ClearCache(GetURLClearCache(false, app, stg));
            WebRequest::ClearCache(GetURLClearCache(true, app, stg));
            if (callback) callback(true);
        });
}

// Also works before Initialize, with an empty identifier. The callback gets nothing when there is
// no body, but a WR without a header when the body can't be read, so callers must check for both.
rx::Disposable RankingVelmora::Request(bool weekly, std::int32_t stage, std::int32_t start,
                                       std::int32_t num,
                                       std::function<void(const std::optional<WR>&)> callback) {
    State& s = S();
    const std::string url =
        GetURL(weekly, s.app, stage, start, num, s.uid ? s.uid->Value() : std::string{});
    return WebRequest::RequestCallBack(url, std::nullopt, true,
                                       [callback = std::move(callback)](const WebRequest::Body& b) {
                                           if (!callback) return;
                                           if (!b) callback(std::nullopt);
                                           else callback(Parse(b));
                                       });
}

void RankingVelmora::ShowBrowser(std::int32_t stg, bool old_url) {
    const State& s = S();
    engine::Application::OpenURL(
        GetBrowserURL(s.app, stg, s.uid ? s.uid->Value() : std::string{}, old_url));
}

std::string RankingVelmora::GetSendURL(std::int32_t app, std::int32_t stg, std::int32_t v0,
                                       std::int32_t v1, std::int32_t v2, std::int32_t v3,
                                       bool disable_weekly, std::string_view uid,
                                       std::string_view name, std::int32_t a) {
    // The salt a goes out beside b, so the receiver can work out the same check value from the
    // request's own numbers.
    const std::int32_t b = ranking::CheckValue(a, app, stg, v0, v1, v2, v3);
    std::string url = BaseURL() + "r/send_week.php?a=" + std::to_string(a) +
                      "&b=" + std::to_string(b) + "&c=";
    // Identifier and name are appended as they are; the caller passes text that already fits in a
    // query.
    url.append(uid);
    url += "&d=";
    url.append(name);
    url += "&e=" + std::to_string(app) + "&f=" + std::to_string(stg) +
           "&g=" + std::to_string(v0) + "&h=" + std::to_string(v1) + "&i=" + std::to_string(v2) +
           "&j=" + std::to_string(v3) + "&k=" + (disable_weekly ? "1" : "0");
    return url;
}

std::string RankingVelmora::GetSendURL(std::int32_t app, std::int32_t stg, std::int32_t v0,
                                       std::int32_t v1, std::int32_t v2, std::int32_t v3,
                                       bool disable_weekly, std::string_view uid,
                                       std::string_view name) {
    // Only the salt is random. The overload that takes it as an argument gives the same address
    // for the same input.
    return GetSendURL(app, stg, v0, v1, v2, v3, disable_weekly, uid, name,
                      RandomInt(0, ranking::kMaxSalt));
}

std::string RankingVelmora::GetURL(bool weekly, std::int32_t app, std::int32_t stage,
                                   std::int32_t start, std::int32_t num, std::string_view uid) {
    std::string url = GetURLClearCache(weekly, app, stage) + "&u=";
    url.append(uid);
    return url + "&b=" + std::to_string(start) + "&e=" + std::to_string(num);
}

// The common start of a list's address: GetURL adds the player and range to it, while SendScore
// passes it to ClearCache as it stands. A change to the parameters here reaches both.
std::string RankingVelmora::GetURLClearCache(bool weekly, std::int32_t app, std::int32_t stage) {
    return BaseURL() + "r/" + ListFile(weekly) + "?g=" + std::to_string(app) +
           "&s=" + std::to_string(stage);
}

std::string RankingVelmora::GetBrowserURL(std::int32_t app, std::int32_t stg, std::string_view uid,
                                          bool old_url) {
    char page[32];
    // App 7 gives "r/rank007.php" or "r/007/view.php". The longest 32-bit number makes 22
    // characters, which fits the buffer.
    std::snprintf(page, sizeof page, old_url ? "r/rank%03d.php" : "r/%03d/view.php", app);
    const bool japanese =
        engine::Application::SystemLanguage() == engine::DeviceLanguage::Japanese;
    std::string url = BaseURL() + page + "?g=" + std::to_string(app) + "&s=" + std::to_string(stg) +
                      "&u=";
    url.append(uid);
    url += std::string("&l=") + (japanese ? "1" : "0") + "&t=1&n=" +
           std::to_string(RandomInt(0, 16777215)) + "&p=" + S().platform.value_or("");
    return url;
}

// "WEEK\t0\t20\t1700000000" gives WRHeader{0, 0, 20, 1700000000}, and "ALL\t0\t20" gives
// WRHeader{1, 0, 20, 0}. One missing or unreadable number rejects the whole header.
std::optional<WRHeader> RankingVelmora::ParseHeader(const std::optional<std::string>& text) {
    if (CSharpExtension::IsNullOrWhiteSpace(text)) return std::nullopt;
    const bool week = text->starts_with("WEEK\t");
    if (!week && !text->starts_with("ALL\t")) return std::nullopt;
    // The prefix test above ensures that there is a first line.
    const auto fields = Fields(Lines(*text).front());
    if (fields.size() < (week ? 4u : 3u)) return std::nullopt;
    const auto begin = ParseInt<std::int32_t>(fields[1]);
    const auto length = ParseInt<std::int32_t>(fields[2]);
    // An all-time list carries no date; 0 stands in so that the check below passes.
    const auto date = week ? ParseInt<std::int64_t>(fields[3]) : std::optional<std::int64_t>(0);
    if (!begin || !length || !date) return std::nullopt;
    return WRHeader{week ? 0 : 1, *begin, *length, *date};
}

// Doesn't depend on the header being valid. Lines with fewer than six fields are dropped, so there
// can be fewer rows than the header's length.
std::vector<WRData> RankingVelmora::ParseData(const std::optional<std::string>& text) {
    std::vector<WRData> rows;
    if (!text) return rows;
    const auto lines = Lines(*text);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto f = Fields(lines[i]);
        if (f.size() < 6) continue;
        // An unreadable number counts as 0 instead of costing the whole row.
        auto v = [&](std::size_t k) { return ParseInt<std::int32_t>(f[k]).value_or(0); };
        // The first column goes into the fifth member: "1\t500\t3\t0\t0\tAnn" becomes WRData{500,
        // 3, 0, 0, 1, "Ann"}. The name is copied because the fields are only views into the text.
        rows.push_back(WRData{v(1), v(2), v(3), v(4), v(0), std::string(f[5])});
    }
    return rows;
}

WR RankingVelmora::Parse(const std::optional<std::string>& text) {
    return WR{ParseHeader(text), ParseData(text)};
}

}  // namespace game
