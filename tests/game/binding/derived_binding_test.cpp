// Bindable values computed from the clock, other date-times, audio sources and the version.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "binding_scene_fixture.h"
#include "engine/core/time_span.h"
#include "game/binding/binding_date_time_from_date_time.h"
#include "game/binding/binding_date_time_now.h"
#include "game/binding/binding_float_from_audio_source_volume.h"
#include "game/binding/binding_int_from_audio_source_mute.h"
#include "game/binding/binding_int_from_date_time_now.h"
#include "game/binding/binding_string_from_application_version.h"

namespace bindingtest {
namespace {

using game::BindingDateTime;
using game::BindingInt_FromDateTimeNow;

constexpr std::int64_t kHour = TimeSpan::TicksPerHour;
// The window tests and NowIsTheClockEveryFrame rely on the fixture's clock standing at this
// instant before they move it.
const DateTime kNoon(2026, 12, 24, 12, 0, 0, DateTimeKind::Utc);

class DerivedBindingTest : public BindingSceneFixture {
  protected:
    // Each call makes a new root node, so components added this way never share a node, even when
    // the same name is passed twice.
    template <class T>
    T* Add(const char* name) {
        return GetScene().CreateRoot(name)->AddComponent<T>();
    }
    BindingDateTime* At(DateTime value) {
        auto* b = Add<BindingDateTime>("Time");
        b->SetValue(value);
        return b;
    }
};

TEST_F(DerivedBindingTest, AnOpenWindowIsAlwaysInside) {
    auto* window = Add<BindingInt_FromDateTimeNow>("W");
    // With neither a start nor an end set, no time lies outside the window.
    Step();
    EXPECT_EQ(window->Value(), 1);
    window->SetInvert(true);
    // The 0 below comes from inverting the constant 1; had this write been stored and shown, the
    // value would be 1.
    window->SetValue(1);  // ignored
    Step();
    EXPECT_EQ(window->Value(), 0);
}

TEST_F(DerivedBindingTest, TheWindowIncludesItsStartAndExcludesItsEnd) {
    auto* window = Add<BindingInt_FromDateTimeNow>("W");
    window->SetStart(At(kNoon));
    window->SetEnd(At(kNoon + TimeSpan(kHour)));
    // Refresh recomputes at once, so the first check needs no frame; the later ones let Step do
    // it.
    window->Refresh();
    EXPECT_EQ(window->Value(), 1);

    // One tick short of 13:00 is still inside. The single tick added next lands exactly on the
    // end, which is already outside.
    clock.Advance(TimeSpan(kHour - 1));
    Step();
    EXPECT_EQ(window->Value(), 1);
    clock.Advance(TimeSpan(1));
    Step();
    EXPECT_EQ(window->Value(), 0);
}

struct WindowCase {
    const char* what;
    DateTime now;
    std::int32_t inside;
};

// A window from 23:30 to 00:30 of the next day, given as a start at 22:00 moved by offsets.
TEST_F(DerivedBindingTest, AWindowAcrossMidnightFollowsTheClockBothWays) {
    auto* window = Add<BindingInt_FromDateTimeNow>("W");
    window->SetStart(At(DateTime(2026, 12, 24, 22, 0, 0, DateTimeKind::Utc)));
    // Offsets are whole ticks, so multiply before dividing: kHour * 3 / 2 is an hour and a half,
    // while 3 / 2 * kHour would be one hour. 22:00 becomes 23:30.
    window->SetStartOffset(kHour * 3 / 2);
    // Both ends read the same binding but keep their own offsets, so the end is 22:00 plus two and
    // a half hours, 00:30 on the 25th.
    window->SetEnd(window->Start());
    window->SetEndOffset(kHour * 5 / 2);
    const WindowCase cases[] = {
        {"before", DateTime(2026, 12, 24, 23, 29, 59, DateTimeKind::Utc), 0},
        {"at the start", DateTime(2026, 12, 24, 23, 30, 0, DateTimeKind::Utc), 1},
        {"last tick of the day", DateTime(2026, 12, 25, 0, 0, 0, DateTimeKind::Utc) - TimeSpan(1),
         1},
        {"midnight", DateTime(2026, 12, 25, 0, 0, 0, DateTimeKind::Utc), 1},
        {"at the end", DateTime(2026, 12, 25, 0, 30, 0, DateTimeKind::Utc), 0},
        {"clock set back a day", DateTime(2026, 12, 24, 0, 10, 0, DateTimeKind::Utc), 0},
        {"clock set back into it", DateTime(2026, 12, 24, 23, 45, 0, DateTimeKind::Utc), 1},
    };
    // The order of the cases matters, as one window lives through them all and the last two move
    // its clock backwards. At 00:10 on the 24th the time of day would fit between 23:30 and 00:30,
    // but the date does not, so the 0 shows that whole instants are compared. The last case needs
    // the window to open again after it has closed.
    for (const auto& c : cases) {
        clock.Set(c.now);
        Step();
        EXPECT_EQ(window->Value(), c.inside) << c.what;
    }
}

TEST_F(DerivedBindingTest, TheWindowPublishesOnlyChangesAndSaturatesItsOffsets) {
    auto* window = Add<BindingInt_FromDateTimeNow>("W");
    window->SetStart(At(kNoon + TimeSpan(kHour)));
    window->SetEnd(window->Start());
    // 13:00 plus the largest 64-bit count does not fit, so the end has to stop at the limit. If it
    // wrapped to an early date, the window would still be shut in 9999.
    window->SetEndOffset(std::numeric_limits<std::int64_t>::max());
    window->Refresh();
    std::vector<std::int32_t> seen;
    auto sub = window->AsObservable().Subscribe([&seen](std::int32_t v) { seen.push_back(v); });
    // Subscribing delivers the current 0. These three frames and two of the three after the clock
    // jump must add nothing, which leaves exactly 0 and 1.
    Steps(3);
    clock.Set(DateTime(9999, 12, 31, 0, 0, 0, DateTimeKind::Utc));
    Steps(3);
    EXPECT_EQ(seen, (std::vector<std::int32_t>{0, 1}));
    sub.Dispose();
}

TEST_F(DerivedBindingTest, ALocalStartDenotesTheSameInstant) {
    auto* local = Add<game::BindingDateTime_FromDateTime>("Local");
    local->SetSource(At(kNoon));
    // Where the local zone is not UTC, the local value has a different tick count from kNoon.
    // Comparing raw ticks would then move the start by the zone's offset.
    local->SetToLocal(true);
    auto* window = Add<BindingInt_FromDateTimeNow>("W");
    window->SetStart(local);
    window->Refresh();
    EXPECT_EQ(window->Value(), 1);
    // One tick before noon is outside, which pins the start to the exact instant.
    clock.Advance(TimeSpan(-1));
    window->Refresh();
    EXPECT_EQ(window->Value(), 0);
}

TEST_F(DerivedBindingTest, NowIsTheClockEveryFrame) {
    auto* now = Add<game::BindingDateTime_Now>("Now");
    int published = 0;
    auto sub = now->AsObservable().Subscribe([&] { ++published; });
    EXPECT_EQ(now->Value(), kNoon);
    clock.Advance(TimeSpan(10));
    Step();
    clock.Advance(TimeSpan(10));
    Step();
    EXPECT_EQ(now->Value(), kNoon + TimeSpan(20));
    // One publication comes from subscribing and one from each of the two steps.
    EXPECT_EQ(published, 3);
    sub.Dispose();
}

TEST_F(DerivedBindingTest, AConvertedDateTimeIsLocalPlusOffsetAndIgnoresWrites) {
    auto* source = At(kNoon);
    auto* view = Add<game::BindingDateTime_FromDateTime>("View");
    view->SetSource(source);
    view->SetToLocal(true);
    view->SetOffset(kHour);
    std::vector<DateTime> seen;
    auto sub = view->AsObservable().Subscribe([&seen](const DateTime& v) { seen.push_back(v); });
    // The offset is added after the conversion to local time.
    EXPECT_EQ(view->Value().Ticks(), kNoon.ToLocalTime().Ticks() + kHour);
    EXPECT_EQ(view->Value().Kind(), DateTimeKind::Local);

    view->SetValue(kNoon);
    EXPECT_EQ(view->Value().Ticks(), kNoon.ToLocalTime().Ticks() + kHour);
    // The change passes through the view without a frame. The ignored write above published
    // nothing, so this is only the second value seen.
    source->SetValue(kNoon + TimeSpan(kHour));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].Ticks(), kNoon.ToLocalTime().Ticks() + 2 * kHour);

    // Near the end of the calendar the offset saturates.
    source->SetValue(DateTime(DateTime::MaxTicks, DateTimeKind::Utc));
    // Without the conversion no zone shift can hide the result: the hour of offset is still set
    // and would pass the last tick, so the value stays at MaxTicks.
    view->SetToLocal(false);
    EXPECT_EQ(view->Value().Ticks(), DateTime::MaxTicks);
    sub.Dispose();
}

TEST_F(DerivedBindingTest, AudioSourceMuteAndVolumeReadAndWriteTheSource) {
    auto* source = Add<AudioSource>("Src");
    auto* mute = source->GetNode()->AddComponent<game::BindingInt_FromAudioSource_mute>();
    auto* volume = source->GetNode()->AddComponent<game::BindingFloat_FromAudioSource_volume>();
    mute->SetReference(source);
    mute->SetInvert(true);
    volume->SetReference(source);

    EXPECT_EQ(mute->Value(), 1);  // not muted, inverted
    std::vector<std::int32_t> seen;
    auto sub = mute->AsObservable().Subscribe([&seen](std::int32_t v) { seen.push_back(v); });
    // The source is changed behind the binding's back, so the subscriber hears of it only once a
    // frame has run.
    source->SetMute(true);
    Step();
    EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 0}));
    // Writes are inverted as well: 1 means not muted, so the source is unmuted.
    mute->SetValue(1);
    EXPECT_FALSE(source->Mute());

    // Volumes are held to the range 0 to 1, so 1.5 arrives as 1 and -1 as 0.
    volume->SetValue(1.5f);
    EXPECT_FLOAT_EQ(source->Volume(), 1);
    volume->SetValue(-1);
    EXPECT_FLOAT_EQ(volume->Value(), 0);
    sub.Dispose();
}

TEST_F(DerivedBindingTest, TheVersionIsTheApplicationsAndCannotBeWritten) {
    auto* version = Add<game::BindingString_FromApplication_version>("Version");
    version->SetValue("9.9");
    EXPECT_EQ(version->Value(), Application::Version());
    // Asking for a format leaves the version text unchanged.
    EXPECT_EQ(version->ToString("G"), Application::Version());
}

}  // namespace
}  // namespace bindingtest
