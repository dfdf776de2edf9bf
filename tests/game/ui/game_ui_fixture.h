#pragma once
// A running engine with an input system, an injector and one screen canvas of 1080 x 1920
// pixels (canvas units are pixels, world space is screen space) whose graphic raycaster feeds
// the UI event system, so tests drive widgets with injected touches through whole frames.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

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
#include "rx/main_thread_scheduler.h"
#include "tween/library.h"

namespace game_test {

using namespace engine;

// Process-wide state back to time zero before the engine of a test is built.
struct FreshStatics {
    FreshStatics() {
        Time::ResetForTests();
        Input::ResetForTests();
        rx::MainThreadScheduler::Instance().Reset();
        tween::Reset();
        Screen::ResetForTests();
        Screen::SetSize(1080, 1920);
    }
    ~FreshStatics() {
        rx::MainThreadScheduler::Instance().Reset();
        tween::Reset();
        Screen::ResetForTests();
    }
};

class GameUiTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60;

    GameUiTest() {
        canvasNode = engine.GetScene().CreateRoot("Canvas");
        canvasNode->AddComponent<Canvas>()->UpdateRootRect();
        canvasNode->AddComponent<GraphicRaycaster>();
    }

    // A rectangle under `parent` (the canvas when null) centred on screen point `centre`,
    // with an image so the raycaster hits it.
    Node* AddRect(const std::string& name, Vector2 centre, Vector2 size, Node* parent = nullptr) {
        Node* node = (parent ? parent : canvasNode)->CreateChild(name);
        RectTransform* rt = node->GetRectTransform();
        rt->SetSizeDelta(size);
        rt->SetPosition({centre.x, centre.y, 0});
        node->AddComponent<UiImage>();
        return node;
    }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) engine.Step(kFrame);
    }
    // Frames covering `seconds` (rounded to the nearest frame).
    void Wait(double seconds) { Frame(static_cast<int>(std::lround(seconds / kFrame))); }

    FreshStatics statics;
    Engine engine;
    InputSystem input{engine};
    InputInjector in{&input};
    Node* canvasNode = nullptr;
};

}  // namespace game_test
