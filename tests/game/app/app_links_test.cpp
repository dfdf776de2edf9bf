/*
 * Checks the links App builds for Wikipedia, the stores, the maker's site and the licence. They
 * depend on process-wide state, namely platform, operating system, identifier and language, which
 * the tests change between calls and the fixture resets on both sides. Opened addresses are
 * recorded in order, so a test compares the whole list at its end, while the URL getters are
 * compared directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/application.h"
#include "game/app/app.h"
#include "game/localize/localize_script.h"

namespace {

using engine::Application;
using engine::RuntimePlatform;
using game::App;

// App is used here as a plain object outside a scene, so none of its start-up steps are involved.
class AppLinksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Application::ResetForTests();
        Application::SetRecordUrls(true);
        // The identifier ends up in the Android store links, and the language below picks the
        // Wikipedia edition.
        Application::SetIdentifier("com.velmora.quorrel");
        game::LocalizeScript::ResetForTests();
        game::LocalizeScript::SetLanguageCode("en");
    }
    void TearDown() override {
        Application::ResetForTests();
        game::LocalizeScript::ResetForTests();
    }
    App app;
};

TEST_F(AppLinksTest, WikipediaPageIdsFromTheirList) {
    struct Case {
        const char* csv;
        const char* lang;
        int expected;
    };
    // The list alternates language and id. The first match wins, so "ja,1,ja,2" gives 1, and the
    // comparison is case-sensitive. A missing, empty or non-numeric id gives 0, and so does
    // 99999999999, which does not fit an int.
    const std::vector<Case> cases{
        {"ja,123,en,456", "en", 456}, {"ja,123,en,456", "fr", 0}, {"ja,abc", "ja", 0},
        {"en,12,ja", "ja", 0},        {"", "en", 0},              {"ja,1,ja,2", "ja", 1},
        {"EN,5", "en", 0},            {"en,,ja,3", "en", 0},      {"en,99999999999", "en", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.csv) + " / " + c.lang);
        EXPECT_EQ(App::GetWikipediaPageID(c.csv, c.lang), c.expected);
    }
}

TEST_F(AppLinksTest, WikipediaLinksByPlatformAndArticleFallback) {
    Application::SetPlatform(RuntimePlatform::Android);
    App::OpenWikipedia("ja,123,en,456");
    App::OpenWikipedia("ja,123");                // no id for English, no article: nothing
    App::OpenWikipedia("ja,123", "Hokkaido");    // the map data's article instead
    App::OpenWikipedia("", "ja:北海道");          // another edition, percent-encoded
    App::OpenWikipedia("", "Tokyo?x=1#y");       // a title never adds a query
    Application::SetPlatform(RuntimePlatform::Desktop);
    App::OpenWikipedia("ja,123,en,456");
    // Six calls leave five addresses, since the second has nothing to open. Android gets the
    // mobile host and the desktop the plain one. In the titles ? = # become %3F %3D %23, so they
    // stay part of the path.
    EXPECT_EQ(Application::OpenedUrls(),
              (std::vector<std::string>{
                  "https://en.m.wikipedia.org/?curid=456",
                  "https://en.m.wikipedia.org/wiki/Hokkaido",
                  "https://ja.m.wikipedia.org/wiki/%E5%8C%97%E6%B5%B7%E9%81%93",
                  "https://en.m.wikipedia.org/wiki/Tokyo%3Fx%3D1%23y",
                  "https://en.wikipedia.org/?curid=456",
              }));
}

TEST_F(AppLinksTest, StoreMakerAndLicenceLinks) {
    // The number is padded to three digits in the licence path, "005", but stays a plain 5 in the
    // more-apps query.
    app.SetAppNumber(5);
    Application::SetPlatform(RuntimePlatform::Desktop);
    // Nothing configured: no store, no more-apps page, and the licence file of the assets.
    EXPECT_EQ(app.AppStoreUrl(), "");
    EXPECT_EQ(app.MoreAppsUrl(), "");
    EXPECT_NE(app.LicenseUrl().find("file://"), std::string::npos);
    EXPECT_NE(app.LicenseUrl().find("CREDITS.md"), std::string::npos);

    app.SetMakerSiteUrl("https://maker.example");
    EXPECT_EQ(app.LicenseUrl(), "https://maker.example/appext/005/copyright.html");
    struct Lang {
        const char* code;
        const char* expected;
    };
    // Japanese is the page's default and adds no parameter; another language, here also zh-CN,
    // asks for English.
    for (const Lang& l : {Lang{"ja", "https://maker.example/app.php?g=5"},
                          Lang{"en", "https://maker.example/app.php?g=5&lang=en"},
                          Lang{"zh-CN", "https://maker.example/app.php?g=5&lang=en"}}) {
        game::LocalizeScript::SetLanguageCode(l.code);
        EXPECT_EQ(app.MoreAppsUrl(), l.expected) << l.code;
    }

    Application::SetPlatform(RuntimePlatform::Android);
    EXPECT_EQ(app.AppStoreUrl(), "market://details?id=com.velmora.quorrel");
    app.SetAmazon(true);
    EXPECT_EQ(app.AppStoreUrl(), "amzn://apps/android?p=com.velmora.quorrel");
    Application::SetPlatform(RuntimePlatform::IPhone);
    app.SetAppleAppID(42);
    // The form of the review link depends on the system version: 12.1 gets the write-review
    // address, 10.3 the older one.
    Application::SetOperatingSystem("iOS 12.1");
    EXPECT_EQ(app.AppStoreUrl(), "itms-apps:///app/itunes-u/id42?action=write-review");
    Application::SetOperatingSystem("iOS 10.3");
    EXPECT_NE(app.AppStoreUrl().find("viewContentsUserReviews?type=Purple+Software&id=42"),
              std::string::npos);

    app.OpenLicense();
    // A single entry, because the getters called above build addresses without opening them.
    EXPECT_EQ(Application::OpenedUrls(),
              std::vector<std::string>{"https://maker.example/appext/005/copyright.html"});
}

}  // namespace
