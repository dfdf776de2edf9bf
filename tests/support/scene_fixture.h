#pragma once
// A running engine with an input system and an injector on a screen of 1080 x 1920 pixels,
// loading scene files from the test's data/ folder or building scenes in code (canvas units
// are screen pixels, world space is screen space).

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
#include "engine/scene/scene_loader.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "game/localize/localize_script.h"
#include "rx/main_thread_scheduler.h"
#include "tween/library.h"

namespace engine::testing {


struct FreshSceneStatics {
    FreshSceneStatics() {
        Time::ResetForTests();
        Input::ResetForTests();
        rx::MainThreadScheduler::Instance().Reset();
        tween::Reset();
        Screen::ResetForTests();
        Screen::SetSize(1080, 1920);
        game::LocalizeScript::ResetForTests();
    }
    ~FreshSceneStatics() {
        rx::MainThreadScheduler::Instance().Reset();
        tween::Reset();
        Screen::ResetForTests();
        game::LocalizeScript::ResetForTests();
    }
};

class SceneTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60;

    // A root canvas of the screen's size with a raycaster, for scenes built in code.
    Node* AddCanvas() {
        Node* node = engine.GetScene().CreateRoot("Canvas");
        node->AddComponent<Canvas>()->UpdateRootRect();
        node->AddComponent<GraphicRaycaster>();
        return node;
    }
    // Loads data/<file> and runs one frame so that layout and Start have happened.
    Node* Load(const std::string& file) {
        SceneLoader loader;
        auto roots = loader.Load(engine.GetScene(), std::string(QUORREL_TEST_DATA) + "/" + file);
        Frame();
        return roots.empty() ? nullptr : roots.front();
    }
    Node* Find(const std::string& path) {
        for (Node* root : engine.GetScene().Roots())
            if (path == root->Name()) return root;
            else if (path.rfind(root->Name() + "/", 0) == 0)
                if (Node* n = root->Find(path.substr(root->Name().size() + 1))) return n;
        ADD_FAILURE() << "no node " << path;
        return nullptr;
    }
    template <class T>
    T* Get(const std::string& path) {
        Node* n = Find(path);
        T* t = n ? n->GetComponent<T>() : nullptr;
        if (n && !t) ADD_FAILURE() << "no component on " << path;
        return t;
    }
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) engine.Step(kFrame);
    }
    void Wait(double seconds) { Frame(static_cast<int>(std::lround(seconds / kFrame))); }

    FreshSceneStatics statics;
    Engine engine;
    InputSystem input{engine};
    InputInjector in{&input};
};

}  // namespace engine::testing
