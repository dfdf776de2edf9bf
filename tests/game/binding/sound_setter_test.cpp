/*
 * Checks the setters that play clips, configure an audio source or vibrate the device, by reading
 * what the recording audio backend and the Android bridge captured. Both kinds of effect are
 * limited within a frame: a clip sounds once however many setters ask for it, and a second
 * vibration is dropped even if its type differs. Tests therefore step a frame before they expect
 * the same effect again. An option of 1 marks a refresh, which stays silent.
 */
#include <gtest/gtest.h>

#include "game/binding/setter_audio_clip.h"
#include "game/binding/setter_audio_source.h"
#include "game/binding/setter_vibrate.h"
#include "setter_fixture.h"

using game::SetterAudioClip;
using game::SetterAudioSource;
using game::SetterVibrate;
using game::VibrateType;

namespace {

using namespace settertest;

class AudioClipSetterTest : public SetterFixture {
  protected:
    void SetUp() override {
        SetterFixture::SetUp();
        Node* speaker = Add("Speaker");
        source = speaker->AddComponent<AudioSource>();
        // With this off, the plays recorded later come from the setters and not from the source
        // waking up.
        source->SetPlayOnAwake(false);
        tap = MakeClip("tap");
        ok = MakeClip("ok");
        Step();
    }
    // Clips and volumes are matched by position, and a clip without a volume entry plays at full
    // volume. Each call adds a new button, while the source is shared, so several setters can
    // compete for one frame.
    SetterAudioClip* MakeSetter(std::vector<std::shared_ptr<AudioClip>> clips,
                                std::vector<float> volumes = {}) {
        auto* setter = Add("Button")->AddComponent<SetterAudioClip>();
        setter->SetAudioSource(source);
        setter->SetAudioClips(std::move(clips));
        setter->SetVolumes(std::move(volumes));
        return setter;
    }
    AudioSource* source = nullptr;
    std::shared_ptr<AudioClip> tap, ok;
};

TEST_F(AudioClipSetterTest, AClipSoundsOncePerFrameAcrossSetters) {
    auto* a = MakeSetter({tap, ok});
    auto* b = MakeSetter({tap});
    a->Set(0);
    // Dropped, because a has already played tap in this frame. The limit goes by clip and not by
    // setter, which is why ok still plays next.
    b->Set(0);
    a->Set(1);  // another clip in the same frame still plays
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"tap", "ok"}));
    Step();
    b->Set(0);
    // Now b was first, so this call is the dropped one and the list grows by a single tap.
    a->Set(0);
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"tap", "ok", "tap"}));
}

TEST_F(AudioClipSetterTest, VolumeEntriesAndGuards) {
    auto* setter = MakeSetter({tap, ok, nullptr}, {0.25f});
    setter->Set(0);
    setter->Set(1);  // no volume entry: full volume
    EXPECT_NEAR(sounds->Plays().at(0).volume, 0.25f, 1e-6f);
    EXPECT_NEAR(sounds->Plays().at(1).volume, 1.0f, 1e-6f);
    Step();
    // The step before this opens a new frame, so the silence checked below cannot come from tap
    // having sounded already.
    sounds->ClearPlays();
    setter->Set(0, 1);  // a silent refresh
    setter->Set(2);     // no clip
    setter->Set(3);     // past the end
    setter->Set(-1);
    EXPECT_TRUE(sounds->Plays().empty());
    // A refresh does not use up the frame for a real play.
    setter->Set(0);
    EXPECT_EQ(PlayedClips(), std::vector<std::string>{"tap"});

    // Tap has just played in this frame. Without a step, the next silence could be due to the
    // frame limit instead of the missing source.
    Step();
    sounds->ClearPlays();
    setter->SetAudioSource(nullptr);
    setter->Set(0);
    EXPECT_TRUE(sounds->Plays().empty());
}

TEST_F(AudioClipSetterTest, ForcedToZeroPlaysTheFirstClip) {
    auto* setter = MakeSetter({tap, ok});
    setter->SetForceIndexToZero(true);
    setter->Set(1);
    EXPECT_EQ(PlayedClips(), std::vector<std::string>{"tap"});
}

TEST_F(AudioClipSetterTest, AudioSourceSetterConfiguresTheSource) {
    auto* setter = Add("Config")->AddComponent<SetterAudioSource>();
    setter->SetTarget(source);
    // The lists differ in length on purpose of the second call: each one is looked up separately,
    // and a list without entry 1 leaves its property unchanged.
    setter->SetClip({tap, nullptr});
    setter->SetMute({true, false});
    setter->SetLoop({true});
    setter->SetPrioritiy({10, 20});
    setter->SetVolume({0.5f, 0.75f});
    setter->SetPitch({1.5f});
    setter->SetStereoPan({-0.5f});
    setter->SetSpatialBlend({0.3f});
    setter->SetReverbZoneMix({0.2f});

    setter->Set(0);
    EXPECT_EQ(source->Clip(), tap);
    EXPECT_TRUE(source->Mute());
    EXPECT_TRUE(source->Loop());
    EXPECT_EQ(source->Priority(), 10);
    EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
    EXPECT_FLOAT_EQ(source->Pitch(), 1.5f);
    EXPECT_FLOAT_EQ(source->PanStereo(), -0.5f);
    EXPECT_FLOAT_EQ(source->SpatialBlend(), 0.3f);
    EXPECT_FLOAT_EQ(source->ReverbZoneMix(), 0.2f);

    // Entry 1: the clip entry is empty and several lists are shorter; those stay.
    setter->Set(1);
    EXPECT_EQ(source->Clip(), tap);
    EXPECT_FALSE(source->Mute());
    EXPECT_TRUE(source->Loop());
    EXPECT_EQ(source->Priority(), 20);
    EXPECT_FLOAT_EQ(source->Volume(), 0.75f);
    EXPECT_FLOAT_EQ(source->Pitch(), 1.5f);

    // Entry 0 would bring the volume back to 0.5, so the 0.75 that remains shows that nothing was
    // applied. The same holds for the call without a target.
    setter->Set(-1);
    EXPECT_FLOAT_EQ(source->Volume(), 0.75f);
    setter->SetTarget(nullptr);
    setter->Set(0);
    EXPECT_FLOAT_EQ(source->Volume(), 0.75f);
}

class VibrateSetterTest : public SetterFixture {
  protected:
    void SetUp() override {
        SetterFixture::SetUp();
        vibrate = Add("Device")->AddComponent<game::Vibrate>();
        setter = Add("Button")->AddComponent<SetterVibrate>();
        setter->SetVibrate(vibrate);
        setter->SetTypes({VibrateType::Weak, VibrateType::Medium});
        Step();
    }
    static int Vibrations() {
        int n = 0;
        // The comparison adds 1 for a vibrate call and 0 for other calls that reach the bridge.
        for (const auto& call : AndroidBridge::Calls()) n += call.method == "vibrate";
        return n;
    }
    game::Vibrate* vibrate = nullptr;
    SetterVibrate* setter = nullptr;
};

TEST_F(VibrateSetterTest, VibratesForUserChangesUnlessMuted) {
    struct Case {
        const char* name;
        bool mute, ignoreMute;
        int index, option;
        std::vector<std::string> expected;
    };
    // The expected strings are the bridge calls with their argument: 30 for Weak and 45 for
    // Medium. An empty list means that no vibrate call was made.
    const std::vector<Case> cases{
        {"weak", false, false, 0, 0, {"vibrate(30)"}},
        {"medium", false, false, 1, 0, {"vibrate(45)"}},
        {"refresh", false, false, 0, 1, {}},
        {"past the end", false, false, 2, 0, {}},
        {"negative", false, false, -1, 0, {}},
        {"muted", true, false, 0, 0, {}},
        {"muted, ignored", true, true, 0, 0, {"vibrate(30)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AndroidBridge::ClearCalls();
        vibrate->Mute().SetValue(c.mute);
        setter->SetIgnoreMute(c.ignoreMute);
        // Opens a new frame for each case. Otherwise the vibration of "weak" would use up the
        // frame, and "medium" would stay silent.
        Step();
        setter->Set(c.index, c.option);
        std::vector<std::string> seen;
        for (const auto& call : AndroidBridge::Calls())
            if (call.method == "vibrate") seen.push_back(call.ToString());
        EXPECT_EQ(seen, c.expected);
    }
}

TEST_F(VibrateSetterTest, TwoButtonsInOneFrameGiveOneVibration) {
    auto* other = Add("Other")->AddComponent<SetterVibrate>();
    other->SetVibrate(vibrate);
    other->SetTypes({VibrateType::Heavy});
    Step();
    setter->Set(1);
    // A different type on a different setter, yet dropped, because the frame already had its
    // vibration. In the next frame the same call goes through.
    other->Set(0);
    EXPECT_EQ(Vibrations(), 1);
    Step();
    other->Set(0);
    EXPECT_EQ(Vibrations(), 2);
}

TEST_F(VibrateSetterTest, WithoutAVibrateNothingHappens) {
    setter->SetVibrate(nullptr);
    setter->Set(0);
    EXPECT_EQ(Vibrations(), 0);
}

}  // namespace
