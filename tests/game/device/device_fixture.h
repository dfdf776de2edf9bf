/*
 * Shared base for the device tests: it clears the engine's and the game's static state, then
 * builds an input system and an injector on a live engine. Tests inject keys or post tasks and
 * call Step to let one frame process them.
 */
#pragma once
// A running engine with an input system, acting as an Android phone unless a test says
// otherwise; the bridge starts fresh.

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_injector.h"
#include "engine/input/input_system.h"
#include "engine/platform/android_bridge.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "game/binding/setter_base.h"
#include "game/device/hardware.h"
#include "game/device/vibrate.h"

namespace devicetest {

class DeviceFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // This state is static and outlives a test, so leftovers from an earlier one would change
        // the results.
        engine::Time::ResetForTests();
        engine::Input::ResetForTests();
        engine::Application::ResetForTests();
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
        engine::Screen::ResetForTests();
        engine::AndroidBridge::ResetForTests();
        game::Vibrate::ResetForTests();
        game::Hardware::ResetForTests();
        input = std::make_unique<engine::InputSystem>(engine);
        inject = std::make_unique<engine::InputInjector>(input.get());
    }
    void TearDown() override {
        // The injector holds a raw pointer to the input system, so it goes first.
        inject.reset();
        input.reset();
        engine::AndroidBridge::ResetForTests();
        engine::Application::ResetForTests();
        engine::Screen::ResetForTests();
        engine::Input::ResetForTests();
    }
    void Step() { engine.Step(1.0 / 60.0); }

    // Order matters: scene is bound from engine, and input, declared later, is destroyed before
    // the engine it refers to.
    engine::Engine engine;
    engine::Scene& scene = engine.GetScene();
    std::unique_ptr<engine::InputSystem> input;
    std::unique_ptr<engine::InputInjector> inject;
};

// A setter that remembers how it was applied.
class RecordingSetter : public game::SetterBase {
  public:
    std::vector<std::pair<int, int>> applied;  // index, option

  protected:
    // The index arrives here after any forcing to zero, so the record shows what was really
    // applied.
    void Set_(int index, int option, bool) override { applied.emplace_back(index, option); }
};

}  // namespace devicetest
