#include "app/game_app.h"

#include "app/autoplay.h"

#include <SDL.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>

#include "app/input_script.h"
#include "app/software_window_renderer.h"
#include "game/app/app.h"
#include "engine/audio/audio_source_component.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/input/input_system.h"
#include "engine/platform/ads_sdk.h"
#include "engine/platform/application.h"
#include "engine/platform/http_client.h"
#include "engine/platform/screen.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/render/sdl_window_renderer.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/ui_renderer.h"

#ifndef QUORREL_ASSET_DIR
#define QUORREL_ASSET_DIR ""
#endif

namespace quorrel {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Seconds since the kernel started this process (10 ms steps), or nullopt when unknown.
std::optional<double> SecondsSinceProcessStart() {
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = stat.rfind(')');  // the command name may hold spaces
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    // Field 22 (start time) is the 20th after the name.
    for (int i = 0; i < 20 && fields >> field; ++i) {
    }
    timespec now{};
    if (field.empty() || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return std::nullopt;
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 -
           std::stod(field) / ticks;
}

bool HasScene(const fs::path& dir) {
    std::error_code ec;
    return !dir.empty() && fs::is_regular_file(dir / "scene" / "main.json", ec);
}

fs::path ChooseAssetDirectory(const Options& o) {
    if (o.assetDir) return *o.assetDir;
    const fs::path built = QUORREL_ASSET_DIR;
    if (HasScene(built)) return built;
    std::error_code ec;
    const fs::path beside = fs::read_symlink("/proc/self/exe", ec).parent_path() / "assets";
    if (!ec && HasScene(beside)) return beside;
    return built.empty() ? fs::path("assets") : built;
}

void SetUpPlatform(const Options& o, bool headless) {
    using engine::Application;
    Application::SetAssetDirectory(ChooseAssetDirectory(o));
    if (o.dataDir) {
        Application::SetDataDirectory(*o.dataDir);
        Application::SetCacheDirectory(o.cacheDir ? *o.cacheDir : *o.dataDir / "cache");
    } else if (o.cacheDir) {
        Application::SetCacheDirectory(*o.cacheDir);
    }
    if (o.lang) Application::SetDeviceLocale(*o.lang);
    game::App::SetRankingURLOverride(o.rankingUrl);
    // Scripted and headless runs must not open a browser.
    Application::SetRecordUrls(headless);
    // The game plays where the ad network needs consent: its form shows on the first start.
    engine::ads::AdsSdk::Settings().consentRequired = true;
    engine::ads::AdsSdk::Settings().rememberConsent = true;
    // A phone's narrow side measures about 360 density-independent units, whatever its pixels.
    engine::ads::AdsSdk::Settings().density = static_cast<float>(std::min(o.width, o.height)) / 360.0f;
}

// The window, when one can be opened; otherwise the reason there is none.
struct Window {
    SDL_Window* window = nullptr;
    std::string failure;

    ~Window() { Close(); }
    void Close() {
        if (window) SDL_DestroyWindow(window);
        if (videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        window = nullptr;
        videoUp = false;
    }
    bool Open(const Options& o) {
        // Probing X11 and Wayland with neither set only prints noise.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
            !std::getenv("SDL_VIDEODRIVER")) {
            failure = "neither DISPLAY nor WAYLAND_DISPLAY is set";
            return false;
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            failure = SDL_GetError();
            return false;
        }
        videoUp = true;
        // SDL falls back to drivers that show nothing; that is no display either.
        const char* current = SDL_GetCurrentVideoDriver();
        const std::string_view driver = current ? current : "";
        if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
            failure = "SDL found only its '" + std::string(driver) + "' video driver";
            return false;
        }
        window =
            SDL_CreateWindow("Quorrel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                             o.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window) failure = SDL_GetError();
        return window != nullptr;
    }
    bool videoUp = false;
};

// The GPU renderer where the machine has a GPU render node; the offscreen rasteriser presented
// into the window otherwise (starting a software GL costs more than it draws).
// QUORREL_RENDERER=gpu or =software decides instead.
bool UseGpu() {
    if (const char* choice = std::getenv("QUORREL_RENDERER")) {
        if (std::string_view(choice) == "gpu") return true;
        if (std::string_view(choice) == "software") return false;
    }
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

// Screenshots of a GPU window are drawn again offscreen: a window's picture cannot be read back
// once it is presented.
class WindowScreenshots {
  public:
    engine::Image Take(engine::Scene& scene) {
        const int w = engine::Screen::Width(), h = engine::Screen::Height();
        if (!renderer_ || renderer_->ScreenSize() != engine::Vector2Int{w, h}) {
            ui_.reset();
            renderer_ = std::make_unique<engine::OffscreenRenderer>(w, h);
            ui_ = std::make_unique<engine::UiRenderer>(*renderer_);
        }
        ui_->RenderFrame(scene);
        return renderer_->Frame();
    }

  private:
    std::unique_ptr<engine::OffscreenRenderer> renderer_;
    std::unique_ptr<engine::UiRenderer> ui_;
};

// Quits after a number of frames, counted at the end of each frame.
struct FrameLimit {
    engine::Engine& engine;
    long limit;
    long frames = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    void Start() {
        engine.CallAtEndOfFrame([this, weak = std::weak_ptr<bool>(alive)] {
            if (weak.expired()) return;
            if (++frames >= limit)
                engine.Quit();
            else
                Start();
        });
    }
};

}  // namespace

int RunGame(const Options& o) {
    const Clock::time_point mainStart = Clock::now();

    std::optional<InputScript> script;
    if (o.script) {
        try {
            script = InputScript::Load(*o.script);
        } catch (const ScriptError& e) {
            std::cerr << "quorrel: " << e.what() << "\n";
            return 2;
        }
    }

    bool headless = o.headless;
    Window window;
    if (!headless && !window.Open(o)) {
        std::cerr << "quorrel: no display could be opened (" << window.failure
                  << "); running headless\n";
        headless = true;
    }
    SetUpPlatform(o, headless);

    int status = 0;
    {
        engine::Engine engine;
        engine.SetFixedDeltaTime(
            o.fixedDt || (headless && (script || o.autoplay)) ? std::optional<double>(1.0 / 60.0)
                                                              : std::nullopt);
        engine::InputSystem input(engine, true);

        std::unique_ptr<engine::Renderer> renderer;
        engine::OffscreenRenderer* offscreen = nullptr;
        if (!headless) {
            try {
                if (UseGpu()) {
                    renderer = std::make_unique<engine::SdlWindowRenderer>(window.window);
                } else {
                    auto soft = std::make_unique<SoftwareWindowRenderer>(window.window);
                    offscreen = soft.get();
                    renderer = std::move(soft);
                }
            } catch (const engine::RenderError& e) {
                std::cerr << "quorrel: cannot draw into the window (" << e.what()
                          << "); running headless\n";
                headless = true;
                engine::Application::SetRecordUrls(true);
            }
        }
        if (headless) {
            auto off = std::make_unique<engine::OffscreenRenderer>(o.width, o.height);
            offscreen = off.get();
            renderer = std::move(off);
        }
        const engine::Vector2Int size = renderer->ScreenSize();
        engine::Screen::SetSize(size.x, size.y);
        if (!headless)
            engine::Screen::UpdateDpiFromDisplay(SDL_GetWindowDisplayIndex(window.window));
        engine::UiRenderer ui(engine, *renderer);
        // The insets stay the same when the window changes size; the rectangle follows it.
        int safeAreaHook = -1;
        if (o.safeArea) {
            auto apply = [insets = *o.safeArea] {
                const float w = static_cast<float>(engine::Screen::Width());
                const float h = static_cast<float>(engine::Screen::Height());
                const float left = std::min<float>(insets.left, w), bottom = std::min<float>(insets.bottom, h);
                engine::Screen::SetSafeArea(engine::Rect(left, bottom, std::max(0.0f, w - left - insets.right),
                                                         std::max(0.0f, h - bottom - insets.top)));
            };
            apply();
            safeAreaHook = engine.AddPhaseHook(engine::FramePhase::Input, apply);
        }

        engine::AudioSystem audio(headless ? std::make_unique<engine::NullAudioBackend>()
                                           : engine::AudioSystem::CreateDefaultBackend());
        engine::AudioSource::SetSystem(&audio);

        // The first presented frame: the UI renderer's hook has run by now.
        int startupHook = 0;
        startupHook = engine.AddPhaseHook(engine::FramePhase::Render, [&] {
            const double sinceMain =
                std::chrono::duration<double>(Clock::now() - mainStart).count();
            if (o.printStartup) {
                std::printf("startup: first frame presented %.3f s after main", sinceMain);
                if (auto total = SecondsSinceProcessStart())
                    std::printf(", %.2f s after the process started", *total);
                std::printf(" (%s)\n", headless ? "headless" : "window");
                std::fflush(stdout);
            }
            engine.RemovePhaseHook(startupHook);
        });

        bool loaded = false;
        try {
            engine::SceneLoader loader;
            loader.Load(engine.GetScene(), o.scene);
            loaded = true;
        } catch (const std::exception& e) {
            std::cerr << "quorrel: cannot load the scene: " << e.what() << " (asset directory "
                      << engine::Application::AssetDirectory().string() << ")\n";
            status = 2;
        }

        WindowScreenshots windowShots;
        std::unique_ptr<ScriptPlayer> player;
        if (loaded && script) {
            auto shoot = [&](const std::string& name) -> fs::path {
                std::error_code ec;
                fs::create_directories(o.screenshotDir, ec);
                const fs::path path = fs::absolute(o.screenshotDir / name, ec);
                try {
                    if (offscreen)
                        offscreen->SavePng(path);
                    else
                        windowShots.Take(engine.GetScene()).SavePng(path);
                    std::printf("screenshot: %s\n", path.string().c_str());
                    std::fflush(stdout);
                } catch (const std::exception& e) {
                    std::cerr << "quorrel: " << e.what() << "\n";
                    status = 1;
                }
                return path;
            };
            // A headless script ends the run; a window stays open for a look afterwards.
            player =
                std::make_unique<ScriptPlayer>(engine, input, std::move(*script), shoot, headless);
            // After --autoplay the script waits for the result screen (below).
            if (!o.autoplay) player->Start();
        }

        if (loaded && o.listStages) {
            for (const std::string& name : AutoPlayer::StageNames(engine.GetScene()))
                std::printf("%s\n", name.c_str());
            loaded = false;  // nothing to run
        }
        std::unique_ptr<AutoPlayer> autoplayer;
        if (loaded && o.autoplay) {
            auto shoot = [&](const std::string& name) {
                if (!o.screenshotDirGiven || !offscreen) return;
                std::error_code ec;
                fs::create_directories(o.screenshotDir, ec);
                const fs::path path = fs::absolute(o.screenshotDir / name, ec);
                engine.CallAtEndOfFrame([offscreen, path] {
                    offscreen->SavePng(path);
                    std::printf("screenshot: %s\n", path.string().c_str());
                    std::fflush(stdout);
                });
            };
            AutoPlayer::OnDone done;
            if (player)
                done = [&engine, &player](int result) {
                    if (result != 0) return engine.Quit();
                    // Started between frames, so that the script's frame 1 is the next one.
                    engine.CallAtEndOfFrame([&player] {
                        if (player) player->Start();
                    });
                };
            autoplayer = std::make_unique<AutoPlayer>(engine, input, *o.autoplay, shoot, std::move(done));
            autoplayer->UseMouse(o.autoplayMouse);
        }

        // Without a display and with nothing to play, one frame shows that start-up works.
        const bool idleHeadless =
            loaded && headless && !o.headless && !o.script && !o.frames && !o.autoplay;
        if (idleHeadless) {
            std::cerr << "quorrel: nothing to do headless without --script or --frames; stopping "
                         "after the first frame\n";
            status = kNoDisplay;
        }
        FrameLimit limit{engine, idleHeadless ? 1 : o.frames.value_or(0)};
        if (o.frames || idleHeadless) limit.Start();

        auto wait = [&](double seconds) {
            if (engine::Application::QuitRequested()) {
                engine.Quit();
                return;
            }
            input.Wait(seconds);
        };
        if (!loaded) {
            // Nothing runs: the error is printed and the status set.
        } else if (!engine.FixedDeltaTime()) {
            // Frames only when something changed; sleeps otherwise.
            engine.Run(wait);
        } else if (headless) {
            const auto frame = std::chrono::duration<double>(*engine.FixedDeltaTime());
            while (!engine.QuitRequested()) {
                const Clock::time_point start = Clock::now();
                engine.Step();
                if (engine::Application::QuitRequested()) engine.Quit();
                // Headless frames run faster than real time; while an answer from the network
                // is awaited they keep to it, so a script's wait is as long as on a device.
                if (engine::HttpClient::Instance().InFlight() > 0) {
                    const auto left = frame - (Clock::now() - start);
                    if (left.count() > 0) std::this_thread::sleep_for(left);
                }
            }
        } else {
            // Fixed steps in a window still keep to the frame rate.
            const auto period = std::chrono::duration<double>(1.0 / engine.TargetFrameRate());
            while (!engine.QuitRequested()) {
                const Clock::time_point start = Clock::now();
                engine.Step();
                const double left =
                    std::chrono::duration<double>(period - (Clock::now() - start)).count();
                if (left > 0.0005 && !engine.QuitRequested()) wait(left);
            }
        }

        player.reset();
        if (autoplayer) {
            // A failed script screenshot after the play keeps its status.
            if (autoplayer->Status() != 0) status = autoplayer->Status();
            std::vector<double> ms = autoplayer->PlayFrameMs();
            if (!ms.empty()) {
                std::sort(ms.begin(), ms.end());
                std::printf("autoplay: %zu play frames, median %.2f ms, max %.2f ms\n", ms.size(),
                            ms[ms.size() / 2], ms.back());
            }
            if (!autoplayer->Done()) status = 1;
            autoplayer.reset();
        }
        if (safeAreaHook >= 0) engine.RemovePhaseHook(safeAreaHook);
        engine::Screen::SetSafeArea(std::nullopt);
        // Leaving is a pause first, as on a phone sent to the background: App flushes the
        // preferences, so settings and totals written since the last flush are not lost.
        engine.SetPaused(true);
        engine::AudioSource::SetSystem(nullptr);
        // The scene goes with the engine, before the audio system and renderer it used.
        engine.SetScene(std::make_unique<engine::Scene>("Empty"));
    }
    window.Close();
    SDL_Quit();  // also lets go of what SDL's helpers (D-Bus) hold
    return status;
}

}  // namespace quorrel
