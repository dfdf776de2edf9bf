// Binders against real components, in scenes written inline.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "binding_scene_fixture.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer_component.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/binding/binder_audio_mixer_float.h"
#include "game/binding/binder_behaviour_enable.h"
#include "game/binding/binder_slider_int.h"
#include "game/binding/binding_color.h"
#include "game/binding/binding_float.h"
#include "game/binding/binding_int.h"
#include "game/binding/binding_string.h"

namespace bindingtest {
namespace {

using game::BindingColor;
using game::BindingFloat;
using game::BindingInt;
using game::BindingString;

// Loads small scenes from JSON text. Paths start at one of the two roots, as in V/On or W/Img,
// both inside the JSON and in Get. In a binder, "." refers to its own node, and a type after a
// colon, as in W/Img:Image, picks the component.
class BinderTest : public BindingSceneFixture {
  protected:
    // One root "V" holding the values, one root "W" with a canvas holding the widgets.
    void Scene(const std::string& values, const std::string& widgets) {
        // The arguments are pasted in as they are, so each must be a comma-separated list of node
        // objects without the enclosing brackets.
        LoadJson(R"({"nodes": [{"name": "V", "kind": "plain", "children": [)" + values +
                 R"(]}, {"name": "W", "components": [{"type": "Canvas"}], "children": [)" +
                 widgets + "]}]}");
    }
};

// Enabling writes the binding before reading the target; disabling reads the target before
// writing the binding. A read of the target shows which came first.
TEST_F(BinderTest, EnableWritesBeforeReadingAndDisableReadsBeforeWriting) {
    // Both binders join the same value and image. B acts when enabled, D when disabled and
    // inverted. D starts inactive so that the test decides when its turn comes.
    Scene(R"({"name": "On", "kind": "plain", "components": [{"type": "BindingInt", "_Value": 0}]})",
          R"({"name": "Img", "components": [{"type": "Image"}]},
             {"name": "B", "components": [{"type": "BinderBehaviour_enable", "Binding": "V/On",
               "Target": "W/Img:Image", "BindingToTarget": "WhenEnabled",
               "TargetToBinding": "WhenEnabled"}]},
             {"name": "D", "active": false, "components": [{"type": "BinderBehaviour_enable",
               "Binding": "V/On", "Target": "W/Img:Image", "BindingToTarget": "WhenDisabled",
               "TargetToBinding": "WhenDisabled", "Invert": true}]})");
    auto* on = Get<BindingInt>("V/On");
    auto* image = Get<UiImage>("W/Img");
    // On enable the binding won: the image was switched off, and reading it back kept 0.
    EXPECT_FALSE(image->Enabled());
    // Had the read come first, the image, which is on by default, would have set the value to 1
    // and then stayed on.
    EXPECT_EQ(on->Value(), 0);

    Node* d = Find("W/D");
    d->SetActive(true);
    // Neither binder reacts to this: B acts only on being enabled and D only on being disabled.
    // The image and the value now differ until D is switched off.
    image->SetEnabled(true);
    // On disable the image (on, inverted: 0) is read first, then 0 inverted written back.
    d->SetActive(false);
    EXPECT_EQ(on->Value(), 0);
    EXPECT_TRUE(image->Enabled());
}

// The binder names no directions, so this pins down what a scene gets when it leaves them out.
TEST_F(BinderTest, DefaultsShowTheBindingOnEveryEnableAndNeverWriteBack) {
    Scene(
        R"({"name": "Name", "kind": "plain", "components": [{"type": "BindingString", "_Value": "a"}]})",
        R"({"name": "T", "components": [{"type": "Text"},
               {"type": "BinderText", "Binding": "V/Name", "Target": "."}]})");
    auto* label = Get<Text>("W/T");
    auto* name = Get<BindingString>("V/Name");
    EXPECT_EQ(label->GetText(), "a");
    name->SetValue("b");
    label->SetText("typed");
    Steps(2);
    EXPECT_EQ(name->Value(), "b");
    // Cycling the node enables the binder again, and that writes "b" over the typed text.
    Find("W/T")->SetActive(false);
    Find("W/T")->SetActive(true);
    EXPECT_EQ(label->GetText(), "b");
}

// Three binders each lack something: targets, a binding or a single target. None of them may fail
// or touch the widget it sits on.
TEST_F(BinderTest, MissingEndsAndEmptyListsDoNothing) {
    Scene(R"({"name": "C", "kind": "plain", "components": [{"type": "BindingColor"}]},
             {"name": "S", "kind": "plain", "components": [{"type": "BindingString", "_Value": "x"}]})",
          R"({"name": "T", "components": [{"type": "Text", "Text": "keep"},
               {"type": "BinderTextList", "Binding": "V/S", "_Targets": [],
                "BindingToTarget": "Continuous"},
               {"type": "BinderText", "Binding": null, "Target": ".",
                "TargetToBinding": "Continuous"}]},
             {"name": "I", "components": [{"type": "Image", "Color": "#FF0000"},
               {"type": "BinderColor", "Binding": "V/C", "Target": null}]})");
    // Publishing reaches the list binder that has no targets, and the steps give the continuous
    // binder without a binding its chance to read the label.
    Get<BindingString>("V/S")->SetValue("y");
    Steps(2);
    EXPECT_EQ(Get<Text>("W/T")->GetText(), "keep");
    // The colour binder sits on the image itself, so a null target must not fall back to its own
    // node.
    EXPECT_EQ(Get<UiImage>("W/I")->Color(), Color(1, 0, 0, 1));
}

TEST_F(BinderTest, ListBindersSkipDestroyedTargets) {
    Scene(
        R"({"name": "S", "kind": "plain", "components": [{"type": "BindingString", "_Value": "x"}]},
             {"name": "C", "kind": "plain", "components": [{"type": "BindingColor"}]})",
        R"({"name": "A", "components": [{"type": "Text"}]},
             {"name": "B", "components": [{"type": "Text"}]},
             {"name": "L", "components": [
               {"type": "BinderTextList", "Binding": "V/S", "_Targets": ["W/A", "W/B"],
                "BindingToTarget": "Continuous"},
               {"type": "BinderColorList", "Binding": "V/C", "_Targets": ["W/A", "W/B"],
                "ColorOffset": {"V": -50}, "BindingToTarget": "Continuous"}]})");
    // B is the second entry, so this shows that the list is worked through beyond its first
    // target.
    EXPECT_EQ(Get<Text>("W/B")->GetText(), "x");
    const Color dimmed = Get<Text>("W/B")->Color();
    // The V offset of -50 darkens the binding's colour. The loose bound only asks that the drop is
    // clear, without fixing the exact shade.
    EXPECT_LT(dimmed.r, 0.75f);
    // A comes first in the list, so a dead entry must not end the loop before B is reached. The
    // step lets the destruction take effect.
    Object::Destroy(Find("W/A"));
    Step();
    Get<BindingString>("V/S")->SetValue("y");
    EXPECT_EQ(Get<Text>("W/B")->GetText(), "y");
}

// The offset is added on the way to the image and taken off on the way back. Without that, each
// round trip would turn the hue by another 120 degrees.
TEST_F(BinderTest, AColourOffsetIsUndoneOnTheWayBack) {
    Scene(R"({"name": "C", "kind": "plain", "components": [{"type": "BindingColor"}]})",
          R"({"name": "I", "components": [{"type": "Image"},
               {"type": "BinderColor", "Binding": "V/C", "Target": ".", "ColorOffset": {"H": 120},
                "BindingToTarget": "Continuous", "TargetToBinding": "Continuous"}]})");
    auto* colour = Get<BindingColor>("V/C");
    auto* image = Get<UiImage>("W/I");
    colour->SetValue(Color(1, 0, 0, 1));
    const Color shown = image->Color();
    EXPECT_NEAR(shown.g, 1, 1e-3);  // red turned a third of the way round, to green
    // Blue has hue 240, and 240 less 120 is 120, which is green. Adding the offset a second time
    // would give 360, which is red.
    image->SetColor(Color(0, 0, 1, 1));
    Step();
    EXPECT_NEAR(colour->Value().g, 1, 1e-3);  // blue turned back a third, to green
    EXPECT_NEAR(colour->Value().b, 0, 1e-3);
}

// A slider position and the whole number the binding should read from it. The negative case tells
// truncation from rounding down, which would turn -2.7 into -3.
struct SliderReadCase {
    float slider;
    int expected;
};

TEST_F(BinderTest, AnIntSliderTruncatesTowardZeroAndCanGiveItsRangeToTheBinding) {
    for (const auto& c : {SliderReadCase{2.7f, 2}, SliderReadCase{-2.7f, -2}}) {
        Scene(R"({"name": "N", "kind": "plain", "components": [{"type": "BindingInt"}]})",
              R"({"name": "S", "components": [
                   {"type": "Slider", "MinValue": -5, "MaxValue": 5},
                   {"type": "BinderSliderInt", "Binding": "V/N", "Target": ".",
                    "BindingToTarget": "None", "TargetToBinding": "Continuous",
                    "MinMaxToBinding": true}]})");
        auto* binder = Get<game::BinderSliderInt>("W/S");
        // The change arrives without a step, since the value is read on the very next line.
        Get<Slider>("W/S")->SetValue(c.slider);
        EXPECT_EQ(Get<BindingInt>("V/N")->Value(), c.expected) << c.slider;
        // A one-shot read carries the slider's range to the binding first.
        binder->SetBinding();
        EXPECT_EQ(Get<BindingInt>("V/N")->Min(), -5);
        EXPECT_EQ(Get<BindingInt>("V/N")->Max(), 5);
        // And a one-shot write gives it back to the slider.
        Get<BindingInt>("V/N")->SetMax(3);
        // Sending the range to the slider was not switched on in the JSON. MinMaxToBinding stays
        // on, but it applies when the slider is read, so writing with SetTarget does not replace
        // the new maximum of 3 with the slider's 5.
        binder->SetMinMaxToTarget(true);
        binder->SetTarget();
        EXPECT_EQ(Get<Slider>("W/S")->MaxValue(), 3);
        // The next pass loads the same names again and looks them up by path, so the old roots
        // have to be gone first.
        for (Node* root : GetScene().Roots()) Object::Destroy(root);
        Step();
    }
}

TEST_F(BinderTest, AudioSourceMuteVolumeAndClipNameAreWatchedEveryFrame) {
    Scene(
        R"({"name": "Sound", "kind": "plain", "components": [{"type": "BindingInt", "_Value": 1}]},
             {"name": "Vol", "kind": "plain", "components": [{"type": "BindingFloat", "_Value": 0.5}]},
             {"name": "Src", "kind": "plain", "components": [{"type": "AudioSource", "PlayOnAwake": false},
               {"type": "BinderAudioSource_mute", "Binding": "V/Sound", "Target": ".", "Invert": true,
                "BindingToTarget": "Continuous", "TargetToBinding": "Continuous"},
               {"type": "BinderAudioSource_volume", "Binding": "V/Vol", "Target": ".",
                "BindingToTarget": "Continuous", "TargetToBinding": "Continuous"}]})",
        R"({"name": "Clip", "components": [{"type": "Text"},
               {"type": "BinderText_FromAudioSource_clip_name", "Binding": "V/Src", "Target": ".",
                "NullName": "no clip", "BindingToTarget": "Continuous"}]})");
    auto* source = Get<AudioSource>("V/Src");
    // The binder is inverted: a Sound value of 1 means not muted, and muting the source below
    // brings the value to 0.
    EXPECT_FALSE(source->Mute());
    EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
    EXPECT_EQ(Get<Text>("W/Clip")->GetText(), "no clip");

    // The source is changed directly, without going through the values, and a single step has to
    // be enough for the binders to notice all three changes.
    source->SetMute(true);
    source->SetVolume(0.25f);
    // The samples are silent, since only the clip's name matters here.
    std::vector<std::int16_t> samples(80, 0);
    source->SetClip(std::make_shared<AudioClip>(AudioClip::FromPcm16(samples, 1, 8000, "theme")));
    Step();
    EXPECT_EQ(Get<BindingInt>("V/Sound")->Value(), 0);
    EXPECT_FLOAT_EQ(Get<BindingFloat>("V/Vol")->Value(), 0.25f);
    EXPECT_EQ(Get<Text>("W/Clip")->GetText(), "theme");
}

TEST_F(BinderTest, AMixerParameterIsSetInDecibelsAndReadBack) {
    Scene(
        R"({"name": "Bgm", "kind": "plain", "components": [{"type": "BindingFloat", "_Min": 0, "_Max": 1, "_Value": 0.5}]})",
        R"({"name": "Mix", "kind": "plain", "components": [
               {"type": "AudioMixer", "Groups": [{"Name": "BGM"}],
                "ExposedParameters": [{"Name": "VolumeBGM", "Group": "BGM"}]},
               {"type": "BinderAudioMixer_float", "Binding": "V/Bgm", "Target": ".",
                "ValueName": "VolumeBGM", "ConvertToDecibel": true,
                "BindingToTarget": "Continuous", "TargetToBinding": "Continuous"}]})");
    auto* mixer = Get<AudioMixerComponent>("W/Mix");
    float db = 0;
    // Asserted rather than expected, because db says nothing about the mixer when the parameter
    // cannot be read.
    ASSERT_TRUE(mixer->GetFloat("VolumeBGM", db));
    // 20 times log10 of 0.5 is about -6.02.
    EXPECT_NEAR(db, -6.0206f, 1e-3);
    mixer->SetFloat("VolumeBGM", -80);
    Step();
    // 10 to the power of -80/20 is 0.0001. The tolerance is tight enough to tell this from 0.
    EXPECT_NEAR(Get<BindingFloat>("V/Bgm")->Value(), 0.0001f, 1e-7);

    // A parameter the mixer lacks reads as nothing, not as 0 dB (full volume).
    auto* binder = Get<game::BinderAudioMixer_float>("W/Mix");
    binder->SetValueName("VolumeSE");
    // Taken as 0 dB, the missing parameter would have set the value to 1. It has to keep its last
    // value instead.
    binder->SetBinding();
    EXPECT_NEAR(Get<BindingFloat>("V/Bgm")->Value(), 0.0001f, 1e-7);
}

// Needs no scene, because the conversions are static functions.
TEST(DecibelTest, VolumesAndDecibelsConvertBothWays) {
    using B = game::BinderAudioMixer_float;
    struct Case {
        float volume, db;
    };
    // Decibels are kept between -80 and 0. A volume of 0 or below has no finite logarithm and
    // gives the floor, 0.00001 would be -100 and is raised to -80, and 2 would be about +6 and is
    // cut to 0.
    for (const auto& c : {Case{1, 0}, Case{0.5f, -6.0206f}, Case{0, -80}, Case{2, 0}, Case{-1, -80},
                          Case{0.00001f, -80}})
        EXPECT_NEAR(B::ToDecibel(c.volume), c.db, 1e-3) << c.volume;
    // The floor does not convert back to 0, so a volume of 0 sent to -80 dB returns as 0.0001.
    EXPECT_NEAR(B::FromDecibel(-80), 0.0001f, 1e-7);
    EXPECT_NEAR(B::FromDecibel(0), 1, 1e-6);
    EXPECT_NEAR(B::FromDecibel(6.0206f), 2, 1e-3);  // not clamped
}

}  // namespace
}  // namespace bindingtest
