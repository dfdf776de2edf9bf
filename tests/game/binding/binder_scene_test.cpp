// A settings screen built from binders alone: moving a widget through the input system updates
// its bindable value (and a persisted entry), and changing a value in code moves the widget.
#include <gtest/gtest.h>

#include "binding_scene_fixture.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/binding/binding_int.h"
#include "game/binding/binding_string.h"
#include "game/persistence/encrypt_player_prefs.h"
#include "game/ui/button_base.h"
#include "game/ui/button_group_radio.h"

namespace bindingtest {
namespace {

using game::BindingInt;
using game::BindingString;
using game::EncryptPlayerPrefs;

// Loads the whole screen from a scene file and takes one step so it settles. Values live under
// "Values" and widgets under "Screen", and the tests look both up by path.
class SettingsSceneTest : public BindingSceneFixture {
  protected:
    void SetUp() override {
        BindingSceneFixture::SetUp();
        Load("settings.json");
        Step();
    }
};

TEST_F(SettingsSceneTest, TheSliderShowsTheBindingAndAPointerMovesBoth) {
    auto* slider = Get<Slider>("Screen/Slider");
    auto* volume = Get<BindingInt>("Values/Volume");
    EXPECT_EQ(slider->MinValue(), 0);
    EXPECT_EQ(slider->MaxValue(), 10);
    EXPECT_EQ(slider->Value(), 5);
    // The stored entry carries the name of the value's node, and it exists before anything has
    // been moved.
    EXPECT_EQ(EncryptPlayerPrefs::GetInt("Volume"), 5);

    // 70 % along the track.
    inject->TouchDown(0, {740, 960}).NextFrame().TouchUp(0);
    Steps(2);
    EXPECT_EQ(slider->Value(), 7);
    EXPECT_EQ(volume->Value(), 7);
    EXPECT_EQ(EncryptPlayerPrefs::GetInt("Volume"), 7);

    // Dragging from x 740 to 240 covers 500 pixels. At 100 pixels per unit that is five units,
    // from 7 down to 2.
    inject->Drag(0, {740, 960}, {240, 960}, 4);
    Steps(8);
    EXPECT_EQ(volume->Value(), 2);
    EXPECT_EQ(EncryptPlayerPrefs::GetInt("Volume"), 2);

    // Past the binding's bounds the binding clamps and the slider follows it.
    volume->SetValue(9);
    EXPECT_EQ(slider->Value(), 9);
    volume->SetValue(40);
    EXPECT_EQ(slider->Value(), 10);
    EXPECT_EQ(EncryptPlayerPrefs::GetInt("Volume"), 10);
}

// VibrationOn sits in the middle: the toggle and the vibrator's mute both show its opposite, and
// the badge shows it directly. Pressing the toggle therefore sets the value to 0, which mutes the
// vibrator and hides the badge.
TEST_F(SettingsSceneTest, TheInvertedToggleShowsTheOppositeAndDrivesTheVibratorAndTheBadge) {
    auto* toggle = Get<game::ButtonBase>("Screen/MuteToggle");
    auto* vibrationOn = Get<BindingInt>("Values/VibrationOn");
    auto* vibrate = Get<game::Vibrate>("Device");
    Node* badge = Find("Screen/VibrationBadge");
    EXPECT_FALSE(toggle->Toggle());
    EXPECT_FALSE(vibrate->Mute().Value());
    EXPECT_TRUE(badge->ActiveSelf());

    inject->Click(0, {540, 1260});
    Steps(3);
    ASSERT_TRUE(toggle->Toggle());
    EXPECT_EQ(vibrationOn->Value(), 0);
    EXPECT_TRUE(vibrate->Mute().Value());
    EXPECT_FALSE(badge->ActiveSelf());

    // The vibrator's own mute flows back to the value and on to the toggle.
    vibrate->Mute().SetValue(false);
    // No step follows the change, so mute, value, toggle and badge all have to update within this
    // one call.
    EXPECT_EQ(vibrationOn->Value(), 1);
    EXPECT_FALSE(toggle->Toggle());
    EXPECT_TRUE(badge->ActiveSelf());
}

TEST_F(SettingsSceneTest, TheRadioGroupAndItsIndexFollowEachOther) {
    auto* group = Get<game::ButtonGroupRadio>("Screen/Tabs");
    auto* tab = Get<BindingInt>("Values/Tab");
    EXPECT_EQ(group->Index(), 1);

    // Hits the third tab, and indices count from 0, so 2 is expected.
    inject->Click(0, {840, 360});
    Steps(3);
    EXPECT_EQ(group->Index(), 2);
    EXPECT_EQ(tab->Value(), 2);

    // In this direction the group follows at once, whereas a click needs frames to pass through
    // the input system.
    tab->SetValue(0);
    EXPECT_EQ(group->Index(), 0);
}

TEST_F(SettingsSceneTest, ALabelEditedInPlaceReachesItsBindingWithinAFrameWithoutEchoing) {
    auto* label = Get<Text>("Screen/Name");
    auto* name = Get<BindingString>("Values/PlayerName");
    EXPECT_EQ(label->GetText(), "Ann");

    int published = 0;
    auto sub = name->AsObservable().Subscribe([&] { ++published; });
    // Subscribing may already deliver the current value, so counting starts afresh just before the
    // edit.
    published = 0;
    label->SetText("Bea");
    Step();
    EXPECT_EQ(name->Value(), "Bea");
    // The extra frames give an echo time to show: if the value were written to the label and read
    // back as a new change, the count would go above 1.
    Steps(3);
    EXPECT_EQ(published, 1);

    name->SetValue("Cy");
    // From value to label no step is needed, unlike the edit above, which is picked up during a
    // frame.
    EXPECT_EQ(label->GetText(), "Cy");
    sub.Dispose();
}

TEST_F(SettingsSceneTest, AReplaceTokenIsFilledOnceAndLaterValuesFindNoToken) {
    auto* label = Get<Text>("Screen/VolumeLabel");
    EXPECT_EQ(label->GetText(), "Volume 05 of 10");
    // Filling in 05 and 10 replaced the tokens in the label's own text, so a new volume finds
    // nothing left to fill and the text stays as it was.
    Get<BindingInt>("Values/Volume")->SetValue(6);
    EXPECT_EQ(label->GetText(), "Volume 05 of 10");
}

TEST_F(SettingsSceneTest, APersistedValueIsShownOnTheNextStart) {
    Get<BindingInt>("Values/Volume")->SetValue(3);
    EncryptPlayerPrefs::Save();
    // Calling the pair by hand plays a restart: the scene is built again and has to take its value
    // from the saved entry. Finishing with SetUp leaves the fixture ready for the TearDown that
    // the framework calls after the test.
    TearDown();
    SetUp();
    EXPECT_EQ(Get<Slider>("Screen/Slider")->Value(), 3);
    EXPECT_EQ(Get<Text>("Screen/VolumeLabel")->GetText(), "Volume 03 of 10");
}

}  // namespace
}  // namespace bindingtest
