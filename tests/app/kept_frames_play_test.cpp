// A whole autoplayed stage drawn by a renderer that draws again only what changed, against a
// renderer that draws every frame in full: every frame must be the same picture.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/autoplay.h"
#include "engine/audio/audio_source_component.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/platform/application.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/ui_renderer.h"
#include "tests/support/game_globals.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(KeptFramesPlay, AnAutoplayedStageLooksTheSameAsDrawnInFull) {
    engine::testing::TempDir data("quorrel-kept-frames");
    engine::testing::ResetGameGlobals(data.Path());
    engine::Application::SetRecordUrls(true);
    engine::AudioSystem audio(std::make_unique<engine::NullAudioBackend>());
    engine::AudioSource::SetSystem(&audio);
    {
        engine::Engine engine;
        engine.SetFixedDeltaTime(1.0 / 60.0);
        engine::OffscreenRenderer kept(540, 960), full(540, 960);
        full.SetKeepFrames(false);
        engine::InputSystem input(engine, true);
        engine::UiRenderer keptUi(engine, kept);
        engine::UiRenderer fullUi(full);
        int frames = 0, partial = 0, differing = 0;
        engine.AddPhaseHook(engine::FramePhase::Render, [&] {
            fullUi.RenderFrame(engine.GetScene());
            ++frames;
            if (!kept.LastRedraw().full) ++partial;
            if (kept.Frame() != full.Frame()) {
                if (differing++ == 0) ADD_FAILURE() << "frame " << frames << " differs";
            }
        });
        engine::SceneLoader loader;
        loader.Load(engine.GetScene(), "scene/main.json");
        quorrel::AutoPlayer player(engine, input, "HokkaidoTohoku", [](const std::string&) {});
        while (!engine.QuitRequested()) engine.Step();
        EXPECT_TRUE(player.Done());
        EXPECT_EQ(differing, 0) << "of " << frames << " frames";
        // Most frames of a play change only part of the screen.
        EXPECT_GT(partial, frames / 3);
        engine.SetScene(std::make_unique<engine::Scene>("Empty"));
    }
    engine::AudioSource::SetSystem(nullptr);
}

}  // namespace
