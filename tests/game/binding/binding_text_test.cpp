/*
 * Checks how bindable values turn into text, both through ToString and through the text stream of
 * AsObservableString. Numbers follow the given culture, or the current one if none is given.
 * Composite values are written the invariant way whatever the culture, and dates follow the
 * current culture even when another is passed. A format that does not fit falls back to the
 * general text.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/culture.h"
#include "engine/platform/format.h"
#include "game/binding/binding_bounds.h"
#include "game/binding/binding_color.h"
#include "game/binding/binding_date_time.h"
#include "game/binding/binding_double.h"
#include "game/binding/binding_float.h"
#include "game/binding/binding_int.h"
#include "game/binding/binding_long.h"
#include "game/binding/binding_quaternion.h"
#include "game/binding/binding_rect.h"
#include "game/binding/binding_text.h"
#include "game/binding/binding_vector2.h"
#include "game/binding/binding_vector3.h"
#include "game/binding/binding_vector4.h"
#include "rx/composite_disposable.h"

using engine::Culture;

namespace {

class BindingTextTest : public ::testing::Test {
  protected:
    // The current culture is process-wide, so a test that switches to German must not leave it set
    // for the next one.
    void TearDown() override { Culture::ResetCurrentForTests(); }
    template <class T>
    T* Add() {
        return scene_.CreateRoot("Binding")->AddComponent<T>();
    }
    engine::Engine engine_;
    // Refers into engine_ and therefore has to be declared after it.
    engine::Scene& scene_ = engine_.GetScene();
    const Culture german_ = *Culture::Find("de-DE");
};

TEST_F(BindingTextTest, NumbersUseTheFormatAndTheGivenCulture) {
    auto* i = Add<game::BindingInt>();
    i->SetValue(7);
    auto* l = Add<game::BindingLong>();
    l->SetValue(1234567);
    auto* f = Add<game::BindingFloat>();
    f->SetValue(1.25f);
    auto* d = Add<game::BindingDouble>();
    d->SetValue(0.1);

    const Culture inv = Culture::Invariant();
    struct Case {
        game::BindingBase* binding;
        const char* format;
        const Culture* culture;
        const char* text;
    };
    // The cases fix padding, grouping and rounding. "D3" pads 7 to "007", "F1" rounds the tie 1.25
    // up to 1.3 where rounding to even would give 1.2, and "P0" multiplies 0.1 by 100. An empty
    // format gives the shortest text, such as "0.1".
    const Case cases[] = {
        {i, "D3", &inv, "007"},
        {i, "", &inv, "7"},
        {i, "00.0", &inv, "07.0"},
        {l, "N0", &inv, "1,234,567"},
        {l, "N0", &german_, "1.234.567"},
        {f, "F1", &inv, "1.3"},
        {f, "F1", &german_, "1,3"},
        {f, "", &inv, "1.25"},
        {d, "", &inv, "0.1"},
        {d, "P0", &inv, "10 %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.binding->ToString(c.format, *c.culture), c.text) << c.format;
}

TEST_F(BindingTextTest, OneArgumentFormsUseTheCurrentCulture) {
    auto* f = Add<game::BindingFloat>();
    f->SetValue(2.5f);
    Culture::SetCurrent(german_);
    EXPECT_EQ(f->ToString("F2"), "2,50");
    std::vector<std::optional<std::string>> texts;
    rx::CompositeDisposable d;
    d.Add(f->AsObservableString("F1").Subscribe(
        [&](const std::optional<std::string>& t) { texts.push_back(t); }));
    f->SetValue(3.25f);
    // Setting the same number again is not a change, so no third text appears.
    f->SetValue(3.25f);
    // The first text is the 2.5 held at subscription, the second is 3.25 rounded to one decimal.
    EXPECT_EQ(texts, (std::vector<std::optional<std::string>>{"2,5", "3,3"}));
}

TEST_F(BindingTextTest, TextStreamPublishesPerValueChangeEvenWhenTheTextRepeats) {
    auto* f = Add<game::BindingFloat>();
    std::vector<std::optional<std::string>> texts;
    rx::CompositeDisposable d;
    d.Add(f->AsObservableString("F0", Culture::Invariant())
              .Subscribe([&](const std::optional<std::string>& t) { texts.push_back(t); }));
    // "F0" gives "0" for both 0 and 0.2. Repeats are judged by the number and not by its text, so
    // the second "0" is published as well.
    f->SetValue(0.2f);
    EXPECT_EQ(texts, (std::vector<std::optional<std::string>>{"0", "0"}));
}

TEST_F(BindingTextTest, CompositeValuesUseTheInvariantCulture) {
    // German is both the current culture and the one passed below. A decimal comma in any result
    // would show that one of them had been used.
    Culture::SetCurrent(german_);
    auto* color = Add<game::BindingColor>();
    color->SetValue({1, 0.5f, 0.25f, 1});
    auto* v2 = Add<game::BindingVector2>();
    v2->SetValue({1.5f, -2});
    auto* v3 = Add<game::BindingVector3>();
    v3->SetValue({1, 2, 3});
    auto* v4 = Add<game::BindingVector4>();
    v4->SetValue({1, 2, 3, 4});
    // Left unset, so it holds the identity rotation and prints as (0, 0, 0, 1).
    auto* q = Add<game::BindingQuaternion>();
    auto* rect = Add<game::BindingRect>();
    rect->SetValue({1, 2, 30, 40});
    auto* bounds = Add<game::BindingBounds>();
    bounds->SetValue({{1, 2, 3}, {0.5f, 0.5f, 0.5f}});

    struct Case {
        game::BindingBase* binding;
        const char* format;
        const char* text;
    };
    // With an empty format colours show three decimals and vectors two. A given format applies to
    // each component: "F0" turns 1.5 into 2, and "F1" turns 0.25 into 0.3.
    const Case cases[] = {
        {color, "", "RGBA(1.000, 0.500, 0.250, 1.000)"},
        {color, "F1", "RGBA(1.0, 0.5, 0.3, 1.0)"},
        {v2, "", "(1.50, -2.00)"},
        {v2, "F0", "(2, -2)"},
        {v3, "F1", "(1.0, 2.0, 3.0)"},
        {v4, "", "(1.00, 2.00, 3.00, 4.00)"},
        {q, "F0", "(0, 0, 0, 1)"},
        {rect, "F0", "(x:1, y:2, width:30, height:40)"},
        {bounds, "F1", "Center: (1.0, 2.0, 3.0), Extents: (0.5, 0.5, 0.5)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.binding->ToString(c.format, german_), c.text) << c.text;
        EXPECT_EQ(c.binding->ToString(c.format), c.text) << c.text;
    }
}

TEST_F(BindingTextTest, DateTimesUseTheCurrentCultureWhateverTheProvider) {
    // With local time equal to UTC the hour stays 14 whether or not the value is converted to
    // local time before formatting.
    setenv("TZ", "UTC0", 1);
    auto* b = Add<game::BindingDateTime>();
    b->SetValue(engine::DateTime(2024, 3, 1, 14, 5, 0, engine::DateTimeKind::Utc));
    Culture::SetCurrent(german_);
    // The expected text comes from the engine's own formatter, so the test pins down which culture
    // is used and not the German date layout itself.
    const std::string expected = engine::ToString(engine::FormatArg(b->Value()), "g", german_);
    EXPECT_EQ(b->ToString("g", Culture::Invariant()), expected);
    EXPECT_EQ(b->ToString("yyyyMMddHHmmss", Culture::Invariant()), "20240301140500");
    unsetenv("TZ");
}

TEST_F(BindingTextTest, AFormatThatDoesNotFitIsLoggedAndGivesTheGeneralText) {
    setenv("TZ", "UTC0", 1);
    auto* f = Add<game::BindingFloat>();
    f->SetValue(1.5f);
    auto* v = Add<game::BindingVector2>();
    v->SetValue({1.5f, 2});
    auto* d = Add<game::BindingDateTime>();
    d->SetValue(engine::DateTime(2024, 3, 1, 14, 5, 0, engine::DateTimeKind::Utc));
    Culture::SetCurrent(Culture::Invariant());
    struct Case {
        const game::BindingBase* binding;
        const char* format;
        std::string text;
    };
    // "D2" is for whole numbers, a precision of 999 is refused, and neither "X" nor "Q" suits the
    // value it is paired with. The float and the vector fall back to their text for an empty
    // format, the date to "G".
    const Case cases[] = {
        {f, "D2", "1.5"},
        {f, "F999", "1.5"},
        {v, "X", "(1.50, 2.00)"},
        {d, "Q", engine::ToString(engine::FormatArg(d->Value()), "G", Culture::Invariant())},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so an error logged by one case cannot satisfy the next.
        engine::Log::Capture log;
        EXPECT_EQ(c.binding->ToString(c.format, Culture::Invariant()), c.text) << c.format;
        EXPECT_TRUE(log.Contains("FormatError")) << c.format;
    }
    // The stream form goes through the same conversion, so a subscriber is not torn down.
    std::vector<std::optional<std::string>> texts;
    rx::CompositeDisposable subscriptions;
    subscriptions.Add(
        f->AsObservableString("D2", Culture::Invariant())
            .Subscribe([&](const std::optional<std::string>& t) { texts.push_back(t); }));
    f->SetValue(2.25f);
    // Both values arrive in general form, so the subscription outlived the first failed
    // conversion.
    EXPECT_EQ(texts, (std::vector<std::optional<std::string>>{"1.5", "2.25"}));
    unsetenv("TZ");
}

}  // namespace
