#pragma once
// A screen-sized root rectangle in a running engine: world space is screen pixels, so pointer
// positions in tests are plain world points.

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_injector.h"
#include "engine/input/input_system.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_rebuilder.h"

#include <memory>

namespace uitest {

using namespace engine;

class UiFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::ResetForTests();
        LayoutRebuilder::ResetForTests();
        root = scene.CreateRoot("Screen");
        RectTransform* rt = root->GetRectTransform();
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({1000, 1000});
        rt->SetAnchoredPosition({0, 0});
    }
    void TearDown() override { LayoutRebuilder::ResetForTests(); }

    // A child rectangle with its bottom-left corner at `pos` inside `parent` (bottom-left
    // anchored), or at the given anchors/pivot when asked.
    static Node* MakeRect(Node* parent, const char* name, Rect r, Vector2 pivot = {0, 0}) {
        Node* n = parent->CreateChild(name);
        RectTransform* rt = n->GetRectTransform();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot(pivot);
        rt->SetSizeDelta({r.width, r.height});
        rt->SetAnchoredPosition({r.x + pivot.x * r.width, r.y + pivot.y * r.height});
        return n;
    }

    // The rectangle of `child` in its parent's space, measured from the parent's top-left
    // corner, y down (how layouts think).
    static Rect FromTopLeft(Node* child) {
        RectTransform* rt = child->GetRectTransform();
        Rect parent = rt->ParentRect();
        Rect own = rt->GetRect();
        Vector3 p = rt->LocalPosition();
        float left = p.x + own.x - parent.x;
        float top = parent.YMax() - (p.y + own.YMax());
        return {left, top, own.width, own.height};
    }

    void Step(double dt = 1.0 / 60.0) { engine.Step(dt); }

    Engine engine;
    Scene& scene = engine.GetScene();
    Node* root = nullptr;
};

// The same screen as a canvas (1:1 with a 1000 x 1000 screen) with a raycaster, an input
// system and an injector: events go through the real event system.
class InputUiFixture : public UiFixture {
  protected:
    void SetUp() override {
        Input::ResetForTests();
        Screen::ResetForTests();
        Screen::SetSize(1000, 1000);
        UiFixture::SetUp();
        root->AddComponent<Canvas>();
        root->AddComponent<GraphicRaycaster>();
        input = std::make_unique<InputSystem>(engine);
        inject = std::make_unique<InputInjector>(input.get());
    }
    void TearDown() override {
        inject.reset();
        input.reset();
        Screen::ResetForTests();
        Input::ResetForTests();
        UiFixture::TearDown();
    }
    // A hit-testable image rectangle.
    static Node* MakeImage(Node* parent, const char* name, Rect r) {
        Node* n = MakeRect(parent, name, r);
        n->AddComponent<UiImage>();
        return n;
    }
    // Frames until the injected events have all been applied, and one more.
    void Flush(int frames = 1) {
        for (int i = 0; i < 20 && input->QueuedEventCount() > 0; ++i) Step();
        for (int i = 0; i < frames; ++i) Step();
    }
    EventSystem& Events() { return input->GetEventSystem(); }

    std::unique_ptr<InputSystem> input;
    std::unique_ptr<InputInjector> inject;
};

inline void ExpectRectNear(Rect actual, Rect expected, float tol = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.width, expected.width, tol);
    EXPECT_NEAR(actual.height, expected.height, tol);
}

}  // namespace uitest
