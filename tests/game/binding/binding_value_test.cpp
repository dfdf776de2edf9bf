/*
 * Checks what bindable values store and publish. A set value is first brought into its stored
 * form, by clamping numbers to their bounds and converting dates to UTC, and is then compared with
 * the one held. Subscribers get the current value on subscribing and another only when the stored
 * value changes. The tests record these streams and compare the whole sequence, so a missing or
 * surplus publication shows up.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "game/binding/binding_color.h"
#include "game/binding/binding_date_time.h"
#include "game/binding/binding_double.h"
#include "game/binding/binding_float.h"
#include "game/binding/binding_int.h"
#include "game/binding/binding_long.h"
#include "game/binding/binding_quaternion.h"
#include "game/binding/binding_string.h"
#include "rx/composite_disposable.h"

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

namespace {

// Collects what a stream publishes. The subscription captures this, so a recorder must stay where
// it is once Watch has been called.
template <class T>
struct Recorder {
    std::vector<T> values;
    // Declared after values, so it is destroyed first and ends the subscriptions while the vector
    // still exists.
    rx::CompositeDisposable disposer;
    void Watch(const rx::Observable<T>& stream) {
        disposer.Add(stream.Subscribe([this](const T& v) { values.push_back(v); }));
    }
};

class BindingTest : public ::testing::Test {
  protected:
    template <class T>
    T* Add() {
        return scene_.CreateRoot("Binding")->AddComponent<T>();
    }
    engine::Engine engine_;
    engine::Scene& scene_ = engine_.GetScene();
};

TEST_F(BindingTest, RangeClampsOnSetAndPublishesOnlyChanges) {
    auto* b = Add<game::BindingInt>();
    b->SetMin(0);
    b->SetMax(3);
    Recorder<int> rec;
    rec.Watch(b->AsObservable());

    struct Step {
        int set;
        int stored;
    };
    // Traced from 0: 5 is stored as 3 and published, 7 becomes 3 again and is silent, -1 becomes
    // 0, 2 is published once though set twice, and 0 comes last.
    for (const Step s : {Step{5, 3}, Step{7, 3}, Step{-1, 0}, Step{2, 2}, Step{2, 2}, Step{0, 0}}) {
        b->SetValue(s.set);
        EXPECT_EQ(b->Value(), s.stored) << s.set;
    }
    // The current value at subscription, then one value per change.
    EXPECT_EQ(rec.values, (std::vector<int>{0, 3, 0, 2, 0}));

    // A late subscriber gets the current value at once.
    Recorder<int> late;
    late.Watch(b->AsObservable());
    EXPECT_EQ(late.values, (std::vector<int>{0}));
}

TEST_F(BindingTest, ChangingABoundNeitherReclampsNorPublishes) {
    auto* b = Add<game::BindingInt>();
    b->SetValue(10);
    Recorder<int> rec;
    rec.Watch(b->AsObservable());
    // The bound takes effect at the next SetValue. Until then the value of 10 stays above the new
    // maximum.
    b->SetMax(3);
    EXPECT_EQ(b->Value(), 10);
    EXPECT_EQ(rec.values.size(), 1u);
    // Min above Max: below Min gives Min, anything else above Max gives Max.
    b->SetMin(8);
    b->SetMax(4);
    b->SetValue(1);
    EXPECT_EQ(b->Value(), 8);
    // The minimum is tested first, so 6 gives 8. With Min 8 and Max 4 no input can satisfy both
    // bounds, and 9 passes the first test and then drops to 4.
    b->SetValue(6);  // below Min as well as above Max
    EXPECT_EQ(b->Value(), 8);
    b->SetValue(9);
    EXPECT_EQ(b->Value(), 4);
}

TEST_F(BindingTest, UnconfiguredBoundsAllowTheWholeType) {
    auto* i = Add<game::BindingInt>();
    auto* l = Add<game::BindingLong>();
    auto* f = Add<game::BindingFloat>();
    auto* d = Add<game::BindingDouble>();
    i->SetValue(std::numeric_limits<std::int32_t>::min());
    l->SetValue(std::numeric_limits<std::int64_t>::max());
    // Infinity lies outside even the default bounds, which end at the largest finite values.
    f->SetValue(-std::numeric_limits<float>::infinity());
    d->SetValue(1e300);
    EXPECT_EQ(i->Value(), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(l->Value(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(f->Value(), -std::numeric_limits<float>::max());  // clamped to the lowest float
    EXPECT_EQ(d->Value(), 1e300);
}

TEST_F(BindingTest, BooleanViewOfAnInt) {
    auto* b = Add<game::BindingInt>();
    struct Case {
        int value;
        bool invert;
        bool expected;
    };
    // Any number other than 0 counts as true, negative ones included, and invert flips the result.
    for (const Case c : {Case{0, false, false}, Case{0, true, true}, Case{2, false, true},
                         Case{-1, true, false}}) {
        b->SetValue(c.value);
        EXPECT_EQ(b->GetBool(c.invert), c.expected) << c.value << c.invert;
    }
    b->SetBool(true);
    EXPECT_EQ(b->Value(), 1);
    // Inverting applies to writing too: true is stored as 0 and false as 1, so GetBool with the
    // same flag returns what was set.
    b->SetBool(true, true);
    EXPECT_EQ(b->Value(), 0);
    b->SetBool(false, true);
    EXPECT_EQ(b->Value(), 1);

    // The bounds still apply.
    b->SetValue(0);
    b->SetMax(0);
    // True would be stored as 1, but the maximum of 0 clamps it, so the value stays 0 and still
    // reads as false.
    b->SetBool(true);
    EXPECT_EQ(b->Value(), 0);
}

TEST_F(BindingTest, BooleanStreamMapsEveryPublishedInt) {
    auto* b = Add<game::BindingInt>();
    Recorder<bool> rec;
    rec.Watch(b->AsObservableBool(true));
    b->SetValue(2);
    b->SetValue(3);  // same truth, still published
    b->SetValue(3);  // same int: nothing
    b->SetValue(0);
    // Inverted, the initial 0 gives true, 2 and 3 each give false, and the final 0 gives true
    // again. Repeats are dropped by comparing the ints, before they are mapped to bool.
    EXPECT_EQ(rec.values, (std::vector<bool>{true, false, false, true}));
}

// Subscribers run inside SetValue, so a value derived in a callback is up to date as soon as the
// outer call returns.
TEST_F(BindingTest, NestedSetsCompleteBeforeTheOuterSetReturns) {
    auto* source = Add<game::BindingInt>();
    auto* mirror = Add<game::BindingInt>();
    Recorder<int> rec;
    rec.Watch(mirror->AsObservable());
    rx::CompositeDisposable d;
    d.Add(source->AsObservable().Subscribe([mirror](const int& v) { mirror->SetValue(v * 10); }));
    source->SetValue(4);
    EXPECT_EQ(mirror->Value(), 40);
    // Subscribing sets the mirror to 0 * 10, which it already holds, so 0 appears once. Setting 4
    // then adds 40.
    EXPECT_EQ(rec.values, (std::vector<int>{0, 40}));
}

TEST_F(BindingTest, AbsentTextIsAValueOfItsOwn) {
    auto* b = Add<game::BindingString>();
    Recorder<std::optional<std::string>> rec;
    rec.Watch(b->AsObservable());
    EXPECT_EQ(b->Value(), std::nullopt);
    // Absent text stays absent and does not turn into an empty string.
    EXPECT_EQ(b->ToString("D3"), std::nullopt);
    b->SetValue("");
    b->SetValue("");
    b->SetValue(std::nullopt);
    b->SetValue("ja");
    EXPECT_EQ(b->ToString("N2"), "ja");  // the format does not apply to text
    // Absent and empty text differ, so each switch between them is published. Only the second ""
    // repeats its predecessor and is dropped.
    EXPECT_EQ(rec.values,
              (std::vector<std::optional<std::string>>{std::nullopt, "", std::nullopt, "ja"}));
}

TEST_F(BindingTest, UnconfiguredDefaults) {
    EXPECT_TRUE(Add<game::BindingColor>()->Value().Exact(engine::Color::White()));
    EXPECT_EQ(Add<game::BindingInt>()->Value(), 0);
    EXPECT_EQ(Add<game::BindingDateTime>()->Value().Ticks(), 0);
    // Setting the unconfigured rotation again publishes nothing.
    auto* q = Add<game::BindingQuaternion>();
    Recorder<engine::Quaternion> rec;
    rec.Watch(q->AsObservable());
    // The value read back must compare equal to the one held, so the count stays at the single
    // value received on subscribing.
    q->SetValue(q->Value());
    EXPECT_EQ(rec.values.size(), 1u);
}

// Local time is UTC+9 (no daylight saving) for these tests.
class BindingDateTimeTest : public BindingTest {
  protected:
    // Saves the zone before changing it, so TearDown can restore the old text or remove the
    // variable if there was none.
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        if (tz) savedTz_ = tz;
        setenv("TZ", "JST-9", 1);
    }
    void TearDown() override {
        if (savedTz_)
            setenv("TZ", savedTz_->c_str(), 1);
        else
            unsetenv("TZ");
    }
    std::optional<std::string> savedTz_;
};

TEST_F(BindingDateTimeTest, StoresUtcTicksAndReadsBackInUtc) {
    auto* b = Add<game::BindingDateTime>();
    Recorder<DateTime> rec;
    rec.Watch(b->AsObservable());

    // 03:00 UTC is the same instant as 12:00 in the test zone, which is what the first two cases
    // below set.
    const DateTime utc(2024, 3, 1, 3, 0, 0, DateTimeKind::Utc);
    struct Case {
        const char* what;
        DateTime set;
    };
    const Case cases[] = {
        {"local", DateTime(2024, 3, 1, 12, 0, 0, DateTimeKind::Local)},
        {"unspecified counts as local", DateTime(2024, 3, 1, 12, 0, 0)},
        {"utc", utc},
    };
    for (const Case& c : cases) {
        b->SetValue(c.set);
        EXPECT_EQ(b->Value().Ticks(), utc.Ticks()) << c.what;
        EXPECT_EQ(b->Value().Kind(), DateTimeKind::Utc) << c.what;
    }
    // The same instant three times: one change only.
    ASSERT_EQ(rec.values.size(), 2u);
    EXPECT_EQ(rec.values[1].Ticks(), utc.Ticks());
    EXPECT_EQ(rec.values[1].Kind(), DateTimeKind::Utc);
}

// The clock is fixed, so repeated calls see the same now and the ticks can be compared exactly.
TEST_F(BindingDateTimeTest, SetNowAndReset) {
    const DateTime now(2030, 1, 2, 3, 4, 5, DateTimeKind::Utc);
    engine::ScopedClock clock(now);
    auto* b = Add<game::BindingDateTime>();

    b->SetNow();
    EXPECT_EQ(b->Value().Ticks(), now.Ticks());
    b->SetNow(true);  // local now is the same instant
    EXPECT_EQ(b->Value().Ticks(), now.Ticks());
    b->SetNow(TimeSpan::FromHours(1));
    EXPECT_EQ(b->Value().Ticks(), now.Ticks() + TimeSpan::TicksPerHour);
    // An offset that would leave the range of dates stops at its end: the largest span gives
    // MaxTicks and the smallest gives MinTicks.
    b->SetNow(TimeSpan::MaxValue());
    EXPECT_EQ(b->Value().Ticks(), DateTime::MaxTicks);
    b->SetNow(TimeSpan::MinValue(), true);
    EXPECT_EQ(b->Value().Ticks(), DateTime::MinTicks);

    // Puts a value other than 0 in place, so that Reset has something to clear.
    b->SetNow();
    b->Reset();
    EXPECT_EQ(b->Value().Ticks(), 0);
}

TEST(BindingDateTimeTicks, StoredTicksAreMaskedAndNeverThrow) {
    EXPECT_EQ(game::BindingDateTime::FromTicks(123).Ticks(), 123);
    // Bit 62 lies above the part that holds the ticks. The mask removes it and leaves 456.
    const std::int64_t flagged = (std::int64_t{1} << 62) | 456;  // a kind flag in the top bits
    EXPECT_EQ(game::BindingDateTime::FromTicks(flagged).Ticks(), 456);
    // -1 has all bits set, so what the mask leaves is still past the last date and is cut to
    // MaxTicks. One tick past the end is cut in the same way.
    EXPECT_EQ(game::BindingDateTime::FromTicks(-1).Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(game::BindingDateTime::FromTicks(DateTime::MaxTicks + 1).Ticks(), DateTime::MaxTicks);
}

}  // namespace
