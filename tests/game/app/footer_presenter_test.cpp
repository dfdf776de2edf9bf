/*
 * Drives the footer through screen changes, safe-area bands and banner loads and checks its place,
 * size and published height. The screen selects a state, the state a base height, and the banner's
 * height is added to it; the safe-area margin enlarges the footer but is left out of what it
 * publishes. The menu list uses the published height to leave room. Changes are animated, so tests
 * wait before checking the resting position. The last tests tap the footer's buttons and check the
 * screen they open.
 */
#include "game/app/footer_presenter.h"

#include <gtest/gtest.h>

#include "engine/platform/screen.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/scroll_rect.h"
#include "game/ads/ad_banner.h"
#include "game/app/header_presenter.h"
#include "game/app/menu_presenter.h"
#include "game/puzzle/stage_script.h"
#include "game/records/ranking_presenter.h"
#include "tests/support/ads_fixture.h"
#include "tests/support/scene_fixture.h"
#include "tests/support/tap_button.h"

namespace {

using namespace engine;
using game::ButtonBase;
using game::FooterPresenter;
using game::SceneEnum;
using State = game::FooterPresenter::State;

// Builds a canvas with the screen state, a safe area, an inactive banner and a footer with four
// buttons. Parts a single test needs, such as the menu, are added there.
class FooterTest : public engine::testing::SceneTest {
  protected:
    FooterTest() {
        canvas = AddCanvas();
        Node* app = canvas->CreateChild("App");
        scene = app->AddComponent<game::Scene>();
        scene->SetSceneInspector(SceneEnum::Title);
        Node* safeNode = canvas->CreateChild("SafeArea");
        // Anchors at opposite corners with no size delta make the node fill the canvas.
        safeNode->GetRectTransform()->SetAnchorMin({0, 0});
        safeNode->GetRectTransform()->SetAnchorMax({1, 1});
        safeNode->GetRectTransform()->SetSizeDelta({0, 0});
        safeArea = safeNode->AddComponent<game::SafeAreaScript>();
        Node* bannerNode = canvas->CreateChild("Banner");
        // Inactive, so the banner adds no height until a test switches it on.
        bannerNode->SetActive(false);
        banner = bannerNode->AddComponent<game::AdBanner>();
        banner->SetID_Type(game::IdType::TestBanner);

        footer = canvas->CreateChild("Footer");
        RectTransform* rt = footer->GetRectTransform();
        // Both anchors and the pivot lie on the bottom edge. Position y is therefore the footer's
        // lower edge, negative when it is below the canvas, and the size delta's y is its full
        // height.
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({1, 0});
        rt->SetPivot({0.5f, 0});
        Node* shadow = footer->CreateChild("Shadow");
        shadow->GetRectTransform()->SetSizeDelta({1080, 20});
        Node* navi = footer->CreateChild("Navi");
        navi->GetRectTransform()->SetSizeDelta({1080, 300});
        navi->AddComponent<CanvasGroup>();
        auto* naviTransition = navi->AddComponent<game::CanvasTransition>();
        // The buttons appear and vanish without a fade, so the waits in the tests only have to
        // cover the footer's slide.
        naviTransition->ShowDuration = naviTransition->HideDuration = 0;
        // The four centres divide the 1080 width into slots of 270: 135, then 270 further each
        // time.
        album = Button(navi, "Album", 135);
        ranking = Button(navi, "Ranking", 405);
        report = Button(navi, "Report", 675);
        setting = Button(navi, "Setting", 945);

        footer->SetActive(false);  // wired before its first enabling, as a scene file does
        presenter = footer->AddComponent<FooterPresenter>();
        // 300 is the height with the navigation buttons, 40 the one on screens that leave room
        // only for the ad.
        presenter->SetHeights(300, 40);
        presenter->SetParts({.scene = scene, .banner = banner, .safeArea = safeArea,
                             .shadow = shadow->AddComponent<UiImage>(), .navigation = naviTransition,
                             .album = album, .ranking = ranking, .report = report, .setting = setting});
        footer->SetActive(true);
        presenter->HeightAsObservable().Subscribe([this](float h) { published.push_back(h); });
    }
    ButtonBase* Button(Node* parent, const char* name, float x) {
        return game::testing::AddTapButton(parent, name, {250, 250}, {x, 150});
    }
    // Goes through the input system at the button's position, so a button that is hidden or
    // covered would not react.
    void Tap(ButtonBase* button) {
        const Vector3 p = button->GetRectTransform()->Position();
        in.Tap(0, {p.x, p.y});
        Frame(3);
    }
    // Long enough for the slide to end, so the checks after it see the footer at rest.
    void Go(SceneEnum screen) {
        scene->Set(screen);
        Wait(0.6);
    }
    float Y() const { return footer->GetRectTransform()->AnchoredPosition().y; }
    float H() const { return footer->GetRectTransform()->SizeDelta().y; }

    engine::testing::FreshAdNetwork network{0.1};
    game::Scene* scene = nullptr;
    game::SafeAreaScript* safeArea = nullptr;
    game::AdBanner* banner = nullptr;
    Node* canvas = nullptr;
    Node* footer = nullptr;
    ButtonBase *album = nullptr, *ranking = nullptr, *report = nullptr, *setting = nullptr;
    FooterPresenter* presenter = nullptr;
    std::vector<float> published;
};

TEST_F(FooterTest, StatesByScreen) {
    // None leaves the footer where it is, unlike Hide, which moves it off the screen. A value
    // outside the enumeration also gives None.
    const std::vector<std::pair<SceneEnum, State>> cases{
        {SceneEnum::Launch, State::None},  {SceneEnum::Title, State::Navi},
        {SceneEnum::Menu, State::Navi},    {SceneEnum::Result, State::Navi},
        {SceneEnum::Game, State::Hide},    {SceneEnum::Album, State::Ad},
        {SceneEnum::Ranking, State::Ad},   {SceneEnum::Report, State::Ad},
        {SceneEnum::Setting, State::Ad},   {SceneEnum::GameReset, State::None},
        {static_cast<SceneEnum>(42), State::None},
    };
    for (const auto& [screen, state] : cases)
        EXPECT_EQ(FooterPresenter::GetState(screen), state) << static_cast<int>(screen);
}

TEST_F(FooterTest, FollowsTheScreensAndHidesDuringPlay) {
    Screen::SetSafeArea(Rect{0, 60, 1080, 1860});  // a 60-pixel band at the bottom
    Frame();
    // The first screen is reached without a move.
    EXPECT_EQ(scene->Current(), SceneEnum::Title);
    // The footer goes down by the 60-pixel margin and grows by the same amount, so its top stays
    // 300 above the anchor: -60 + 360.
    EXPECT_FLOAT_EQ(Y(), -60);
    EXPECT_FLOAT_EQ(H(), 360) << "reaches the physical bottom edge";
    EXPECT_FLOAT_EQ(presenter->Height(), 300) << "published without the margin";
    EXPECT_TRUE(album->GetNode()->ActiveInHierarchy());

    scene->Set(SceneEnum::Menu);
    Wait(0.6);
    scene->Set(SceneEnum::Game);
    Frame();
    // One frame after the change the footer is still on its way to -440.
    EXPECT_GT(Y(), -440) << "a slide, not a jump";
    Wait(0.6);
    EXPECT_FLOAT_EQ(Y(), -360 - 60 - 20) << "height, margin and shadow below the edge";
    EXPECT_FLOAT_EQ(H(), 360);
    // The size stays at 360 while the footer is hidden, but the published height drops to 0, which
    // gives the room to others.
    EXPECT_FLOAT_EQ(presenter->Height(), 0);
    EXPECT_FALSE(album->GetNode()->ActiveInHierarchy());

    Go(SceneEnum::GameReset);  // the footer stays where it is
    EXPECT_FLOAT_EQ(Y(), -440);

    Go(SceneEnum::Result);
    Go(SceneEnum::Setting);
    EXPECT_FLOAT_EQ(Y(), -60);
    // The low height of 40 plus the margin of 60.
    EXPECT_FLOAT_EQ(H(), 100);
    EXPECT_FLOAT_EQ(presenter->Height(), 40);
    EXPECT_FALSE(album->GetNode()->ActiveInHierarchy());
    // Despite the name this is the state in force now, the one for Setting.
    EXPECT_EQ(presenter->StateOld(), State::Ad);

    Screen::SetSafeArea(std::nullopt);  // the band goes (rotation): the last state again
    Wait(0.6);
    EXPECT_FLOAT_EQ(Y(), 0);
    EXPECT_FLOAT_EQ(H(), 40);
}

TEST_F(FooterTest, LeavesRoomForTheBannerAndTheMenuListFollows) {
    Node* menuNode = canvas->CreateChild("Menu");
    Node* list = menuNode->CreateChild("List");
    list->GetRectTransform()->SetAnchoredPosition({0, -20});
    auto* scroll = list->AddComponent<ScrollRect>();
    scroll->SetContent(list->CreateChild("Content")->GetRectTransform());
    auto* menu = menuNode->AddComponent<game::MenuPresenter>();
    auto* header = canvas->CreateChild("Header")->AddComponent<game::HeaderPresenter>();
    header->SetHeights(200, 600);
    menu->SetParts(scene, header, scroll, nullptr);
    menu->SetFooter(presenter, safeArea);
    Frame();
    Go(SceneEnum::Menu);
    // Called directly to fit the list the first time. Later changes of the footer's height reach
    // the list without another call.
    menu->CanvasOnEnable();
    // The canvas height less the list's own offset, the header's 200 and the footer's 300, which
    // is 1400.
    EXPECT_FLOAT_EQ(list->GetRectTransform()->SizeDelta().y, 1920 - 20 - 200 - 300);

    banner->GetNode()->SetActive(true);
    // Covers both the banner's load and the footer's growth after it.
    Wait(0.6);
    ASSERT_TRUE(banner->IsLoaded());
    // The height comes from the loaded banner, so the expectations add h instead of a fixed
    // number.
    const float h = banner->ViewSize().Value().y;
    ASSERT_GT(h, 0);
    EXPECT_FLOAT_EQ(presenter->HeightBanner(), h);
    EXPECT_FLOAT_EQ(H(), 300 + h);
    EXPECT_FLOAT_EQ(published.back(), 300 + h);
    EXPECT_FLOAT_EQ(list->GetRectTransform()->SizeDelta().y, 1920 - 20 - 200 - 300 - h);
    EXPECT_FLOAT_EQ(presenter->GetHeight(State::Ad), 40 + h);
    // A hidden footer has no height even with a banner loaded.
    EXPECT_FLOAT_EQ(presenter->GetHeight(State::Hide), 0);

    banner->SetEnabled(false);  // an ad-free period gives the room back
    Wait(0.6);
    EXPECT_FLOAT_EQ(H(), 300);
    EXPECT_FLOAT_EQ(list->GetRectTransform()->SizeDelta().y, 1920 - 20 - 200 - 300);
}

TEST_F(FooterTest, ButtonsOpenTheOverlays) {
    Frame();
    const std::vector<std::pair<ButtonBase*, SceneEnum>> cases{
        {album, SceneEnum::Album}, {ranking, SceneEnum::Ranking},
        {report, SceneEnum::Report}, {setting, SceneEnum::Setting}};
    for (const auto& [button, screen] : cases) {
        // Back to the menu each time, because the screen just opened hides the navigation buttons.
        Go(SceneEnum::Menu);
        Tap(button);
        EXPECT_EQ(scene->Current(), screen);
    }
}

TEST_F(FooterTest, RankingOpensOnTheStageJustPlayedFromTheResultOnly) {
    auto* rankingScreen = canvas->CreateChild("Ranking")->AddComponent<game::RankingPresenter>();
    Node* menuNode = canvas->CreateChild("Menu");
    auto* menu = menuNode->AddComponent<game::MenuPresenter>();
    auto* stage = canvas->CreateChild("Stage")->AddComponent<game::StageScript>();
    // Replaces the fixture's parts with a smaller set that adds the ranking screen and the menu.
    presenter->SetParts({.scene = scene, .navigation = nullptr, .ranking = ranking,
                         .rankingScreen = rankingScreen, .menu = menu});
    // Parts are hooked up on enabling, so the presenter is switched off and on to take the new
    // ones.
    presenter->SetEnabled(false);
    presenter->SetEnabled(true);
    Frame();
    menu->SetSelectedStage(stage);

    Go(SceneEnum::Result);
    Tap(ranking);
    EXPECT_EQ(scene->Current(), SceneEnum::Ranking);
    EXPECT_EQ(rankingScreen->InitialStage(), stage);

    Go(SceneEnum::Menu);
    Tap(ranking);
    // The menu still has its selected stage here, so the tap from the menu must clear the stage
    // left by the earlier one.
    EXPECT_EQ(rankingScreen->InitialStage(), nullptr);
}

}  // namespace
