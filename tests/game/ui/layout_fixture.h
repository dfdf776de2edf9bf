/*
 * Builds and clears the world that UI layout tests share: SetUp resets process-wide state, then
 * creates the input system, the injector and the canvas, and TearDown takes the input objects
 * apart and resets again. Derived fixtures must call this SetUp before they use canvasNode, and
 * tests advance time with Step or Steps.
 */
#pragma once
// A 1080 x 1920 screen with a canvas at scale 1 (canvas units are pixels, world space is
// screen space), an input system with an injector, and a fresh tweening library.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/frame_libraries.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_injector.h"
#include "engine/input/input_system.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_rebuilder.h"
#include "tests/support/expect_near.h"
#include "tests/support/rect_builders.h"
#include "tween/library.h"

namespace layouttest {

using namespace engine;
using engine::testing::ExpectNear;

class LayoutFixture : public ::testing::Test, public engine::testing::RectBuilders {
  protected:
    void SetUp() override {
        Time::ResetForTests();
        Input::ResetForTests();
        Screen::ResetForTests();
        Screen::SetSize(1080, 1920);
        LayoutRebuilder::ResetForTests();
        tween::Reset();
        FrameLibraries::Install();  // Reset dropped the engine's liveness check
        input = std::make_unique<InputSystem>(engine);
        inject = std::make_unique<InputInjector>(input.get());
        canvasNode = scene.CreateRoot("Canvas");
        canvas = canvasNode->AddComponent<Canvas>();
        canvas->UpdateRootRect();
    }
    void TearDown() override {
        tween::Reset();
        // The injector was given a raw pointer to the input system, so it goes first; the static
        // Input state is reset once both are gone.
        inject.reset();
        input.reset();
        LayoutRebuilder::ResetForTests();
        Screen::ResetForTests();
        Input::ResetForTests();
    }

    void Step(double dt = 1.0 / 60.0) { engine.Step(dt); }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) Step();
    }

    Engine engine;
    // Bound to the engine above, so it must stay declared after it: members are initialised in
    // declaration order.
    Scene& scene = engine.GetScene();
    std::unique_ptr<InputSystem> input;
    std::unique_ptr<InputInjector> inject;
    Node* canvasNode = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace layouttest
