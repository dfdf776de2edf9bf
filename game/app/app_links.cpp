// App's outbound links. Addresses of the maker's site and social-media page are scene data;
// without a configured site the desktop build opens the licence file shipped with the assets.

#include <cctype>
#include <charconv>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/format.h"
#include "game/app/app.h"
#include "game/localize/localize_script.h"
#include "game/util/engine_extension.h"

namespace game {

namespace {

// Defaults that hold until SetWikipediaBaseUrls replaces both together.
struct WikipediaBases {
    std::string mobile = "https://{0}.m.wikipedia.org/";
    std::string desktop = "https://{0}.wikipedia.org/";
};

WikipediaBases& Bases() {
    static WikipediaBases bases;
    return bases;
}

// An empty base stays empty instead of becoming a lone slash.
std::string WithSlash(std::string base) {
    if (!base.empty() && base.back() != '/') base += '/';
    return base;
}

// The search resumes behind the inserted value, so a value that contains the key is not expanded
// again: replacing a with aa in aba gives aabaa. The key must not be empty, because an empty key
// matches at every position and the loop would not end.
std::string Replace(std::string text, std::string_view key, std::string_view value) {
    for (auto at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}

// Article titles go into a path: everything but unreserved characters is percent-encoded, so a
// title from the map data can never add a query or leave the edition's site.
std::string EncodeTitle(std::string_view title) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because isalnum is undefined for negative values and the shift below must give an
    // index from 0 to 15.
    for (unsigned char c : title) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '_';
        } else {
            // Works byte by byte: 0xE3 becomes %E3, so a UTF-8 character of three bytes becomes
            // three such groups.
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

void App::SetWikipediaBaseUrls(std::string mobile, std::string desktop) {
    Bases() = {std::move(mobile), std::move(desktop)};
}

std::string App::AppStoreUrl() const {
    switch (engine::Application::Platform()) {
        case engine::RuntimePlatform::Android:
            return (Amazon_ ? "amzn://apps/android?p=" : "market://details?id=") +
                   engine::Application::Identifier();
        case engine::RuntimePlatform::IPhone:
            // Major version 11 and later use the first form, 10 and earlier the second.
            if (EngineExtension::OSVersionMajor() > 10)
                return "itms-apps:///app/itunes-u/id" + std::to_string(AppleAppID_) +
                       "?action=write-review";
            return "itms-apps:///WebObjects/MZStore.woa/wa/"
                   "viewContentsUserReviews?type=Purple+Software&id=" +
                   std::to_string(AppleAppID_);
        case engine::RuntimePlatform::Desktop:
            // Desktop has no store page; the empty result makes OpenAppStore do nothing.
            break;
    }
    return {};
}

std::string App::MoreAppsUrl() const {
    if (MakerSiteUrl_.empty()) return {};
    std::string url = WithSlash(MakerSiteUrl_) + "app.php?g=" + std::to_string(AppNumber_);
    // Languages other than Japanese share the English page.
    if (LocalizeScript::LanguageCode() != "ja") url += "&lang=en";
    return url;
}

std::string App::LicenseUrl() const {
    if (MakerSiteUrl_.empty()) {
        if (engine::Application::Platform() != engine::RuntimePlatform::Desktop) return {};
        return "file://" + (engine::Application::AssetDirectory() / "CREDITS.md").string();
    }
    // The number is padded to three digits, so 7 gives the folder 007.
    return WithSlash(MakerSiteUrl_) + "appext/" + engine::Format("{0:D3}", AppNumber_) +
           "/copyright.html";
}

void App::OpenAppStore() const {
    if (const std::string url = AppStoreUrl(); !url.empty()) engine::Application::OpenURL(url);
}

void App::OpenMoreApps() const {
    if (const std::string url = MoreAppsUrl(); !url.empty()) engine::Application::OpenURL(url);
}

void App::OpenTwitter() const {
    if (!TwitterUrl_.empty()) engine::Application::OpenURL(TwitterUrl_);
}

void App::OpenLicense() const {
    const std::string url = LicenseUrl();
    if (url.empty()) return;
    engine::Log::Info(url);
    engine::Application::OpenURL(url);
}

std::int32_t App::GetWikipediaPageID(std::string_view page_id_csv) {
    return GetWikipediaPageID(page_id_csv, LocalizeScript::LanguageCode());
}

// Finds the language in the flat list and reads the item after it: for ja,123,en,456 and en the
// match is item 2, and item 3 gives 456. Zero means there is no usable id.
std::int32_t App::GetWikipediaPageID(std::string_view page_id_csv, std::string_view lang) {
    std::vector<std::string_view> items;
    for (std::size_t start = 0;;) {
        const auto comma = page_id_csv.find(',', start);
        // For the last item the length is npos, which takes the rest of the text. An empty list
        // yields one empty item, and the loop below then has no pair to look at.
        items.push_back(page_id_csv.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        if (items[i] != lang) continue;
        const std::string_view id = items[i + 1];
        std::int32_t value = 0;
        auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), value);
        // The whole item must be a number that fits: 456x, an empty item or an overflow gives 0.
        // The first match decides, and later duplicates are not tried.
        return ec == std::errc() && end == id.data() + id.size() ? value : 0;
    }
    return 0;
}

std::string App::WikipediaUrl(std::string_view page_id_csv, std::string_view article) {
    const std::string& lang = LocalizeScript::LanguageCode();
    // The desktop build is the "editor" of the platform table: it opens the desktop site.
    const bool device = engine::Application::IsMobilePlatform();
    const std::string& base = device ? Bases().mobile : Bases().desktop;
    // A positive page id wins over the article title.
    if (const std::int32_t id = GetWikipediaPageID(page_id_csv, lang); id > 0)
        return WithSlash(Replace(base, "{0}", lang)) + "?curid=" + std::to_string(id);
    if (article.empty()) return {};
    std::string edition = lang;
    // A colon at positions 1 to 8 ends an edition code: with language ja, de:Berlin opens Berlin
    // in the de edition. A leading colon, or one further on, stays in the title and is
    // percent-encoded.
    if (const auto colon = article.find(':'); colon != std::string_view::npos && colon > 0 &&
                                              colon <= 8) {
        edition = std::string(article.substr(0, colon));
        article.remove_prefix(colon + 1);
    }
    // The edition becomes part of the host name, so anything besides letters, digits and hyphens,
    // such as a slash or dot, yields no link.
    for (char c : edition)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return {};
    // Checked again because a title such as de: is empty once its prefix is removed.
    if (article.empty()) return {};
    return WithSlash(Replace(base, "{0}", edition)) + "wiki/" + EncodeTitle(article);
}

void App::OpenWikipedia(std::string_view page_id_csv, std::string_view article) {
    if (const std::string url = WikipediaUrl(page_id_csv, article); !url.empty())
        engine::Application::OpenURL(url);
}

}  // namespace game
