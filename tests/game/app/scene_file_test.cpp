/*
 * Loads one scene file and checks that the values written in it reach the live components. The
 * first test follows a whole start: the device locale is set, the file is loaded, App's settings,
 * the language choice and the activator's work are checked, and then one frame lets the presenter
 * hear the first screen. It ends by switching the language through the index binding. The second
 * test loads the same file and reads the bindable values under "Values", one or more for each
 * value type.
 */
#include <gtest/gtest.h>

#include <string>

#include "app_fixture.h"
#include "engine/audio/audio_source_component.h"
#include "engine/ui/input_field.h"
#include "engine/ui/mask.h"
#include "engine/ui/text.h"
#include "game/app/app.h"
#include "game/app/scene.h"
#include "game/binding/binding_bounds.h"
#include "game/binding/binding_color.h"
#include "game/binding/binding_date_time.h"
#include "game/binding/binding_double.h"
#include "game/binding/binding_float.h"
#include "game/binding/binding_int.h"
#include "game/binding/binding_long.h"
#include "game/binding/binding_quaternion.h"
#include "game/binding/binding_rect.h"
#include "game/binding/binding_string.h"
#include "game/binding/binding_vector2.h"
#include "game/binding/binding_vector3.h"
#include "game/binding/binding_vector4.h"
#include "game/localize/binding_string_language_list.h"
#include "game/localize/localize_script.h"
#include "game/util/audio_extension.h"
#include "tween/library.h"

namespace {

// The two parts are joined at compile time, so QUORREL_TEST_DATA has to be a string literal.
const char* kFixture = QUORREL_TEST_DATA "/assets/scene/startup.json";

TEST_F(AppTest, FixtureSceneConfiguresStartUpThroughItsFieldNames) {
    // Has to precede the load, because the language is picked while the scene loads; "ja_JP" then
    // gives the culture "ja-JP" and the language code "ja".
    engine::Application::SetDeviceLocale(std::string("ja_JP"));
    engine::SceneLoader loader;
    // No frame runs before Frame() below, so the checks up to there see what loading alone has
    // done.
    loader.Load(Scene(), kFixture);

    // App's creation steps, from its fields.
    auto* app = Get<game::App>("App");
    EXPECT_EQ(app->AppNumber(), 42);
    EXPECT_EQ(app->AppleAppID(), 123456);
    EXPECT_TRUE(app->Amazon());
    EXPECT_FALSE(app->InitWorldRanking());
    // The debug culture is kept as a value but does not win here: the current culture checked
    // below is still the device's ja-JP.
    EXPECT_EQ(app->DebugCultureInfo(), "en-US");
    EXPECT_EQ(app->DebugTimeScale().Value(), 0.5f);
    // From here on the checks read static state of the engine, the tween library and the audio
    // helper, which the load has changed, not fields of App.
    EXPECT_EQ(engine::Application::TargetFrameRate(), 30);
    EXPECT_EQ(tween::DefaultAutoPlay(), tween::AutoPlay::AutoPlaySequences);
    EXPECT_TRUE(engine::Log::Enabled());
    EXPECT_EQ(engine::Culture::Current().Name(), "ja-JP");
    EXPECT_EQ(game::AudioExtension::DefaultSource(), Get<engine::AudioSource>("Sound"));

    // The language list picked the device's language and switched every element, the one on
    // the hidden dialog too; the one without Japanese shows English.
    auto* list = Get<game::BindingString_LanguageList>("Settings");
    EXPECT_EQ(list->Value(), "ja");
    // The index and the code describe one choice: with three languages the indices run from 0 to
    // 2, where 1 is "ja" and 2 is "de".
    EXPECT_EQ(Get<game::BindingInt>("Settings")->Value(), 1);
    EXPECT_EQ(Get<game::BindingInt>("Settings")->Max(), 2);  // narrowed to the three languages
    EXPECT_EQ(game::LocalizeScript::LanguageCode(), "ja");
    auto* title = Get<game::LocalizeScript>("Canvas/Title");
    EXPECT_EQ(title->GetChildComponent<engine::Text>()->GetText(), "地図パズル");
    // The frame stays active although only the text of the chosen language is shown.
    EXPECT_TRUE(Scene().Find("Canvas/Title/_Frame")->ActiveSelf());
    EXPECT_TRUE(Scene().Find("Canvas/Dialog/Caption/en")->ActiveSelf());
    EXPECT_FALSE(Scene().Find("Canvas/Dialog/Caption/de")->ActiveSelf());

    // The activator opened the dialog, closed the debug panel and switched the mask off; the
    // dialog's field took the Japanese prompt as its placeholder.
    EXPECT_TRUE(Scene().Find("Canvas/Dialog")->ActiveSelf());
    EXPECT_FALSE(Scene().Find("Canvas/Debug")->ActiveSelf());
    EXPECT_FALSE(Get<engine::Mask>("Canvas/Clip")->Enabled());
    // Compares pointers: the placeholder must be that very Text component, not one with equal
    // words.
    EXPECT_EQ(Get<engine::InputField>("Canvas/Dialog/Field")->Placeholder(),
              Get<engine::Text>("Canvas/Dialog/Prompt/ja"));

    // First frame: the presenter is initialised and hears the configured first screen.
    Frame();
    auto* screens = Get<game::Scene>("App");
    EXPECT_EQ(screens->Current(), game::SceneEnum::Menu);
    // The order counts: Awake, then Initialize, then the screen change, with Launch as the screen
    // before Menu.
    EXPECT_EQ(TestPresenter::Journal(),
              (std::vector<std::string>{"dialog.Awake", "dialog.Initialize",
                                        "dialog.saw Menu after Launch"}));

    // Switching through the index binding reaches every element.
    Get<game::BindingInt>("Settings")->SetValue(2);
    EXPECT_EQ(list->Value(), "de");
    EXPECT_EQ(Get<game::LocalizeScript>("Canvas/Dialog/Caption")
                  ->GetChildComponent<engine::Text>()
                  ->GetText(),
              "Name (de)");
    EXPECT_EQ(title->GetChildComponent<engine::Text>()->GetText(), "Map Puzzle");
}

TEST_F(AppTest, FixtureSceneGivesEveryBindableValueItsConfiguredValue) {
    engine::SceneLoader loader;
    loader.Load(Scene(), kFixture);
    auto* coins = Get<game::BindingInt>("Values/Coins");
    EXPECT_EQ(coins->Value(), 2);
    // 10 is beyond this binding's limit, so the value read back is 3.
    coins->SetValue(10);
    EXPECT_EQ(coins->Value(), 3);
    auto* volume = Get<game::BindingFloat>("Values/Volume");
    EXPECT_EQ(volume->Value(), 0.25f);
    EXPECT_EQ(volume->Max(), 1.0f);
    // This is 2^53 + 1, which a double cannot hold: a loader that went through double would give a
    // value ending in 992.
    EXPECT_EQ(Get<game::BindingLong>("Values/Big")->Value(), 9007199254740993);
    EXPECT_EQ(Get<game::BindingDouble>("Values/Ratio")->Value(), 0.125);
    // An unset string is nullopt, which differs from an empty one.
    EXPECT_EQ(Get<game::BindingString>("Values/Name")->Value(), std::nullopt);
    // An alpha of 128/255 is about 0.502, so one rounded to 0.5 would not match exactly.
    EXPECT_TRUE(Get<game::BindingColor>("Values/Tint")
                    ->Value()
                    .Exact(engine::Color(1, 0, 0, 128 / 255.0f)));
    EXPECT_TRUE(Get<game::BindingColor>("Values/White")->Value().Exact(engine::Color::White()));
    EXPECT_EQ(Get<game::BindingVector2>("Values/Offset")->Value(), engine::Vector2(1, 2));
    EXPECT_EQ(Get<game::BindingVector3>("Values/Spot")->Value(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(Get<game::BindingVector4>("Values/Corners")->Value(), engine::Vector4(1, 2, 3, 4));
    EXPECT_EQ(Get<game::BindingQuaternion>("Values/Turn")->ToString("F0"), "(0, 0, 0, 1)");
    EXPECT_EQ(Get<game::BindingRect>("Values/Area")->Value(), engine::Rect(0, 0, 10, 20));
    EXPECT_EQ(Get<game::BindingBounds>("Values/Box")->ToString("F0"),
              "Center: (1, 2, 3), Extents: (4, 5, 6)");
    const engine::DateTime end = Get<game::BindingDateTime>("Values/RewardEnd")->Value();
    EXPECT_EQ(end, engine::DateTime(2024, 3, 1, 3, 0, 0, engine::DateTimeKind::Utc));
    // Checked by itself, so the test does not depend on whether equality looks at the kind.
    EXPECT_EQ(end.Kind(), engine::DateTimeKind::Utc);
}

}  // namespace
