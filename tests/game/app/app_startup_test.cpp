/*
 * Starts App from small scenes written as JSON and checks what it has set up at which moment.
 * Loading wakes the components, and App configures tweens, logging, culture, frame rate and audio
 * source in that step, ahead of the other Awakes. The first frame then initialises the presenters,
 * moves to the first screen and starts the ranking client. A test therefore checks configuration
 * right after Load, but needs a Frame before it looks at presenters or ranking. Preferences go to
 * an in-memory store unless a test puts its own in place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/platform/preference_store.h"
#include "game/app/app.h"
#include "game/app/scene.h"
#include "game/persistence/encrypt_player_prefs.h"
#include "game/records/ranking_velmora.h"
#include "tween/library.h"

using game::App;
using game::SceneEnum;
using Journal = std::vector<std::string>;

// Reads the engine's configuration in its Awake: App must have set it up before.
class EarlyReader : public engine::Component {
    ENGINE_COMPONENT(EarlyReader)

  public:
    // The tween mode and culture start at values that no case below expects, so an Awake that did
    // not run would show up as a mismatch.
    tween::AutoPlay autoPlay = tween::AutoPlay::All;
    std::string culture = "unset";
    bool logEnabled = true;

  protected:
    void Awake() override {
        autoPlay = tween::DefaultAutoPlay();
        culture = engine::Culture::Current().Name();
        logEnabled = engine::Log::Enabled();
    }
};

namespace {

TEST_F(AppTest, PresentersInitialiseOnceInSceneOrderAndHearTheFirstScreen) {
    // Presenters and the screen state come before App in the scene: App still goes first.
    Load(R"({"nodes": [
      {"name": "Panels", "children": [
        {"name": "Title", "components": [{"type": "TestPresenter", "Tag": "title", "Screens": "/Screens"}]},
        {"name": "Menu", "active": false,
         "components": [{"type": "TestPresenter", "Tag": "menu", "Screens": "/Screens"}],
         "children": [{"name": "Row", "components": [
            {"type": "TestPresenter", "Tag": "menu.row", "Screens": "/Screens"}]}]},
        {"name": "Settings", "components": [{"type": "TestPresenter", "Tag": "settings", "Screens": "/Screens"}]}
      ]},
      {"name": "Screens", "components": [{"type": "Scene", "_SceneInspector": "Title"}]},
      {"name": "App", "components": [{"type": "App"}]}
    ]})");
    // Loading alone leaves the screen at Launch; the Title given in the scene data is entered
    // during the first frame.
    auto* screens = Get<game::Scene>("Screens");
    EXPECT_EQ(screens->Current(), SceneEnum::Launch);

    Frame();
    EXPECT_EQ(screens->Current(), SceneEnum::Title);
    // Depth first in scene order, the inactive panel included, each once; then the first
    // screen reaches every one of them.
    EXPECT_EQ(TestPresenter::Journal(),
              (Journal{"title.Awake", "settings.Awake", "title.Initialize", "menu.Initialize",
                       "menu.row.Initialize", "settings.Initialize", "title.saw Title after Launch",
                       "menu.saw Title after Launch", "menu.row.saw Title after Launch",
                       "settings.saw Title after Launch"}));

    // Showing the panel later initialises nothing again.
    Scene().Find("Panels/Menu")->SetActive(true);
    // Activation gives the panel its late Awake; the frames after it would reveal a second
    // Initialize.
    Frame();
    Frame();
    for (const char* path : {"Panels/Title", "Panels/Menu", "Panels/Menu/Row", "Panels/Settings"})
        EXPECT_EQ(Get<TestPresenter>(path)->initializations, 1) << path;
}

TEST_F(AppTest, WithoutInitInitializableNothingIsInitialised) {
    // The presenter is present and active, so the field alone keeps the count at 0. The other
    // tests leave it out and get the calls, which makes true its default.
    Load(R"({"nodes": [
      {"name": "P", "components": [{"type": "TestPresenter", "Tag": "p"}]},
      {"name": "App", "components": [{"type": "App", "InitInitializable": false}]}
    ]})");
    Frame();
    EXPECT_EQ(Get<TestPresenter>("P")->initializations, 0);
}

TEST_F(AppTest, AFailingInitializeStopsTheLoopAndReachesTheFrameLoop) {
    Load(R"({"nodes": [
      {"name": "A", "components": [{"type": "TestPresenter", "Tag": "a"}]},
      {"name": "B", "components": [{"type": "TestPresenter", "Tag": "b"}]},
      {"name": "C", "components": [{"type": "TestPresenter", "Tag": "c"}]},
      {"name": "App", "components": [{"type": "App"}]}
    ]})");
    // Set between Load and the first frame: Initialize has not run yet at this point.
    Get<TestPresenter>("B")->Throw = true;
    EXPECT_THROW(Frame(), std::runtime_error);
    // The frame was cut short; let later frames defer destruction normally again.
    engine::DestroyQueue::SetInFrame(false);
    EXPECT_EQ(Get<TestPresenter>("A")->initializations, 1);
    // B counts its call before it throws, so it stands at 1, while C, next in scene order, is not
    // reached.
    EXPECT_EQ(Get<TestPresenter>("B")->initializations, 1);
    EXPECT_EQ(Get<TestPresenter>("C")->initializations, 0);
}

TEST_F(AppTest, CreationStepsConfigureTheEngineBeforeAnyOtherAwake) {
    struct Case {
        const char* what;
        const char* appFields;
        bool debugBuild;
        tween::AutoPlay autoPlay;
        bool logEnabled;
        const char* culture;
    };
    // Logging is on in a debug build or when ReleaseBuildLog asks for it. The culture stays at the
    // de-DE set before loading unless the override is given, and then the device's ja_JP becomes
    // ja-JP.
    const Case cases[] = {
        {"release defaults", "", false, tween::AutoPlay::AutoPlayTweeners, false, "de-DE"},
        {"release log", R"(, "ReleaseBuildLog": true)", false, tween::AutoPlay::AutoPlayTweeners,
         true, "de-DE"},
        {"debug build logs", "", true, tween::AutoPlay::AutoPlayTweeners, true, "de-DE"},
        {"auto-play by name", R"(, "TweenAutoPlay": "None")", false, tween::AutoPlay::None, false,
         "de-DE"},
        {"culture of the device", R"(, "OverrideCurrentCultureInfo": true)", false,
         tween::AutoPlay::AutoPlayTweeners, false, "ja-JP"},
    };
    // The loader finds component types by name, so the type has to be registered before the first
    // Load.
    engine::ComponentRegistry::Instance().Register<EarlyReader>();
    for (const Case& c : cases) {
        // A fresh engine drops the previous case's scene, so Get finds the new Reader and not the
        // one before it.
        engine_ = std::make_unique<engine::Engine>();
        engine::Application::ResetForTests();
        engine::Application::SetDebugBuild(c.debugBuild);
        engine::Application::SetDeviceLocale(std::string("ja_JP"));
        engine::Culture::SetCurrent("de-DE");
        // The extra fields are spliced in right after the type, which is why each non-empty one
        // starts with a comma. Reader stands before App, so correct values prove that App's setup
        // does not depend on scene order. No frame runs before the checks.
        Load(std::string(R"({"nodes": [
          {"name": "Reader", "components": [{"type": "EarlyReader"}]},
          {"name": "App", "components": [{"type": "App")") +
             c.appFields + "}]}]}");
        auto* reader = Get<EarlyReader>("Reader");
        EXPECT_EQ(reader->autoPlay, c.autoPlay) << c.what;
        EXPECT_EQ(reader->logEnabled, c.logEnabled) << c.what;
        EXPECT_EQ(reader->culture, c.culture) << c.what;
    }
}

TEST_F(AppTest, CultureOverrideFallsBackToInvariantForALanguageWithoutCode) {
    engine::Application::SetDeviceLocale(std::string("hi_IN"));
    // Starting from a real culture shows that the fallback is actually set and not merely left
    // over.
    engine::Culture::SetCurrent("de-DE");
    Load(R"({"nodes": [{"name": "App", "components": [
      {"type": "App", "OverrideCurrentCultureInfo": true}]}]})");
    EXPECT_TRUE(engine::Culture::Current().IsInvariant());
}

TEST_F(AppTest, FrameRateIsSetOnlyWhenGiven) {
    // An App without FrameRate must leave this 50 alone, with the application's value still at -1.
    // The second App, loaded into the same scene, then changes both to 30.
    engine_->SetTargetFrameRate(50);
    Load(R"({"nodes": [{"name": "App", "components": [{"type": "App"}]}]})");
    EXPECT_EQ(engine::Application::TargetFrameRate(), -1);
    EXPECT_EQ(engine_->TargetFrameRate(), 50);
    Load(R"({"nodes": [{"name": "App2", "components": [{"type": "App", "FrameRate": 30}]}]})");
    EXPECT_EQ(engine::Application::TargetFrameRate(), 30);
    EXPECT_EQ(engine_->TargetFrameRate(), 30);
}

TEST_F(AppTest, DefaultAudioSourceBecomesTheSharedPlayersSource) {
    Load(R"({"nodes": [
      {"name": "Sound", "components": [{"type": "AudioSource", "PlayOnAwake": false}]},
      {"name": "App", "components": [{"type": "App", "DefaultAudioSource": "Sound"}]}
    ]})");
    // The scene data names a node, and what arrives is the AudioSource component on it. The
    // fixture clears the shared pointer again, since the component goes with the engine.
    EXPECT_EQ(game::AudioExtension::DefaultSource(), Get<engine::AudioSource>("Sound"));
}

TEST_F(AppTest, PauseFlushesThePreferenceStoreAndResumeDoesNothing) {
    // The seed and the fixture's address make the directory name differ between runs, so no old
    // prefs.json is picked up.
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("quorrel-app-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(dir);
    const auto file = dir / "prefs.json";
    {
        // A file-backed store replaces the fixture's in-memory one for this block, which ends
        // before the directory is removed.
        engine::PreferenceStore store(file);
        game::EncryptPlayerPrefs::ScopedStore scoped(store);
        // Without the ranking client, whose generated name is flushed on the first frame.
        Load(R"({"nodes": [{"name": "App", "components": [{"type": "App", "InitWorldRanking": false}]}]})");
        Frame();

        // Setting a value changes memory only; the file appears when the pause flushes it.
        game::EncryptPlayerPrefs::Set<int>("Coins", 12);
        EXPECT_FALSE(std::filesystem::exists(file));
        engine_->SetPaused(true);
        EXPECT_TRUE(std::filesystem::exists(file));
        EXPECT_FALSE(store.HasUnsavedChanges());

        // Changed while paused and then resumed: 13 stays in memory, and the file keeps the 12
        // written by the pause.
        game::EncryptPlayerPrefs::Set<int>("Coins", 13);
        engine_->SetPaused(false);
        EXPECT_TRUE(store.HasUnsavedChanges());

        // A second store on the same file shows what is on disk. Opening it does not redirect the
        // preferences, so Get still answers 13 until the inner scope selects it and gives 12.
        engine::PreferenceStore reread(file);
        EXPECT_EQ(game::EncryptPlayerPrefs::Get<int>("Coins", 0), 13);
        {
            game::EncryptPlayerPrefs::ScopedStore fromDisk(reread);
            EXPECT_EQ(game::EncryptPlayerPrefs::Get<int>("Coins", 0), 12);
        }
        // The engine, and App with it, goes while the store it has been using still exists.
        engine_.reset();
    }
    std::filesystem::remove_all(dir);
}

TEST_F(AppTest, CultureDiagnosticsGoToTheLog) {
    Load(R"({"nodes": [{"name": "App", "components": [{"type": "App"}]}]})");
    auto* app = Get<App>("App");
    // Capturing starts after loading, so start-up messages don't disturb the line count below.
    engine::Log::Capture capture;
    app->OutputAllCultureInfo();
    ASSERT_EQ(capture.Lines().size(), 1u);
    const std::string& text = capture.Lines()[0].second;
    // The single log entry holds a count on its first line and then one culture name per line.
    // Three names would make four line breaks, hence count + 1.
    const std::size_t count = std::stoul(text.substr(0, text.find('\n')));
    EXPECT_GT(count, 100u);
    EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), count + 1);
    EXPECT_NE(text.find("\nja-JP\n"), std::string::npos);
    EXPECT_EQ(text.back(), '\n');

    engine::Culture::SetCurrent("ja-JP");
    app->OutputCurrentCultureInfo();
    EXPECT_TRUE(capture.Contains("ja-JP"));

    // The getter follows the current culture, both when it was set from outside and when App's own
    // setter changes it.
    EXPECT_EQ(app->DebugCultureInfo(), "ja-JP");
    app->SetCultureInfo_en_US();
    EXPECT_EQ(app->DebugCultureInfo(), "en-US");
}

}  // namespace

TEST_F(AppTest, FirstFrameStartsTheRankingClientAtItsAddress) {
    engine::PreferenceStore store;
    game::EncryptPlayerPrefs::ScopedStore scoped(store);
    Load(R"({"nodes": [{"name": "App", "components": [
      {"type": "App", "AppNumber": 12, "RankingURL": "https://rank.example.test/q"}]}]})");
    Frame();
    EXPECT_EQ(game::RankingVelmora::App(), 12);
    // The client adds the missing slash to the address from the scene; the override below already
    // ends in one and is kept as it is.
    EXPECT_EQ(game::RankingVelmora::BaseURL(), "https://rank.example.test/q/");
    ASSERT_NE(game::RankingVelmora::Uid(), nullptr);
    EXPECT_TRUE(game::RankingUid::Validate(game::RankingVelmora::Uid()->Value()));
    EXPECT_TRUE(game::RankingVelmora::Name().starts_with("Name"));

    // The executable's --ranking-url wins over the scene.
    game::App::SetRankingURLOverride("http://127.0.0.1:9/");
    Load(R"({"nodes": [{"name": "App2", "components": [{"type": "App", "AppNumber": 3}]}]})");
    Frame();
    // The override is static and would otherwise reach the Apps of later tests.
    game::App::SetRankingURLOverride(std::nullopt);
    EXPECT_EQ(game::RankingVelmora::BaseURL(), "http://127.0.0.1:9/");
    EXPECT_EQ(game::RankingVelmora::App(), 3);
    // Done here because the local store is destroyed before the fixture's TearDown makes the same
    // reset.
    game::RankingVelmora::ResetForTests();
}
