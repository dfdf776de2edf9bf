#pragma once
// The application root. When created it configures the engine (frame rate, logging, culture,
// tweening defaults, the shared sound player); on its first frame it initialises every
// IInitializable component once and starts the online ranking client; when the application
// goes to the background it flushes the preference store.
//
// It runs before every other component (ExecutionOrder::App): its creation steps precede
// everyone's Awake in the scene's wake-up batch, and its first frame precedes Scene's, so the
// presenters subscribe to the screen state before the first screen is set.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/audio_source_component.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "game/util/execution_order.h"
#include "game/util/tween_names.h"
#include "rx/reactive_property.h"
#include "tween/types.h"

namespace game {

class App : public engine::Component {
    ENGINE_COMPONENT(App)

  public:
    App();
    ~App() override;

    int ExecutionOrder() const override { return game::ExecutionOrder::App; }
    void Reflect(engine::Reflector& r) override;

    // The maker's number for this application (ranking client, more-apps and licence links).
    std::int32_t AppNumber() const { return AppNumber_; }
    // The App Store id (review link on iOS).
    std::int32_t AppleAppID() const { return AppleAppID_; }
    // Distributed through Amazon's store (another review link).
    bool Amazon() const { return Amazon_; }
    // -1 leaves the platform's default.
    std::int32_t FrameRate() const { return FrameRate_; }
    tween::AutoPlay TweenAutoPlay() const { return TweenAutoPlay_; }
    bool InitInitializable() const { return InitInitializable_; }
    bool InitWorldRanking() const { return InitWorldRanking_; }
    // Base address of the online ranking service, ending with "/".
    const std::string& RankingURL() const { return RankingURL_; }
    // Set by the executable's --ranking-url; wins over the scene's RankingURL.
    static void SetRankingURLOverride(std::optional<std::string> url);
    // Becomes AudioExtension's default source when set.
    engine::AudioSource* DefaultAudioSource() const { return DefaultAudioSource_.Get(); }
    bool OverrideCurrentCultureInfo() const { return OverrideCurrentCultureInfo_; }
    // Editor-only settings; no effect in the game.
    const std::string& DebugCultureInfo() const { return DebugCultureInfo_; }
    rx::ReactiveProperty<float>& DebugTimeScale() { return DebugTimeScale_; }
    bool ReleaseBuildLog() const { return ReleaseBuildLog_; }

    // Editor menu commands.
    void SetCultureInfo_ja_JP() { DebugCultureInfo_ = "ja-JP"; }
    void SetCultureInfo_en_US() { DebugCultureInfo_ = "en-US"; }
    // Outbound links (app_links.cpp): the store's review page, the maker's other games, its
    // social-media page and this game's licence page.
    void OpenMoreApps() const;
    void OpenTwitter() const;
    void OpenAppStore() const;
    void OpenLicense() const;
    // The link each would open, or empty when there is none on this platform.
    std::string MoreAppsUrl() const;
    std::string AppStoreUrl() const;
    std::string LicenseUrl() const;
    // The region's article from its page list ("ja,123,en,456"); when the list has no id for
    // the language, `article` (a title in the language's edition, "Title" or "lang:Title") is
    // opened instead, if given.
    static void OpenWikipedia(std::string_view page_id_csv, std::string_view article = {});
    static std::string WikipediaUrl(std::string_view page_id_csv, std::string_view article = {});
    static std::int32_t GetWikipediaPageID(std::string_view page_id_csv);
    static std::int32_t GetWikipediaPageID(std::string_view page_id_csv, std::string_view lang);
    // Edition addresses; "{0}" is the language code. Configuration, shared by every App.
    static void SetWikipediaBaseUrls(std::string mobile, std::string desktop);
    // The maker's site and social-media page; empty when not configured.
    const std::string& MakerSiteUrl() const { return MakerSiteUrl_; }
    void SetMakerSiteUrl(std::string url) { MakerSiteUrl_ = std::move(url); }
    void SetAppNumber(std::int32_t number) { AppNumber_ = number; }
    void SetAmazon(bool amazon) { Amazon_ = amazon; }
    void SetAppleAppID(std::int32_t id) { AppleAppID_ = id; }

    // Diagnostics written to the information log.
    void OutputCurrentCultureInfo() const;
    // The number of named cultures, then their names sorted, one a line.
    void OutputAllCultureInfo() const;

  protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

    // First frame, after the Initialize loop: points the online ranking client at its base
    // address and starts it with AppNumber (which loads or creates the name and identifier).
    void StartWorldRanking();

  private:
    void InitializeAll();

    std::int32_t AppNumber_ = 0;
    std::int32_t AppleAppID_ = 0;
    bool Amazon_ = false;
    std::int32_t FrameRate_ = -1;
    tween::AutoPlay TweenAutoPlay_ = tween::AutoPlay::AutoPlayTweeners;
    bool InitInitializable_ = true;
    bool InitWorldRanking_ = true;
    std::string RankingURL_ = "http://127.0.0.1:8765/";
    engine::Ref<engine::AudioSource> DefaultAudioSource_;
    bool OverrideCurrentCultureInfo_ = false;
    std::string DebugCultureInfo_ = "ja-JP";
    rx::ReactiveProperty<float> DebugTimeScale_{1.0f};
    bool ReleaseBuildLog_ = false;
    std::string MakerSiteUrl_;
    std::string TwitterUrl_;
};

}  // namespace game
