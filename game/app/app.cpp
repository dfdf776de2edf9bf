/*
 * Applies the scene's application settings to the engine and drives the start-up of the other
 * components. Awake sets the global defaults, and Start then runs each IInitializable found in the
 * scene before it starts the ranking client. Going to the background saves the encrypted
 * preferences. The remaining methods write culture lists to the log.
 */
#include "game/app/app.h"

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/culture.h"
#include "engine/scene/reflect.h"
#include "game/app/initializable.h"
#include "game/persistence/encrypt_player_prefs.h"
#include "game/records/ranking_velmora.h"
#include "game/util/audio_extension.h"
#include "game/util/csharp_extension.h"
#include "game/util/engine_extension.h"
#include "game/util/reflect_property.h"
#include "tween/library.h"

namespace game {

App::App() = default;
App::~App() = default;

void App::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("AppNumber", AppNumber_);
    r.Field("AppleAppID", AppleAppID_);
    r.Field("Amazon", Amazon_);
    r.Field("FrameRate", FrameRate_);
    r.Field("TweenAutoPlay", TweenAutoPlay_);
    r.Field("InitInitializable", InitInitializable_);
    r.Field("InitWorldRanking", InitWorldRanking_);
    r.Field("RankingURL", RankingURL_);
    r.Field("DefaultAudioSource", DefaultAudioSource_);
    r.Field("OverrideCurrentCultureInfo", OverrideCurrentCultureInfo_);
    r.Field("DebugCultureInfo", DebugCultureInfo_);
    ReflectProperty(r, "DebugTimeScale", DebugTimeScale_);
    r.Field("ReleaseBuildLog", ReleaseBuildLog_);
    r.Field("MakerSiteUrl", MakerSiteUrl_);
    r.Field("TwitterUrl", TwitterUrl_);
}

void App::Awake() {
    engine::Application::SetTargetFrameRate(FrameRate_);
    // Only a positive rate reaches the engine object; the default of -1 goes to the application
    // setting alone.
    if (FrameRate_ > 0)
        if (engine::Engine* e = engine::Engine::Current()) e->SetTargetFrameRate(FrameRate_);

    engine::Log::SetEnabled(engine::Application::IsDebugBuild() || ReleaseBuildLog_);

    if (OverrideCurrentCultureInfo_)
        engine::Culture::SetCurrent(EngineExtension::GetCurrentCultureInfo());

    tween::Init();
    tween::SetDefaultAutoPlay(TweenAutoPlay_);

    if (DefaultAudioSource_) AudioExtension::SetDefaultSource(DefaultAudioSource_.Get());
}

void App::Start() {
    // An exception from an Initialize also leaves Start, so the ranking client is not started in
    // that case.
    if (InitInitializable_) InitializeAll();
    if (InitWorldRanking_) StartWorldRanking();
}

void App::InitializeAll() {
    // Collected first: components created by an Initialize are not part of this round. An
    // exception ends the loop and reaches the frame loop; the rest stay uninitialised.
    std::vector<engine::Ref<engine::Component>> targets;
    for (engine::Component* c : EngineExtension::GetComponentsInScene<engine::Component>())
        if (dynamic_cast<IInitializable*>(c)) targets.emplace_back(c);
    // The references are resolved again here, since an earlier Initialize may have destroyed a
    // later target. A dynamic_cast of null gives null, so such an entry is skipped.
    for (const auto& target : targets)
        if (auto* initializable = dynamic_cast<IInitializable*>(EngineExtension::NullCast(target)))
            initializable->Initialize();
}

namespace {
// A function-local static is created on first use, so the override can be set before an App
// exists.
std::optional<std::string>& RankingURLOverride() {
    static std::optional<std::string> url;
    return url;
}
}  // namespace

void App::SetRankingURLOverride(std::optional<std::string> url) { RankingURLOverride() = std::move(url); }

void App::StartWorldRanking() {
    // An override that is present wins even when it is an empty string; only nullopt falls back to
    // the scene's address. The address is set before Initialize so that the client starts with it.
    RankingVelmora::SetBaseURL(RankingURLOverride().value_or(RankingURL_));
    RankingVelmora::Initialize(AppNumber_);
}

void App::OnApplicationPause(bool paused) {
    // Values written since the last flush would be lost if the system ends the process now.
    if (paused) EncryptPlayerPrefs::Save();
}

void App::OutputCurrentCultureInfo() const {
    const engine::Culture culture = engine::Culture::Current();
    engine::Log::Info("CurrentCulture: " + culture.Name() + " (" + culture.EnglishName() + ")");
}

void App::OutputAllCultureInfo() const {
    std::vector<std::string> names;
    // Nameless cultures are left out before counting, so the number on the first line matches the
    // names below it: with en-US and ja-JP the text is 2, en-US, ja-JP, one a line.
    for (const engine::Culture& culture : engine::Culture::All())
        if (!CSharpExtension::IsNullOrWhiteSpace(culture.Name())) names.push_back(culture.Name());
    std::sort(names.begin(), names.end());
    std::string text = std::to_string(names.size()) + "\n";
    for (const std::string& name : names) text += name + "\n";
    engine::Log::Info(text);
}

}  // namespace game
