/*
 * Runs a HeaderPresenter inside a real engine, with a game::Scene as the source of screen changes
 * and components on child nodes as its parts. The fixture clears process-wide state, wires the
 * parts and runs one frame, so each test starts with the title screen already applied. The tests
 * then change the screen, step frames and read the header's height, offset, active flags and logo
 * index. Moves are spread over frames, so the number of frames stepped decides whether a check
 * sees the middle of a move or its end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_injector.h"
#include "engine/input/input_system.h"
#include "game/app/header_presenter.h"
#include "rx/main_thread_scheduler.h"
#include "tween/library.h"

namespace {

using game::SceneEnum;

class LogoSetter : public game::SetterBase {
  public:
    // Starts at -1, an index no test expects, so a setter that was never called cannot pass for 0
    // or 1.
    int last = -1;

  protected:
    void Set_(int index, int, bool) override { last = index; }
};

class HeaderPresenterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::ResetForTests();
        engine::Input::ResetForTests();
        input = std::make_unique<engine::InputSystem>(engine);
        inject = std::make_unique<engine::InputInjector>(input.get());
        rx::MainThreadScheduler::Instance().Reset();
        tween::Reset();
        engine::Node* app = scene.CreateRoot("App");
        screens = app->AddComponent<game::Scene>();
        // Must come before the first frame, which is when the scene moves to its configured
        // screen.
        screens->SetSceneInspector(SceneEnum::Title);
        header = scene.CreateRoot("Header");
        // A height of 10 is neither 200 nor 600, so a later match shows that the presenter set it.
        header->GetRectTransform()->SetSizeDelta({1080, 10});
        presenter = header->AddComponent<game::HeaderPresenter>();
        presenter->SetHeights(200, 600);
        logo = header->AddComponent<LogoSetter>();
        back = header->CreateChild("Back")->AddComponent<game::ButtonBase>();
        close = header->CreateChild("Close")->AddComponent<game::ButtonBase>();
        android = header->AddComponent<game::AndroidBackButton>();
        coin = header->CreateChild("Coin")->AddComponent<game::CoinPresenter>();
        presenter->SetParts({.scene = screens, .back = back, .close = close, .android = android,
                             .coin = coin, .logo = logo});
        Step();
    }
    // 30 frames of 1/60 s make half a second, enough for the moves tested here to finish.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(1.0 / 60.0);
    }
    float Y() const { return header->GetRectTransform()->AnchoredPosition().y; }
    float H() const { return header->GetRectTransform()->SizeDelta().y; }

    engine::Engine engine;
    std::unique_ptr<engine::InputSystem> input;
    std::unique_ptr<engine::InputInjector> inject;
    // Bound to the engine above, so it has to stay declared after it.
    engine::Scene& scene = engine.GetScene();
    game::Scene* screens = nullptr;
    engine::Node* header = nullptr;
    game::HeaderPresenter* presenter = nullptr;
    LogoSetter* logo = nullptr;
    game::ButtonBase* back = nullptr;
    game::ButtonBase* close = nullptr;
    game::AndroidBackButton* android = nullptr;
    game::CoinPresenter* coin = nullptr;
};

TEST_F(HeaderPresenterTest, FollowsTheScreens) {
    // The first screen is reached without a move.
    EXPECT_EQ(screens->Current(), SceneEnum::Title);
    // Only one frame has run since the wiring, so the full 600 means the height was set at once.
    EXPECT_FLOAT_EQ(H(), 600);
    EXPECT_EQ(logo->last, 1);
    EXPECT_FALSE(coin->GetNode()->ActiveSelf());
    EXPECT_FALSE(back->GetNode()->ActiveSelf());
    EXPECT_TRUE(android->Enable());

    struct Case {
        SceneEnum scene;
        float height;
        int logo;
        bool coin, back, close, key;
    };
    // The rows run in order on one header, each starting from what the row before left: Result,
    // for example, must hide the back button that Menu showed.
    const std::vector<Case> cases{
        {SceneEnum::Menu, 200, 0, true, true, false, true},
        {SceneEnum::Result, 200, 0, true, false, false, false},
        {SceneEnum::Album, 600, 0, true, false, true, true},
        {SceneEnum::Setting, 200, 0, true, false, true, true},
        {SceneEnum::Title, 600, 1, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.scene));
        screens->Set(c.scene);
        Step(30);
        EXPECT_FLOAT_EQ(H(), c.height);
        EXPECT_FLOAT_EQ(Y(), 0);
        EXPECT_EQ(logo->last, c.logo);
        EXPECT_EQ(coin->GetNode()->ActiveSelf(), c.coin);
        EXPECT_EQ(back->GetNode()->ActiveSelf(), c.back);
        EXPECT_EQ(close->GetNode()->ActiveSelf(), c.close);
        EXPECT_EQ(android->Enable(), c.key);
    }
}

TEST_F(HeaderPresenterTest, SlidesAwayDuringPlayAndComesBack) {
    screens->Set(SceneEnum::Menu);
    Step();
    // One frame into the change from the title's 600 to the menu's 200, the height has not arrived
    // yet.
    EXPECT_GT(H(), 200) << "a move, not a jump";
    Step(30);
    screens->Set(SceneEnum::Game);
    Step(5);
    EXPECT_TRUE(header->ActiveSelf()) << "deactivated only when the move ends";
    EXPECT_GT(Y(), 0);
    Step(30);
    EXPECT_FALSE(header->ActiveSelf());
    // The offset ends at the header's own low height, 200 up, and the height itself is left alone.
    EXPECT_FLOAT_EQ(Y(), 200);
    EXPECT_FLOAT_EQ(H(), 200);

    screens->Set(SceneEnum::Result);
    // No frame runs between Set and this check, so the header has to be active again by the time
    // Set returns.
    EXPECT_TRUE(header->ActiveSelf());
    Step(30);
    EXPECT_FLOAT_EQ(Y(), 0);
}

TEST_F(HeaderPresenterTest, BackAndCloseStreamsIncludeTheDeviceKey) {
    int backs = 0, closes = 0;
    presenter->OnTapBackButton().Subscribe([&] { ++backs; });
    presenter->OnTapCloseButton().Subscribe([&] { ++closes; });
    // The title screen shows neither button, so the one count on each stream comes from the key
    // alone.
    inject->KeyDown(engine::KeyCode::Escape);
    Step();
    inject->KeyUp(engine::KeyCode::Escape);
    Step();
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(closes, 1);
}

}  // namespace
