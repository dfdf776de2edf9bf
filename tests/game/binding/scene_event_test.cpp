// Scene events configured in scene files call their listeners' methods with the value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binding_scene_fixture.h"
#include "engine/core/log.h"
#include "engine/scene/scene_load_error.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/binding/binding_float.h"
#include "game/binding/binding_int.h"
#include "game/binding/binding_string.h"

namespace bindingtest {
namespace {

using game::BindingInt;

class SceneEventTest : public BindingSceneFixture {};

TEST_F(SceneEventTest, EachListenerGetsTheValueInTheFormItsMethodTakes) {
    // One integer feeds six listeners. A target path alone names a node, and a name after the
    // colon picks a component on it. The value is converted to what each method takes: 1 becomes
    // true for SetActive, the text 1 for SetText and 1.0 for the float binding, while the selector
    // uses it as an index into its nodes.
    LoadJson(R"({"nodes": [
      {"name": "Count", "kind": "plain", "components": [{"type": "BindingInt", "_Value": 0}]},
      {"name": "Copy", "kind": "plain", "components": [{"type": "BindingFloat"}, {"type": "BindingString"}]},
      {"name": "UI", "components": [{"type": "Canvas"}], "children": [
        {"name": "Badge", "active": false, "components": [{"type": "Image", "enabled": false}]},
        {"name": "Label", "components": [{"type": "Text"}]},
        {"name": "Icons", "components": [{"type": "SelectorNode", "Nodes": ["./A", "./B"]}],
         "children": [{"name": "A"}, {"name": "B"}]}
      ]},
      {"name": "Action", "kind": "plain", "components": [
        {"type": "ActionInt_Binding", "Binding": "Count", "BindingToTarget": "Continuous",
         "Target": {"Listeners": [
           {"Target": "UI/Badge", "Method": "SetActive"},
           {"Target": "UI/Badge:Image", "Method": "SetEnabled"},
           {"Target": "UI/Label:Text", "Method": "SetText"},
           {"Target": "UI/Icons:SelectorNode", "Method": "SetValue"},
           {"Target": "Copy:BindingFloat", "Method": "SetValue"},
           {"Target": "Copy:BindingString", "Method": "SetValue"}
         ]}}
      ]}
    ]})");
    Node* badge = Find("UI/Badge");
    EXPECT_FALSE(badge->ActiveSelf());  // 0 at subscription
    // The selector has already received the initial 0, which shows A.
    EXPECT_TRUE(Find("UI/Icons/A")->ActiveSelf());

    // The new value reaches the listeners within this call; no frame is stepped.
    Get<BindingInt>("Count")->SetValue(1);
    EXPECT_TRUE(badge->ActiveSelf());
    // The image was disabled in the scene, so this comes from its own listener and not from the
    // node becoming active.
    EXPECT_TRUE(badge->GetComponent<UiImage>()->Enabled());
    EXPECT_EQ(Get<Text>("UI/Label")->GetText(), "1");
    EXPECT_FALSE(Find("UI/Icons/A")->ActiveSelf());
    EXPECT_TRUE(Find("UI/Icons/B")->ActiveSelf());
    EXPECT_EQ(Get<game::BindingFloat>("Copy")->Value(), 1.0f);
    EXPECT_EQ(Get<game::BindingString>("Copy")->Value(), "1");
}

TEST_F(SceneEventTest, AListenerWithoutTheMethodIsLoggedAndTheOthersStillRun) {
    std::vector<std::string> errors;
    Log::SetSink([&errors](LogLevel level, std::string_view message) {
        if (level == LogLevel::Error) errors.emplace_back(message);
    });
    // Canvas has no SetText, and its listener stands before the one that works. The label can read
    // True only if the run goes on after the failure.
    LoadJson(R"({"nodes": [
      {"name": "Label", "components": [{"type": "Canvas"}, {"type": "Text"}]},
      {"name": "Action", "kind": "plain", "components": [
        {"type": "ActionBool_Component", "_WhenEnabled": "True",
         "Target": {"Listeners": [
           {"Target": "Label:Canvas", "Method": "SetText"},
           {"Target": "Label:Text", "Method": "SetText"}
         ]}}
      ]}
    ]})");
    // The sink holds a reference to the local list, so it is removed before the list goes out of
    // scope.
    Log::SetSink(nullptr);
    EXPECT_EQ(Get<Text>("Label")->GetText(), "True");
    // Exactly one error: the listener that worked must not log anything.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("SetText"), std::string::npos);
}

TEST_F(SceneEventTest, AnUnknownMethodFailsTheLoad) {
    try {
        // Unlike SetText above, which some component does offer, this name is rejected while
        // loading, before any event fires.
        LoadJson(R"({"nodes": [{"name": "A", "kind": "plain", "components": [
          {"type": "ActionBool_Timer", "Target": {"Listeners": [{"Target": "A", "Method": "Explode"}]}}
        ]}]})");
        FAIL() << "loaded";
    } catch (const SceneLoadError& e) {
        // The error's path has to lead to the faulty field in the scene.
        EXPECT_NE(e.JsonPath().find("Method"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace bindingtest
