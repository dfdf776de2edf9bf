// Every setter and selector loads from scene data under its own name and field names.
#include <gtest/gtest.h>

#include "engine/scene/scene_loader.h"
#include "engine/ui/image.h"
#include "game/binding/selector_behaviour.h"
#include "game/binding/selector_canvas.h"
#include "game/binding/selector_node.h"
#include "game/binding/setter_audio_clip.h"
#include "game/binding/setter_audio_source.h"
#include "game/binding/setter_binding_color.h"
#include "game/binding/setter_canvas_group.h"
#include "game/binding/setter_color.h"
#include "game/binding/setter_graphic.h"
#include "game/binding/setter_image.h"
#include "game/binding/setter_material_color.h"
#include "game/binding/setter_node.h"
#include "game/binding/setter_rect_transform.h"
#include "game/binding/setter_text.h"
#include "game/binding/setter_transform.h"
#include "game/binding/setter_tween_anchored_position.h"
#include "game/binding/setter_tween_canvas_group_alpha.h"
#include "game/binding/setter_tween_color.h"
#include "game/binding/setter_tween_color_alpha.h"
#include "game/binding/setter_tween_scale.h"
#include "game/binding/setter_update.h"
#include "game/binding/setter_vibrate.h"
#include "setter_fixture.h"

using namespace game;

namespace {

using namespace settertest;
using SetterSceneDataTest = SetterFixture;

// One node carries all the components, so the references can point back at Root. A plain "Root" is
// enough where the type of the field picks the component, as for audioSource, while "Root:Image"
// names the component after the colon. The keys are matched as they are spelled here, including
// "Prioritiy" and the mixed capitals of "behaviour" and "Nodes", so renaming a field means
// changing the scene data as well. Colours appear both as hex strings and as number arrays, and
// enum values both as names and as numbers.
constexpr const char* kScene = R"({"nodes": [{"name": "Root", "components": [
    {"type": "Image"}, {"type": "CanvasGroup"}, {"type": "Text"}, {"type": "AudioSource"},
    {"type": "BindingColor"}, {"type": "Vibrate"}, {"type": "LocalizeScript"},
    {"type": "SelectorBehaviour", "ForceIndexToZero": true, "behaviour": ["Root:Image", null]},
    {"type": "SelectorCanvas", "canvas": [null]},
    {"type": "SelectorNode", "Nodes": ["Root"]},
    {"type": "SetterAudioClip", "audioSource": "Root", "audioClips": [null], "volumes": [0.5]},
    {"type": "SetterAudioSource", "Target": "Root", "Clip": [null], "Mute": [true],
     "Loop": [false], "Prioritiy": [7], "Volume": [0.1], "Pitch": [1.2], "StereoPan": [0.3],
     "SpatialBlend": [0.4], "ReverbZoneMix": [0.5]},
    {"type": "SetterBindingColor", "Target": "Root", "Colors": ["#FF0000"]},
    {"type": "SetterCanvasGroup", "Alpha": [0.5], "Interactable": [true],
     "BlocksRaycasts": [false], "IgnoreParentGroups": [true]},
    {"type": "SetterColor", "details": [{"material": {"name": "M", "_Color": "#00FF00"},
     "ApplyChildren": true, "ColorOffset": {"H": 10, "S": 20, "V": 30, "A": 40}}]},
    {"type": "SetterGraphic", "Target": "Root:Image", "Colors": [[1, 0, 0, 1]]},
    {"type": "SetterImage", "Enables": [true], "Sprites": [null], "Colors": ["#0000FF"],
     "ColorsByMaterial": [null], "ColorsByColorSetter": [null], "ColorH": [1], "ColorS": [2],
     "ColorV": [3], "ColorA": [4]},
    {"type": "SetterMaterialColor", "Target": {"name": "M", "_Color": "#FFFFFF"},
     "ColorName": "_Outline", "Colors": ["#000000"]},
    {"type": "SetterNode", "Active": [true, false]},
    {"type": "SetterRectTransform", "AnchoredPosition": [[1, 2]], "Scales": [[3, 4]]},
    {"type": "SetterText", "ApplyChildren": true, "Text": ["a", null],
     "LocalizeText": ["Root"], "FontSize": [12], "Colors": ["#FFFFFF"],
     "ColorsByMaterial": [null], "ColorH": [5], "ColorS": [6], "ColorV": [7], "ColorA": [8]},
    {"type": "SetterTransform", "Positions": [[1, 2, 3]], "Rotations": [[0, 0, 90]],
     "Scales": [[2, 2, 2]], "Sets": [{"Position": [4, 5, 6], "Rotation": [0, 0, 0],
     "Scale": [1, 1, 1]}]},
    {"type": "SetterUpdate", "CopyMaterialColor_SetColorAll": true,
     "ButtonBase_UpdateViewAllActive": true},
    {"type": "SetterVibrate", "Vibrate": "Root", "IgnoreMute": true, "Types": ["Weak", 3]},
    {"type": "SetterTweenAnchoredPosition", "Settings": [{"Enable": false,
     "StartCurrent": true, "Start": [1, 2], "EndDefault": true, "End": [3, 4],
     "EaseType": "OutBack", "Duration": 0.3, "Delay": 0.1}]},
    {"type": "SetterTweenCanvasGroupAlpha", "Settings": [{"Start": 0, "End": 1, "EaseType": 1}]},
    {"type": "SetterTweenColor", "Settings": [{"End": "#FF000080"}]},
    {"type": "SetterTweenColorAlpha", "Settings": [{"Start": 0.5}]},
    {"type": "SetterTweenScale", "Settings": [{"End": [2, 2, 2], "Duration": 1}]}
]}]})";

TEST_F(SetterSceneDataTest, EverySetterReadsItsFields) {
    SceneLoader loader;
    // The loaded content owns its root nodes, so it has to outlive root and the component pointers
    // fetched below.
    auto content = loader.LoadDetachedFromString(kScene, "setters.json");
    Node* root = content.roots.at(0).get();

    auto* behaviour = root->GetComponent<SelectorBehaviour>();
    EXPECT_TRUE(behaviour->ForceIndexToZero());
    // Asserted rather than expected, because the next line indexes the list. The null in the data
    // counts as an entry, which makes the size 2 and not 1.
    ASSERT_EQ(behaviour->Behaviour().size(), 2u);
    EXPECT_EQ(behaviour->Behaviour()[0].Get(), root->GetComponent<UiImage>());
    // A list holding nothing but null still has one entry. Setters pick entries by position, so
    // dropping nulls would shift the ones after them.
    EXPECT_EQ(root->GetComponent<SelectorCanvas>()->Canvas().size(), 1u);
    // A node list takes the bare name as the node itself, with no component looked up.
    EXPECT_EQ(root->GetComponent<SelectorNode>()->Nodes().at(0).Get(), root);

    auto* clip = root->GetComponent<SetterAudioClip>();
    // The data says just "Root"; the field wants an audio source, so the reference ends at that
    // component of the node.
    EXPECT_EQ(clip->AudioSource(), root->GetComponent<AudioSource>());
    EXPECT_EQ(clip->Volumes(), std::vector<float>{0.5f});
    auto* source = root->GetComponent<SetterAudioSource>();
    // Each field of this setter is a list of its own, indexed by the value passed to Set, so even
    // a single number is written as a one-entry array.
    EXPECT_EQ(source->Prioritiy(), std::vector<int>{7});
    EXPECT_EQ(source->Mute(), std::vector<bool>{true});
    EXPECT_EQ(source->ReverbZoneMix(), std::vector<float>{0.5f});

    // Resolved like audioSource above: a bare node name, with the component chosen by the type of
    // the field.
    EXPECT_EQ(root->GetComponent<SetterBindingColor>()->Target(),
              root->GetComponent<BindingColor>());
    EXPECT_EQ(root->GetComponent<SetterCanvasGroup>()->IgnoreParentGroups(),
              std::vector<bool>{true});
    // Held by reference, so the checks below read the entry stored in the setter and not a copy.
    auto& detail = root->GetComponent<SetterColor>()->Details().at(0);
    EXPECT_TRUE(detail.ApplyChildren);
    // The offset is an object with the keys H, S, V and A, and the four different numbers would
    // expose two swapped channels.
    EXPECT_EQ(detail.ColorOffset, (ColorHSV{10, 20, 30, 40}));
    // The material is written inline as an object rather than referenced by name. Its "#00FF00"
    // has no alpha digits and loads as fully opaque green.
    EXPECT_EQ(detail.material->Color(), Color(0, 1, 0, 1));
    // The node has an Image and a Text, so the suffix in "Root:Image" states which component is
    // meant.
    EXPECT_EQ(root->GetComponent<SetterGraphic>()->Target(), root->GetComponent<UiImage>());
    auto* image = root->GetComponent<SetterImage>();
    // The data has the whole number 4, which is read into a float list. ColorH, ColorS and ColorV
    // hold 1, 2 and 3, so a mixed-up key would show here.
    EXPECT_EQ(image->ColorA(), std::vector<float>{4});
    // The only entry is null, and it keeps its place as it does in the canvas list.
    EXPECT_EQ(image->ColorsByColorSetter().size(), 1u);
    // The property name is read as plain text; the inline target material lists "_Color" and no
    // "_Outline".
    EXPECT_EQ(root->GetComponent<SetterMaterialColor>()->ColorName(), "_Outline");
    EXPECT_EQ(root->GetComponent<SetterNode>()->Active(), (std::vector<bool>{true, false}));
    EXPECT_EQ(root->GetComponent<SetterRectTransform>()->Scales().at(0), Vector2(3, 4));
    auto* text = root->GetComponent<SetterText>();
    EXPECT_TRUE(text->ApplyChildren());
    // Asserted because both entries are indexed below.
    ASSERT_EQ(text->Text().size(), 2u);
    EXPECT_EQ(text->Text()[0], "a");
    // A null text loads as an absent optional, which is distinct from an empty string: SetterText
    // leaves the text alone for an absent entry.
    EXPECT_FALSE(text->Text()[1].has_value());
    EXPECT_EQ(text->LocalizeText().at(0).Get(), root->GetComponent<LocalizeScript>());
    EXPECT_EQ(text->FontSize(), std::vector<int>{12});
    auto* transform = root->GetComponent<SetterTransform>();
    // Sets is a list of objects that each hold a position, a rotation and a scale, beside the
    // separate Positions, Rotations and Scales lists. The position 4, 5, 6 differs from the 1, 2,
    // 3 in Positions, so the two sources cannot be confused.
    EXPECT_EQ(transform->Sets().at(0).Position, Vector3(4, 5, 6));
    auto* update = root->GetComponent<SetterUpdate>();
    EXPECT_TRUE(update->CopyMaterialColor_SetColorAll());
    EXPECT_TRUE(update->ButtonBase_UpdateViewAllActive());
    auto* vibrate = root->GetComponent<SetterVibrate>();
    // Here the key "Vibrate" names a reference to the Vibrate component on the same node, not a
    // flag.
    EXPECT_EQ(vibrate->Vibrate(), root->GetComponent<Vibrate>());
    EXPECT_TRUE(vibrate->IgnoreMute());
    // The list mixes both spellings of an enum: "Weak" is read by name and the number 3 becomes
    // Heavy.
    EXPECT_EQ(vibrate->Types(), (std::vector<VibrateType>{VibrateType::Weak, VibrateType::Heavy}));

    // This setting spells out all of its fields, while the tween settings after it leave some out
    // and rely on defaults.
    const auto& move = root->GetComponent<SetterTweenAnchoredPosition>()->Settings().at(0);
    // Settings are enabled unless told otherwise, so a false here can only come from the data.
    EXPECT_FALSE(move.Enable);
    EXPECT_TRUE(move.StartCurrent);
    EXPECT_EQ(move.Start, Vector2(1, 2));
    EXPECT_TRUE(move.EndDefault);
    EXPECT_EQ(move.End, Vector2(3, 4));
    // The ease is given by name here and as the number 1 in the alpha setting below, where it
    // becomes Linear.
    EXPECT_EQ(move.EaseType, tween::Ease::OutBack);
    EXPECT_FLOAT_EQ(move.Duration, 0.3f);
    EXPECT_FLOAT_EQ(move.Delay, 0.1f);
    EXPECT_EQ(root->GetComponent<SetterTweenCanvasGroupAlpha>()->Settings().at(0).EaseType,
              tween::Ease::Linear);
    const auto& color = root->GetComponent<SetterTweenColor>()->Settings().at(0);
    EXPECT_EQ(color.Start, Color::White());  // not in the file: the default
    // The last two hex digits are the alpha: 80 is 128 of 255, about 0.502.
    EXPECT_NEAR(color.End.a, 128.0f / 255, 1e-6f);
    // The data sets just the start, 0.5, so the end keeps its default of 1.
    EXPECT_EQ(root->GetComponent<SetterTweenColorAlpha>()->Settings().at(0).End, 1.0f);
    EXPECT_EQ(root->GetComponent<SetterTweenScale>()->Settings().at(0).End, Vector3(2, 2, 2));
}

}  // namespace
