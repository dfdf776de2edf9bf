// Every helper loads from scene data under its own name and field names.
#include <gtest/gtest.h>

#include "engine/scene/scene_loader.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/auto_layout_canceller.h"
#include "game/ui/copy_color.h"
#include "game/ui/copy_material_color.h"
#include "game/ui/fps.h"
#include "game/ui/gradient.h"
#include "game/ui/rect_transform_locator_script.h"
#include "game/ui/rotate_text_script.h"
#include "game/ui/safe_area_canceller.h"
#include "game/ui/safe_area_script.h"
#include "game/ui/tap_cursor.h"
#include "game/ui/text_info.h"
#include "layout_fixture.h"

namespace {

using namespace layouttest;
using SceneDataTest = LayoutFixture;

// One root with four children that between them carry the helpers. Nodes are referred to by their
// path from the root, and Safe names Back before Back has been defined, so references can be
// resolved only once the nodes exist. Most values differ from the defaults checked in the second
// test, so a field that was not read would show up. Bottom and Right are left out on purpose of
// the SafeAreaCanceller entry to show that unnamed fields keep their default.
constexpr const char* kScene = R"({"nodes": [{"name": "Root", "children": [
  {"name": "Safe", "components": [{"type": "SafeAreaScript", "ActiveNodes": ["Root/Safe/Back", null]}],
   "children": [{"name": "Back", "active": false, "components": [
     {"type": "SafeAreaCanceller", "SafeArea": "Root/Safe", "Top": false, "Left": false}]}]},
  {"name": "List", "components": [
     {"type": "AutoLayoutCanceller", "CancelTiming": "Custom"},
     {"type": "RectTransformLocatorScript", "Target": "Root/Safe", "LocateStart": true,
      "LocateEnable": true, "LocateUpdate": true, "layout": "BottomRight"}]},
  {"name": "Label", "components": [
     {"type": "Text", "Text": "v#"},
     {"type": "RotateTextScript", "Type": "RightToLeft", "AlignToFirst": true},
     {"type": "TextInfo", "info": "ApplicationVersion", "Replace": "#", "TextComponent": null},
     {"type": "FPS"}]},
  {"name": "Bar", "components": [
     {"type": "Image"},
     {"type": "Gradient", "_gradientType": "Vertical", "_blendMode": "Add", "_offset": 0.5,
      "_effectGradient": {"ColorKeys": [{"Color": "#FF0000", "Time": 0.2}]}},
     {"type": "CopyColor", "Source": "Root/Bar", "ColorOffset": {"H": 30, "S": -10, "V": 5, "A": -20}},
     {"type": "CopyMaterialColor", "material": {"name": "Accent", "_Color": "#3366CC"},
      "ApplyChildren": true, "ColorOffset": {"H": 10}},
     {"type": "TapCursor", "CanvasRectTransform": "Root", "CursorImage": "Root/Bar",
      "TapIndex": -1, "Duration": 0.25, "ScaleEnd": 3, "EaseScale": "OutBack",
      "EaseFade": 1}]}]}]})";

// Loads the scene without attaching it to the running one and compares the fields with the data
// above, node by node. No frame is run, so the values are as the loader left them, before a helper
// could act on them.
TEST_F(SceneDataTest, EveryHelperReadsItsFields) {
    SceneLoader loader;
    // The loaded content is a temporary that ends with this statement, so the root is released
    // from it here and handed to owner on the next line, which frees the tree when the test ends.
    Node* root = loader.LoadDetachedFromString(kScene, "helpers.json").roots.at(0).release();
    std::unique_ptr<Node> owner(root);

    auto* safe = root->Find("Safe")->GetComponent<game::SafeAreaScript>();
    ASSERT_NE(safe, nullptr);
    // The null in the list is kept as an entry of its own, hence two and not one.
    ASSERT_EQ(safe->ActiveNodes().size(), 2u);
    // Back is inactive in the data, yet both the reference and Find reach it.
    EXPECT_EQ(safe->ActiveNodes()[0].Get(), root->Find("Safe/Back"));

    auto* canceller = root->Find("Safe/Back")->GetComponent<game::SafeAreaCanceller>();
    // The data gives a node path, and the field's type decides what is taken from that node: here
    // its SafeAreaScript, for the locator's Target below its RectTransform.
    EXPECT_EQ(canceller->SafeArea(), safe);
    EXPECT_FALSE(canceller->Top());
    // Not named in the data, so still true, while Top and Left were switched off.
    EXPECT_TRUE(canceller->Bottom());
    EXPECT_FALSE(canceller->Left());
    EXPECT_TRUE(canceller->Right());

    Node* list = root->Find("List");
    EXPECT_EQ(list->GetComponent<game::AutoLayoutCanceller>()->CancelTiming(),
              game::AutoLayoutCanceller::CancelTimingEnum::Custom);
    auto* locator = list->GetComponent<game::RectTransformLocatorScript>();
    EXPECT_EQ(locator->Target(), root->Find("Safe")->GetRectTransform());
    EXPECT_TRUE(locator->LocateStart() && locator->LocateEnable() && locator->LocateUpdate());
    EXPECT_EQ(locator->GetLayout(), game::RectTransformLocatorScript::Layout::BottomRight);

    Node* label = root->Find("Label");
    auto* rotate = label->GetComponent<game::RotateTextScript>();
    EXPECT_EQ(rotate->GetType(), game::RotateTextScript::Type::RightToLeft);
    EXPECT_TRUE(rotate->AlignToFirst());
    auto* info = label->GetComponent<game::TextInfo>();
    EXPECT_EQ(info->GetInfo(), game::TextInfo::Info::ApplicationVersion);
    EXPECT_EQ(info->Replace(), "#");
    // The data gives FPS no fields, so its presence is all there is to check.
    EXPECT_NE(label->GetComponent<game::FPS>(), nullptr);

    Node* bar = root->Find("Bar");
    auto* gradient = bar->GetComponent<game::Gradient>();
    EXPECT_EQ(gradient->GradientType(), game::Gradient::Type::Vertical);
    EXPECT_EQ(gradient->BlendMode(), game::Gradient::Blend::Add);
    EXPECT_EQ(gradient->Offset(), 0.5f);
    // The single key from the data replaces the default black-to-white gradient; had it been added
    // to those keys, the count would be higher.
    ASSERT_EQ(gradient->EffectGradient().ColorKeys.size(), 1u);
    // 0.2 has no exact binary form, so this equality needs the loaded number to round to the same
    // float as the literal.
    EXPECT_EQ(gradient->EffectGradient().ColorKeys[0].Time, 0.2f);
    auto* copy = bar->GetComponent<game::CopyColor>();
    // The path leads to the node that holds the CopyColor itself, and the image on it is picked as
    // the source.
    EXPECT_EQ(copy->Source(), bar->GetComponent<UiImage>());
    // The values stand in the order H, S, V, A, and negative offsets are kept as written.
    EXPECT_EQ(copy->ColorOffset(), (game::ColorHSV{30, -10, 5, -20}));
    auto* copier = bar->GetComponent<game::CopyMaterialColor>();
    // The material is described inline in the data, so the loader has to create one for the
    // component to refer to.
    ASSERT_NE(copier->Material(), nullptr);
    EXPECT_TRUE(copier->ApplyChildren());
    EXPECT_EQ(copier->ColorOffset().H, 10);
    auto* tap = bar->GetComponent<game::TapCursor>();
    EXPECT_EQ(tap->CanvasRectTransform(), root->GetRectTransform());
    EXPECT_EQ(tap->CursorImage(), bar->GetComponent<UiImage>());
    // A negative index is stored as given, not clamped to zero.
    EXPECT_EQ(tap->TapIndex(), -1);
    EXPECT_EQ(tap->Duration(), 0.25f);
    EXPECT_EQ(tap->ScaleEnd(), 3.0f);
    EXPECT_EQ(tap->EaseScale(), tween::Ease::OutBack);
    // The data gives this ease as the number 1 and the one above by name; both forms are accepted.
    EXPECT_EQ(tap->EaseFade(), tween::Ease::Linear);
}

// The counterpart of the test above: each component is given by its type alone, so what is read
// back is what the component starts with. A changed default would alter scenes that leave the
// field out.
TEST_F(SceneDataTest, DefaultsWhenTheFileSaysNothing) {
    SceneLoader loader;
    auto content = loader.LoadDetachedFromString(R"({"nodes": [{"components": [
        {"type": "SafeAreaCanceller"}, {"type": "AutoLayoutCanceller"}, {"type": "Gradient"},
        {"type": "TapCursor"}]}]})",
                                                 "defaults.json");
    // Borrowed, not released: content stays in scope and keeps the node alive to the end of the
    // test.
    Node* node = content.roots.at(0).get();
    auto* canceller = node->GetComponent<game::SafeAreaCanceller>();
    EXPECT_TRUE(canceller->Top() && canceller->Bottom() && canceller->Left() && canceller->Right());
    EXPECT_EQ(node->GetComponent<game::AutoLayoutCanceller>()->CancelTiming(),
              game::AutoLayoutCanceller::CancelTimingEnum::WhenStarted);
    auto* gradient = node->GetComponent<game::Gradient>();
    // The default gradient is checked by sampling both ends, which leaves open how its keys are
    // stored.
    ExpectNear(gradient->EffectGradient().Evaluate(0), Color::Black());
    ExpectNear(gradient->EffectGradient().Evaluate(1), Color::White());
    EXPECT_EQ(gradient->Offset(), 0.0f);
    auto* tap = node->GetComponent<game::TapCursor>();
    EXPECT_EQ(tap->Duration(), 0.5f);
    EXPECT_EQ(tap->ScaleEnd(), 2.0f);
    EXPECT_EQ(tap->EaseScale(), tween::Ease::OutQuad);
    EXPECT_EQ(tap->EaseFade(), tween::Ease::OutQuad);
}

}  // namespace
