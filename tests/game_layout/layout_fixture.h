/*
 * Gives each layout test a clean engine with one root canvas. The engine state outside the fixture
 * is static, so SetUp resets it before building the input pair and the canvas, and TearDown clears
 * it after the test. Tests hang rects under canvasNode, advance frames with Step or Steps, and
 * compare results through the ExpectNear overloads, which work component by component.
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
#include "tween/library.h"

namespace layouttest {

using namespace engine;

class LayoutFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::ResetForTests();
        Input::ResetForTests();
        Screen::ResetForTests();
        // Set before the canvas exists, so UpdateRootRect below already runs with this size in
        // place.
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
        // The injector was built from input's raw pointer, so it goes before the system it refers
        // to.
        inject.reset();
        input.reset();
        LayoutRebuilder::ResetForTests();
        Screen::ResetForTests();
        Input::ResetForTests();
    }

    void Step(double dt = 1.0 / 60.0) { engine.Step(dt); }
    // Uses the default step, so Steps(30) passes 30 x 1/60 = 0.5 seconds to the engine.
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) Step();
    }

    // A child of `parent` centred on its anchor point, `size` canvas units.
    static Node* AddRect(Node* parent, const std::string& name, Vector2 position, Vector2 size) {
        Node* node = parent->CreateChild(name);
        RectTransform* rt = node->GetRectTransform();
        rt->SetAnchoredPosition(position);
        rt->SetSizeDelta(size);
        return node;
    }
    // A child filling `parent`.
    static Node* AddStretched(Node* parent, const std::string& name) {
        Node* node = parent->CreateChild(name);
        RectTransform* rt = node->GetRectTransform();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({1, 1});
        // With the anchors on the parent's opposite corners, the size delta is a difference from
        // the parent's size, so zero means an exact fit.
        rt->SetSizeDelta({0, 0});
        return node;
    }

    Engine engine;
    // A reference into engine, which must stay declared above it because members are initialised
    // in declaration order.
    Scene& scene = engine.GetScene();
    std::unique_ptr<InputSystem> input;
    std::unique_ptr<InputInjector> inject;
    Node* canvasNode = nullptr;
    Canvas* canvas = nullptr;
};

// At canvas scale 1 the default tolerance is a hundredth of a pixel.
inline void ExpectNear(Vector2 actual, Vector2 expected, float tol = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
}
inline void ExpectNear(Vector3 actual, Vector3 expected, float tol = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}
inline void ExpectNear(Color actual, Color expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.r, expected.r, tol);
    EXPECT_NEAR(actual.g, expected.g, tol);
    EXPECT_NEAR(actual.b, expected.b, tol);
    EXPECT_NEAR(actual.a, expected.a, tol);
}

}  // namespace layouttest
