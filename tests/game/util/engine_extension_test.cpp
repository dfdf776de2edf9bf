/*
 * Checks helpers over the engine: screen size, system version, scene search, destroyed-object
 * checks, UI rectangle geometry, scroll positions, and languages and cultures. The fixture gives
 * each test a fresh engine and scene, while the platform values are static and are reset after
 * each test. The geometry tests build small node trees with known anchors, so the expected numbers
 * can be worked out by hand. The language tests go from device locale to language code to culture,
 * and from code back to language.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/platform/application.h"
#include "engine/platform/culture.h"
#include "engine/platform/screen.h"
#include "engine/ui/scroll_rect.h"
#include "game/util/engine_extension.h"

using engine::DeviceLanguage;
using engine::Vector2;
using engine::Vector3;
using game::EngineExtension;

namespace {

class EngineExtensionTest : public ::testing::Test {
  protected:
    // Screen size, system name, locale and culture are static, so a value set in one test would
    // otherwise leak into the next.
    void TearDown() override {
        engine::Application::ResetForTests();
        engine::Screen::ResetForTests();
        engine::Culture::ResetCurrentForTests();
    }
    engine::Engine engine_;
    // Must stay declared after engine_, since members are initialised in declaration order and
    // this reference comes from it.
    engine::Scene& scene_ = engine_.GetScene();
};

TEST_F(EngineExtensionTest, ScreenMetrics) {
    engine::Screen::SetSize(720, 1280);
    EXPECT_EQ(EngineExtension::ScreenWidth(), 720);
    EXPECT_EQ(EngineExtension::ScreenHeight(), 1280);
    EXPECT_EQ(EngineExtension::ScreenSize(), Vector2(720, 1280));
    EXPECT_EQ(EngineExtension::ScreenNarrow(), 720);
    engine::Screen::SetSize(1920, 1080);
    EXPECT_EQ(EngineExtension::ScreenNarrow(), 1080);
}

TEST_F(EngineExtensionTest, OSVersionMajorReadsTheLastWordBeforeTheFirstDot) {
    // The text is cut at the first dot, or kept whole without one, and its last word is read as a
    // number. "Mac OS X 10.15.7" is cut to "Mac OS X 10" and gives 10. In the long Android string
    // the first dot comes after "(PPR1", which is not a number, so the result is 0 and not 9.
    const std::vector<std::pair<std::string, int>> cases{
        {"iOS 12.1", 12},
        {"Android OS 9 / API-28 (PPR1.180610.011/G960FXXU2CRLI)", 0},
        {"Android OS 10", 10},
        {"Linux 6.1.0-18-amd64", 6},
        {"Mac OS X 10.15.7", 10},
        {"Windows", 0},
        {"", 0},
        {"iOS .1", 0},
        {"12", 12},
    };
    for (const auto& [description, major] : cases)
        EXPECT_EQ(EngineExtension::OSVersionMajor(description), major) << description;
    engine::Application::SetOperatingSystem("iOS 12.1");
    EXPECT_EQ(EngineExtension::OSVersionMajor(), 12);
}

// Not a component itself, so the search must match by interface. The virtual destructor makes the
// type polymorphic, which the dynamic_cast back to Tagged needs.
struct Marker {
    virtual ~Marker() = default;
};
class Tagged : public engine::Component, public Marker {
  public:
    explicit Tagged(std::string tag) : tag(std::move(tag)) {}
    std::string tag;
};

TEST_F(EngineExtensionTest, GetComponentsInSceneWalksRootsDepthFirstIncludingInactive) {
    engine::Node* a = scene_.CreateRoot("A");
    a->AddComponent<Tagged>("a1");
    engine::Node* a1 = a->CreateChild("A1");
    a1->SetActive(false);
    a1->AddComponent<Tagged>("a1.child");
    a1->CreateChild("A1x")->AddComponent<Tagged>("a1.grandchild");
    // Added after the child A1 was filled, yet expected before it in the result: a node's own
    // components come before those of its children, whatever the order of creation.
    a->AddComponent<Tagged>("a2");
    a->CreateChild("A2")->AddComponent<Tagged>("a2.child");
    scene_.CreateRoot("B")->AddComponent<Tagged>("b");

    std::vector<std::string> tags;
    for (Marker* m : EngineExtension::GetComponentsInScene<Marker>())
        tags.push_back(dynamic_cast<Tagged*>(m)->tag);
    EXPECT_EQ(tags,
              (std::vector<std::string>{"a1", "a2", "a1.child", "a1.grandchild", "a2.child", "b"}));
}

TEST_F(EngineExtensionTest, NullCastSeesDestruction) {
    engine::Node* node = scene_.CreateRoot("N");
    Tagged* t = node->AddComponent<Tagged>("t");
    engine::Ref<Tagged> ref(t);
    EXPECT_EQ(EngineExtension::NullCast(t), t);
    EXPECT_EQ(EngineExtension::NullCast(ref), t);
    // Destruction is requested inside the frame, so the object is already marked as destroyed but
    // its memory is still readable. After Step the raw pointer t would dangle, which is why just
    // the Ref is checked from there on.
    engine_.CallAtEndOfFrame([&] {
        engine::Object::Destroy(t);
        EXPECT_EQ(EngineExtension::NullCast(t), nullptr);  // still in memory until the frame ends
        EXPECT_EQ(EngineExtension::NullCast(ref), nullptr);
    });
    engine_.Step(0.016);
    EXPECT_EQ(EngineExtension::NullCast(ref), nullptr);
    EXPECT_EQ(EngineExtension::NullCast(static_cast<Tagged*>(nullptr)), nullptr);
}

// Anchors both sit at the parent's centre, so the size delta is the rectangle's size and the
// position is the offset of its pivot from that centre.
engine::RectTransform* Rect(engine::Node* parent, const char* name, Vector2 pos, Vector2 size,
                            Vector2 pivot = {0.5f, 0.5f}) {
    engine::RectTransform* rt = parent->CreateChild(name)->GetRectTransform();
    rt->SetAnchorMin({0.5f, 0.5f});
    rt->SetAnchorMax({0.5f, 0.5f});
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

TEST_F(EngineExtensionTest, RelativeBoundsCoverEveryPresentRectangle) {
    engine::Node* root = scene_.CreateRoot("Root");
    root->GetRectTransform()->SetSizeDelta({1000, 1000});
    engine::Node* holder = root->CreateChild("Holder");
    holder->GetTransform().SetLocalPosition({100, 0, 0});
    holder->GetTransform().SetLocalScale({2, 2, 1});
    auto* a = Rect(holder, "A", {0, 0}, {10, 20});
    auto* b = Rect(holder, "B", {50, 50}, {10, 10});
    // If this rectangle were counted, its left edge at 100 + 2 * -505 = -910 would move the
    // minimum far out. It is destroyed here but stays in the list as a dead reference.
    engine::Ref<engine::RectTransform> gone(Rect(holder, "C", {-500, 0}, {10, 10}));
    engine::Object::DestroyImmediate(gone->GetNode());

    // In root space: holder at x=100, scale 2.
    const engine::Bounds bounds = EngineExtension::CalculateRelativeRectTransformBounds(
        &root->GetTransform(),
        std::vector<engine::Ref<engine::RectTransform>>{a, gone, b, nullptr});
    const Vector3 min = bounds.Min(), max = bounds.Max();
    // A spans -5..5 by -10..10 in the holder and B spans 45..55 both ways. Scaled by 2 and moved
    // by 100, x runs from 100 - 10 to 100 + 110, and y from -20 to 110.
    EXPECT_NEAR(min.x, 100 - 10, 1e-3);
    EXPECT_NEAR(max.x, 100 + 110, 1e-3);
    EXPECT_NEAR(min.y, -20, 1e-3);
    EXPECT_NEAR(max.y, 110, 1e-3);

    // With no live rectangle the result is a zero-sized box at the origin.
    const engine::Bounds none = EngineExtension::CalculateRelativeRectTransformBounds(
        &root->GetTransform(), std::vector<engine::Ref<engine::RectTransform>>{gone, nullptr});
    EXPECT_EQ(none.center, Vector3());
    EXPECT_EQ(none.extents, Vector3());
}

TEST_F(EngineExtensionTest, GetCenterUndoesThePivot) {
    engine::Node* root = scene_.CreateRoot("Root");
    EXPECT_EQ(EngineExtension::GetCenter(*Rect(root, "A", {10, 20}, {100, 40})), Vector2(10, 20));
    // The pivot is the top left corner, so the centre lies half a size to the right and down: 10 +
    // 50 = 60 and -20 - 20 = -40.
    EXPECT_EQ(EngineExtension::GetCenter(*Rect(root, "B", {10, -20}, {100, 40}, {0, 1})),
              Vector2(60, -40));
}

TEST_F(EngineExtensionTest, CenterNormalizedPositionCentresARowOfAList) {
    engine::Node* root = scene_.CreateRoot("View");
    auto* viewRt = root->GetRectTransform();
    viewRt->SetSizeDelta({100, 200});
    auto* scroll = root->AddComponent<engine::ScrollRect>();
    // Content of 1000 laid out downward from its top.
    auto* content = Rect(root, "Content", {0, 0}, {100, 1000}, {0.5f, 1});
    // The anchors now stretch across the top edge of the view, so the width in the size delta
    // means the difference from the view's width. It has to be set again, to 0, to keep the
    // content 100 wide.
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetSizeDelta({0, 1000});
    scroll->SetContent(content);
    scroll->SetHorizontal(false);

    struct Case {
        float rowCentreY;  // below the content's top
        float expected;
    };
    // The view is 200 high and the content 1000, so 800 can scroll, and 1 means the top. A row at
    // -500 needs a scroll of 500 - 100 = 400, giving 1 - 400 / 800 = 0.5. A row at -900 needs 800,
    // which is exactly the bottom.
    const Case cases[] = {
        {-50, 1},                 // near the top: cannot scroll past it
        {-100, 1},                // exactly half a view down: top
        {-500, 0.5f}, {-900, 0},  // exactly half a view from the bottom
        {-990, 0},                // past it: clamped at the bottom
    };
    for (const Case& c : cases) {
        auto* row = Rect(content->GetNode(), "Row", {0, c.rowCentreY}, {100, 20});
        // Anchored to the top of the content, the row's y becomes the distance of its centre from
        // that top.
        row->SetAnchorMin({0.5f, 1});
        row->SetAnchorMax({0.5f, 1});
        EXPECT_NEAR(EngineExtension::GetCenterNormalizedPosition(*scroll, *row).y, c.expected, 1e-4)
            << c.rowCentreY;
    }

    // Content no taller than the view: nothing to scroll, the top (no division by zero).
    content->SetSizeDelta({0, 200});
    auto* row = Rect(content->GetNode(), "Row", {0, -150}, {100, 20});
    EXPECT_EQ(EngineExtension::GetCenterNormalizedPosition(*scroll, *row).y, 1.0f);
}

TEST_F(EngineExtensionTest, LanguageCodesBothWays) {
    // Numbers outside the enum, such as -1, give an empty code just like languages without one, so
    // the cast below is harmless to the lookup.
    const std::vector<std::pair<int, std::string>> codes{
        {0, "af"},     {10, "en"}, {22, "ja"}, {26, "nn"}, {31, "hr"}, {40, "zh-CN"},
        {41, "zh-TW"}, {42, ""},   {43, ""},   {44, ""},   {-1, ""},
    };
    for (const auto& [value, code] : codes)
        EXPECT_EQ(EngineExtension::GetLanguageCode(static_cast<DeviceLanguage>(value)), code)
            << value;

    // Matching is exact and case-sensitive, so "EN" is unknown. Absent, empty and unlisted codes
    // also end as Unknown instead of failing.
    const std::vector<std::pair<std::optional<std::string>, DeviceLanguage>> languages{
        {"zh-TW", DeviceLanguage::ChineseTraditional},
        {"ja", DeviceLanguage::Japanese},
        {"nn", DeviceLanguage::Norwegian},
        {"EN", DeviceLanguage::Unknown},
        {"", DeviceLanguage::Unknown},
        {std::nullopt, DeviceLanguage::Unknown},
        {"zh", DeviceLanguage::Chinese},
        {"hi", DeviceLanguage::Unknown},
    };
    for (const auto& [code, language] : languages)
        EXPECT_EQ(EngineExtension::GetSystemLanguage(code), language) << code.value_or("(absent)");
    // Every code of the table maps back to its own value.
    for (int i = 0; i < game::kDeviceLanguageCount; ++i) {
        const auto language = static_cast<DeviceLanguage>(i);
        const std::string code = EngineExtension::GetLanguageCode(language);
        // Languages without a code are skipped, since an empty code maps to Unknown and cannot
        // lead back to them.
        if (!code.empty()) {
            EXPECT_EQ(EngineExtension::GetSystemLanguage(code), language) << code;
        }
    }
}

TEST_F(EngineExtensionTest, CurrentLanguageAndCultureFollowTheDevice) {
    struct Case {
        const char* locale;
        const char* code;
        const char* culture;
    };
    // The region matters for telling the Chinese scripts apart, but is dropped for English. A
    // locale without a language code falls through to the culture with an empty name.
    const Case cases[] = {
        {"ja_JP", "ja", "ja-JP"},
        {"en_GB", "en", "en-US"},  // the code's specific culture, not the locale's region
        {"zh_TW", "zh-TW", "zh-TW"},
        {"fr_FR", "fr", "fr-FR"},
        {"hi_IN", "", ""},  // Hindi has no code: invariant
        {"", "", ""},
    };
    for (const Case& c : cases) {
        engine::Application::SetDeviceLocale(std::string(c.locale));
        EXPECT_EQ(EngineExtension::GetCurrentLanguageCode(), c.code) << c.locale;
        EXPECT_EQ(EngineExtension::GetCurrentCultureInfo().Name(), c.culture) << c.locale;
    }
}

TEST_F(EngineExtensionTest, CultureByEnglishLanguageName) {
    auto japanese = EngineExtension::GetCultureDefualt(DeviceLanguage::Japanese);
    ASSERT_TRUE(japanese);
    EXPECT_EQ(japanese->EnglishName(), "Japanese");
    EXPECT_EQ(japanese->TwoLetterLanguageName(), "ja");
    // A language without a matching culture gives an empty result, and so does a number outside
    // the enum.
    EXPECT_FALSE(EngineExtension::GetCultureDefualt(DeviceLanguage::Unknown));
    EXPECT_FALSE(EngineExtension::GetCultureDefualt(static_cast<DeviceLanguage>(99)));
}

}  // namespace
