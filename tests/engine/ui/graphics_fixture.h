/*
 * Builds a fresh engine and root canvas for each test and resets the static Screen on both sides,
 * so that one test's size does not reach the next.
 */
#pragma once
// A scene with one screen canvas (scaled from 1080 x 1920) and helpers to add rectangles.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "tests/support/rect_builders.h"

namespace engine::testing {

class UiTest : public ::testing::Test, public RectBuilders {
  protected:
    void SetUp() override {
        Screen::ResetForTests();
        // Equal to the reference resolution, so the canvas starts at scale 1 and one unit is one
        // pixel.
        Screen::SetSize(1080, 1920);
        canvasNode = engine.GetScene().CreateRoot("Canvas");
        canvas = canvasNode->AddComponent<Canvas>();
        scaler = canvasNode->AddComponent<CanvasScaler>();
    }
    void TearDown() override { Screen::ResetForTests(); }

    Engine engine;
    Node* canvasNode = nullptr;
    Canvas* canvas = nullptr;
    CanvasScaler* scaler = nullptr;
};

}  // namespace engine::testing
