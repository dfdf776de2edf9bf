// The widgets' scene-file names and field names: scene data is written against them.

#include "engine/scene/scene_loader.h"
#include "game/ui/button_base.h"
#include "game/ui/button_group_radio.h"
#include "game/ui/scroll_rect_original.h"
#include "tests/game/binding/recording_setter.h"
#include "tests/game/ui/game_ui_fixture.h"

namespace game_test {
namespace {

using game::ButtonBase;
using game::ButtonGroupRadio;
using game::ButtonType;
using game::ScrollRectOriginal;

// Loads one scene from a string and reads the widgets back through their getters, so renaming a
// key or changing how references resolve fails here before it breaks written scene data.
TEST_F(GameUiTest, WidgetsLoadFromSceneData) {
    // The JSON names this type, so it has to be registered before the loader creates the
    // components.
    engine::ComponentRegistry::Instance().Register<RecordingSetter>();
    // Lower-case "type" picks the component class, while "Type" is a field of ButtonBase: the two
    // keys differ only by case. A reference is a path from the component's own node, with a
    // component type after the colon where one is needed, so "../Look:SetterBase" goes up to Root
    // and down to Look.
    const char* json = R"({
      "nodes": [{
        "name": "Root",
        "children": [
          {"name": "Look", "components": [{"type": "RecordingSetter"}]},
          {"name": "Btn", "components": [{
            "type": "ButtonBase", "Type": "TouchLoop", "_Toggle": true, "_Touch": false,
            "_Disable": false, "_Block": true, "TapDelay": 0.3, "AutoResetDelay": 2,
            "AutoTapDelay": 0.5, "ResetOnEnable": false, "_PassiveToggle": true,
            "ChangeState": ["../Look:SetterBase"], "ChangeDisable": [null]
          }]},
          {"name": "Resets", "components": [{
            "type": "ButtonBase", "_Toggle": true, "ResetOnEnable": true
          }]},
          {"name": "Group", "components": [{"type": "ButtonGroupRadio",
                                            "Buttons": ["../Btn:ButtonBase", null]}]},
          {"name": "Map", "children": [{"name": "Content"}], "components": [{
            "type": "ScrollRectOriginal", "Viewport": ".", "Content": "./Content",
            "Interactable": false, "Horizontal": false, "Vertical": false, "ExpandSize": true,
            "VelocityMultiplier": 2, "DecelerationRate": 0.5, "Elasticity": 0.2,
            "ScaleMin": 0.5, "ScaleMax": 3, "ScaleRate": 0.05, "PinchZoomEnable": true,
            "PinchZoomRate": 0.02, "DoubleTapZoomEnable": true, "DoubleTapInterval": 0.4,
            "DoubleTapDistance": 20
          }]}
        ]
      }]
    })";
    SceneLoader loader;
    loader.LoadFromString(engine.GetScene(), json, "widgets.json");
    Scene& scene = engine.GetScene();

    auto* b = scene.Find("Root/Btn")->GetComponent<ButtonBase>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Type(), ButtonType::TouchLoop);
    // ResetOnEnable is false on this button, so the loaded _Toggle is still true; Resets below
    // loads the same _Toggle and loses it.
    EXPECT_TRUE(b->Toggle());
    EXPECT_FALSE(b->Disable());
    EXPECT_TRUE(b->Block());
    EXPECT_FLOAT_EQ(b->TapDelay(), 0.3f);
    EXPECT_FLOAT_EQ(b->AutoResetDelay(), 2);
    EXPECT_FLOAT_EQ(b->AutoTapDelay(), 0.5f);
    EXPECT_TRUE(b->PassiveToggle());
    auto* resets = scene.Find("Root/Resets")->GetComponent<ButtonBase>();
    EXPECT_TRUE(resets->ResetOnEnable());
    EXPECT_FALSE(resets->Toggle()) << "reset when the scene woke";
    EXPECT_FALSE(resets->Disable());
    // Asserted rather than expected, because the next check indexes element 0.
    ASSERT_EQ(b->ChangeState().size(), 1u);
    // The data asks for SetterBase and gets the RecordingSetter, so a base type's name is enough
    // to match a component.
    EXPECT_EQ(b->ChangeState()[0].Get(), scene.Find("Root/Look")->GetComponent<RecordingSetter>());
    // A null entry keeps its slot in the list instead of being dropped.
    EXPECT_EQ(b->ChangeDisable().size(), 1u);

    auto* g = scene.Find("Root/Group")->GetComponent<ButtonGroupRadio>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetButton(0), b);
    EXPECT_EQ(g->GetButton(1), nullptr);

    auto* s = scene.Find("Root/Map")->GetComponent<ScrollRectOriginal>();
    ASSERT_NE(s, nullptr);
    // The path "." is the component's own node and "./Content" a child of it; both fields hold a
    // RectTransform, and their paths need no type after a colon.
    EXPECT_EQ(s->Viewport(), scene.Find("Root/Map")->GetRectTransform());
    EXPECT_EQ(s->Content(), scene.Find("Root/Map/Content")->GetRectTransform());
    EXPECT_FALSE(s->Interactable());
    EXPECT_FALSE(s->Horizontal());
    EXPECT_FALSE(s->Vertical());
    EXPECT_TRUE(s->ExpandSize());
    EXPECT_FLOAT_EQ(s->VelocityMultiplier(), 2);
    EXPECT_FLOAT_EQ(s->DecelerationRate(), 0.5f);
    EXPECT_FLOAT_EQ(s->Elasticity(), 0.2f);
    EXPECT_FLOAT_EQ(s->ScaleMin(), 0.5f);
    EXPECT_FLOAT_EQ(s->ScaleMax(), 3);
    EXPECT_FLOAT_EQ(s->ScaleRate(), 0.05f);
    EXPECT_TRUE(s->PinchZoomEnable());
    EXPECT_FLOAT_EQ(s->PinchZoomRate(), 0.02f);
    EXPECT_TRUE(s->DoubleTapZoomEnable());
    EXPECT_FLOAT_EQ(s->DoubleTapInterval(), 0.4f);
    EXPECT_FLOAT_EQ(s->DoubleTapDistance(), 20);
}

}  // namespace
}  // namespace game_test
