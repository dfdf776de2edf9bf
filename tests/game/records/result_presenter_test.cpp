/*
 * Drives the result screen from a cleared stage to its ways out: paying coins, the rewarded
 * advertisement, sending to the ranking and sharing a picture. The fixture builds the tree in
 * code, hands the nodes to the presenter and keeps the same pointers for tests to tap and read. A
 * test usually calls Clear, which records the coins and switches the scene, then taps and steps
 * frames before it checks balances or node states. Preferences live in a file in a temporary
 * directory, so a second Start carries over only what reached that file. Start also destroys the
 * old tree and reassigns the fixture's pointers, so copies taken earlier must not be used after
 * it.
 */
#include "game/records/result_presenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/platform/application.h"
#include "engine/platform/share_service.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/render_texture.h"
#include "engine/ui/ui_renderer.h"
#include "engine/platform/preference_store.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/ad_reward.h"
#include "game/app/menu_presenter.h"
#include "game/app/scene.h"
#include "game/app/screen_frame.h"
#include "game/binding/binding_int.h"
#include "game/binding/binding_persist_int.h"
#include "game/persistence/encrypt_player_prefs.h"
#include "game/puzzle/stage_script.h"
#include "game/records/pending_credit.h"
#include "game/records/ranking_velmora.h"
#include "game/records/share.h"
#include "game/ui/canvas_transition.h"
#include "tests/game/records/client_loop.h"
#include "tests/support/ads_fixture.h"
#include "tests/support/dialog_fixture.h"
#include "tests/support/local_ranking_server.h"
#include "tests/support/scene_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/screen_frame_fakes.h"

namespace {

using namespace engine;
using game::ButtonBase;
using game::ResultPresenter;
using game::SceneEnum;

using FakeHeader = game::testing::FakeScreenHeader;

// The space pads a single digit to the width of two. 10 is the first amount without it, and 0
// still gets it.
TEST(ResultBalloon, SpaceOnlyBelowTen) {
    EXPECT_EQ(ResultPresenter::BalloonText(5), "+ 5");
    EXPECT_EQ(ResultPresenter::BalloonText(10), "+10");
    EXPECT_EQ(ResultPresenter::BalloonText(0), "+ 0");
}

// The result screen built in code over a preference file in a temporary data directory; Start()
// builds a fresh component tree over that file, as a new run of the app does after a kill.
class ResultTest : public engine::testing::SceneTest {
  protected:
    // The directory and the language are in place before Start builds anything. Member
    // initialisers have run by now, so dir exists and root is null, which lets the first Start
    // skip its teardown.
    ResultTest() {
        Application::SetDataDirectory(dir.Path());
        game::LocalizeScript::SetLanguageCode("en");
        Start();
    }
    // The preferences were given a raw pointer to store, so it is withdrawn here, before the
    // members are destroyed. The ranking and application settings are process-wide and would
    // otherwise reach the next test.
    ~ResultTest() override {
        game::EncryptPlayerPrefs::SetStore(nullptr);
        game::RankingVelmora::ResetForTests();
        Application::ResetForTests();
    }

    // Drops the previous run without flushing its store, then starts over the same file.
    void Start() {
        // Teardown comes first and a frame is stepped while the old store is still installed, so
        // whatever the old components do in that frame cannot touch the new run's store.
        if (root) engine::Object::Destroy(root);
        // The share nodes are scene roots of their own, not children of root, so destroying root
        // does not remove them.
        for (Node* n : shareRoots) engine::Object::Destroy(n);
        shareRoots.clear();
        Frame();
        store = std::make_unique<PreferenceStore>(dir.Path() / PreferenceStore::kFileName);
        game::EncryptPlayerPrefs::SetStore(store.get());

        root = AddCanvas();
        Node* state = root->CreateChild("State");
        // The subtree stays inactive while its components are added and configured. Activating it
        // at the end of this block means they wake with the stage, the keys and the reward type
        // already set.
        state->SetActive(false);
        scene = state->AddComponent<game::Scene>();
        scene->SetSceneInspector(SceneEnum::Game);
        header = state->AddComponent<FakeHeader>();
        coin = Balance(state, "Coin");
        total = Balance(state, "TotalCoin");
        Node* menuNode = state->CreateChild("Menu");
        menuNode->SetActive(false);
        menu = menuNode->AddComponent<game::MenuPresenter>();
        Node* stageNode = state->CreateChild("Stage");
        stage = stageNode->AddComponent<game::StageScript>();
        // A clear is worth 5 coins here, which is where the 5 and 10 in the tests come from: the
        // plain payment and the doubled one.
        stage->Configure({.star1 = 300, .star2 = 120, .star3 = 60, .coin = 5});
        menu->SetSelectedStage(stage);
        Node* adNode = state->CreateChild("Reward");
        reward = adNode->AddComponent<game::AdReward>();
        reward->SetID_Type(game::IdType::TestReward);
        state->SetActive(true);

        Node* panel = root->CreateChild("Result");
        panel->GetRectTransform()->SetSizeDelta({1080, 1920});
        panel->AddComponent<CanvasGroup>();
        auto* transition = panel->AddComponent<game::CanvasTransition>();
        // With zero durations the panel shows and hides at once, so tests step a few frames
        // instead of waiting for a transition.
        transition->ShowDuration = transition->HideDuration = 0;
        ResultPresenter::Parts p;
        p.scene = scene;
        p.menu = menu;
        p.adReward = reward;
        p.header = header;
        p.transition = transition;
        p.coin = coin;
        p.totalCoin = total;
        // Images and texts are pushed in the same pass, so index i in both lists belongs to the
        // same star.
        for (int i = 0; i < 3; ++i) {
            Node* star = panel->CreateChild("Star");
            p.stars.push_back(star->AddComponent<UiImage>());
            p.starsText.push_back(panel->CreateChild("StarText")->AddComponent<Text>());
        }
        p.timeText = timeText = panel->CreateChild("Time")->AddComponent<Text>();
        p.timeBadge = badge = panel->CreateChild("Badge");
        exitLayer = panel->CreateChild("ExitLayer");
        rewardLayer = panel->CreateChild("RewardLayer");
        p.exitLayer = exitLayer;
        p.rewardLayer = rewardLayer;
        p.exit = exit = Button(exitLayer, "Exit", {300, 300});
        p.reward = rewardButton = Button(rewardLayer, "Reward", {780, 300});
        p.submit = submit = Button(panel, "Submit", {540, 900});
        p.sending = sending = panel->CreateChild("Sending");
        p.succeeded = succeeded = panel->CreateChild("Succeeded");
        p.failed = failed = panel->CreateChild("Failed");
        p.balloonExitText = balloonExit = panel->CreateChild("BalloonExit")->AddComponent<Text>();
        p.balloonRewardText = balloonReward = panel->CreateChild("BalloonReward")->AddComponent<Text>();
        p.shareButton = shareButton = Button(panel, "Share", {540, 700});
        shareButton->SetType(game::ButtonType::TapLoop);  // as in the scene: shares again
        p.shareSaved = shareSaved = panel->CreateChild("ShareSaved");
        // The child is named after the language code set in the constructor. The path of the saved
        // picture takes the place of {0}, and the share test reads the result back from child 0.
        shareSaved->CreateChild("en")->AddComponent<Text>()->SetText("Saved to {0}");
        p.shareFailed = shareFailed = panel->CreateChild("ShareFailed");
        p.share = share = ShareLayout();
        dialog = engine::testing::MakeYesNoDialog(root, {300, 1500}, {780, 1500});
        dialog.yes->SetResetOnEnable(true);  // as the scene's dialog buttons are
        p.dialog = dialog.dialog;
        result = panel->AddComponent<ResultPresenter>();
        result->SetParts(p);
        // The presenter gets its parts first and is then initialised while the panel is hidden.
        // The screen comes up later through the scene value that Clear sets.
        panel->SetActive(false);
        Frame();
        result->Initialize();
        Frame();
    }
    // The share picture's camera, target and layout (drawn only where a renderer runs).
    game::Share* ShareLayout() {
        Node* shot = engine.GetScene().CreateRoot("Shot");
        auto* texture = shot->AddComponent<RenderTexture>();
        texture->SetSize(30, 20);
        auto* camera = shot->AddComponent<Camera>();
        camera->SetTargetTexture(texture);
        Node* layout = engine.GetScene().CreateRoot("ShareLayout");
        layout->AddComponent<Canvas>()->SetWorldCamera(camera);
        game::Share::Parts parts;
        // Only the texture is handed over. The tests here check what the player is told about a
        // share, not what the picture contains.
        parts.renderTexture = texture;
        auto* s = layout->AddComponent<game::Share>();
        s->SetParts(parts);
        layout->SetActive(false);
        shareRoots = {shot, layout};
        return s;
    }
    // The key names the stored value, so "Coin" and "TotalCoin" are kept apart in the file and
    // both survive a second Start.
    game::BindingInt* Balance(Node* parent, const char* key) {
        Node* n = parent->CreateChild(key);
        auto* b = n->AddComponent<game::BindingInt>();
        n->AddComponent<game::BindingPersistInt>()->SetCustomKey(std::string(key));
        return b;
    }
    // Buttons are placed by position and Tap reads that position back. Exit at x 300 and Reward at
    // x 780 are created 480 apart with a width of 200, so a tap meant for one does not land on the
    // other.
    ButtonBase* Button(Node* parent, const char* name, Vector2 at) {
        Node* node = parent->CreateChild(name);
        node->GetRectTransform()->SetSizeDelta({200, 100});
        node->GetRectTransform()->SetPosition({at.x, at.y, 0});
        node->AddComponent<UiImage>();
        auto* button = node->AddComponent<ButtonBase>();
        button->SetDisable(false);
        return button;
    }
    // The position is read at the moment of the tap, so it follows a button whose layer has moved,
    // as the exit layer does when a reward is offered.
    void Tap(ButtonBase* button) {
        const Vector3 at = button->GetRectTransform()->Position();
        Tap(Vector2{at.x, at.y});
    }
    // Three frames follow the touch, so the handler and the work it starts have had time to run
    // before the caller checks anything.
    void Tap(Vector2 at) {
        in.Tap(0, at);
        Frame(3);
    }
    // What the game flow does at a clear, then the way to the result screen.
    void Clear(float time) {
        // The order matters: the time and the pending coins must be in place before the scene
        // changes, because that change brings up the screen that uses them.
        stage->SetClearTime(time);
        game::pending_credit::Record(stage->Coin());
        scene->Set(SceneEnum::Result);
        Frame(2);
    }
    // The pair is current coins, then total coins. Every payment in these tests raises both by the
    // same amount.
    std::pair<int, int> Balances() const { return {coin->Value(), total->Value()}; }

    // Declared before store, so it is destroyed after it and the directory still exists while the
    // store goes away.
    engine::testing::TempDir dir{"quorrel-result-test"};
    std::unique_ptr<PreferenceStore> store;
    Node* root = nullptr;
    game::Scene* scene = nullptr;
    FakeHeader* header = nullptr;
    game::BindingInt* coin = nullptr;
    game::BindingInt* total = nullptr;
    game::MenuPresenter* menu = nullptr;
    game::StageScript* stage = nullptr;
    game::AdReward* reward = nullptr;
    Text* timeText = nullptr;
    Node* badge = nullptr;
    Node* exitLayer = nullptr;
    Node* rewardLayer = nullptr;
    ButtonBase* exit = nullptr;
    ButtonBase* rewardButton = nullptr;
    ButtonBase* submit = nullptr;
    Node* sending = nullptr;
    Node* succeeded = nullptr;
    Node* failed = nullptr;
    Text* balloonExit = nullptr;
    Text* balloonReward = nullptr;
    ButtonBase* shareButton = nullptr;
    Node* shareSaved = nullptr;
    Node* shareFailed = nullptr;
    game::Share* share = nullptr;
    std::vector<Node*> shareRoots;
    engine::testing::YesNoDialog dialog;
    ResultPresenter* result = nullptr;
};

TEST_F(ResultTest, ShowsTheClearAndCountsTheTimeUp) {
    Clear(100.5f);
    EXPECT_EQ(balloonExit->GetText(), "+ 5");
    EXPECT_EQ(balloonReward->GetText(), "+10");
    EXPECT_TRUE(badge->ActiveSelf()) << "the first clear is the best one";
    EXPECT_EQ(timeText->GetText(), game::RankingLocalScript::TimeToString(0));
    // The time counts up from 0, and 1.6 seconds is long enough for it to reach the full 100.5.
    Wait(1.6);
    EXPECT_EQ(timeText->GetText(), game::RankingLocalScript::TimeToString(100.5f));

    // A slower clear that is not the best: no badge.
    scene->Set(SceneEnum::Menu);
    Frame();
    // Passing through the menu ended the first showing, so this is a new one, with 200 measured
    // against the 100.5 already recorded.
    Clear(200);
    EXPECT_FALSE(badge->ActiveSelf());
}

// Leaving is what pays. Two fingers in the same frame and one more tap after the scene has changed
// must together add 5 once, and the pending record must be gone afterwards.
TEST_F(ResultTest, ExitCreditsOnceEvenWhenTappedTwice) {
    Clear(100);
    EXPECT_EQ(Balances(), std::make_pair(0, 0)) << "nothing before leaving";
    // The fixed position fits the button because no reward is loaded in this test, so the exit
    // layer stays at x 0.
    in.Tap(0, {300, 300});
    in.Tap(1, {300, 300});
    Frame(3);
    Tap(exit);
    EXPECT_EQ(scene->Current(), SceneEnum::Menu);
    EXPECT_EQ(Balances(), std::make_pair(5, 5));
    EXPECT_FALSE(game::pending_credit::Pending());

    // Flushed: a new run over the same file reads the same balances and credits nothing more.
    Start();
    EXPECT_EQ(Balances(), std::make_pair(5, 5));
}

// The record made by Clear has to reach the file before the kill, so that the next Start can find
// and pay it. Paying also removes it, which is why the second Start still reads 5 and not 10.
TEST_F(ResultTest, KilledOnTheResultScreenCreditsAtTheNextStartOnly) {
    Clear(100);
    scene->Set(SceneEnum::Ranking);  // a sub-screen over it, then the process dies
    Frame();
    Start();
    EXPECT_EQ(Balances(), std::make_pair(5, 5));
    Start();
    EXPECT_EQ(Balances(), std::make_pair(5, 5)) << "settled once";
}

// Coming back from a sub-screen is not a new showing, so the finished time stays at 100 instead of
// starting from 0 again. The final balance of 5 shows that the detour paid nothing extra.
TEST_F(ResultTest, SubScreenComesBackUnchangedAndLeavingOtherwiseCreditsNothingYet) {
    Clear(100);
    Wait(3);
    scene->Set(SceneEnum::Setting);
    Frame(2);
    scene->Set(SceneEnum::Result);
    Frame(2);
    EXPECT_EQ(timeText->GetText(), game::RankingLocalScript::TimeToString(100)) << "no replay";
    Tap(exit);
    EXPECT_EQ(Balances(), std::make_pair(5, 5));
}

TEST_F(ResultTest, RewardedAdDoublesAndADeclinedOneCreditsTheNormalCoins) {
    for (bool earned : {true, false}) {
        SCOPED_TRACE(earned);
        // Both passes share one fixture, so gains are measured from here: the first pass goes from
        // 0 to 10, the second from 10 to 15.
        const auto before = Balances();
        engine::testing::FreshAdNetwork network{0.05};
        // The component was already enabled in Start, so it is switched off and on to begin again
        // with the network made above.
        reward->SetEnabled(false);
        reward->SetEnabled(true);
        Wait(0.2);
        ASSERT_TRUE(reward->IsLoaded());
        Clear(100);
        EXPECT_TRUE(rewardLayer->ActiveSelf());
        // With a reward on offer the exit layer moves aside to x -180 to make room for the second
        // button.
        EXPECT_FLOAT_EQ(exitLayer->GetTransform().LocalPosition().x, -180);
        // Taken before the tap, so the same advertisement can be timed and closed afterwards.
        auto ad = reward->Ad();
        ASSERT_TRUE(ad);
        Tap(rewardButton);
        ASSERT_TRUE(ad->IsShowing());
        Tap(exit);  // under the advertisement: no second credit
        // The extra 0.1 second passes the point where the reward is earned. Without this wait the
        // advertisement closes too early and only the normal 5 coins are paid.
        if (earned) Wait(ad->RewardSecondsLeft() + 0.1);
        ad->Close();
        Frame(3);
        EXPECT_EQ(scene->Current(), SceneEnum::Menu);
        const int gain = earned ? 10 : 5;
        EXPECT_EQ(Balances(), std::make_pair(before.first + gain, before.second + gain));
    }
}

// This test sets up no advertisement network, so nothing is loaded: the reward layer is hidden and
// the exit layer keeps x 0.
TEST_F(ResultTest, NotLoadedRewardIsHiddenAndItsTapDoesNothing) {
    Clear(100);
    EXPECT_FALSE(rewardLayer->ActiveSelf());
    EXPECT_FLOAT_EQ(exitLayer->GetTransform().LocalPosition().x, 0);
    result->OnEnableScene();  // a tap on the hidden button
    EXPECT_EQ(scene->Current(), SceneEnum::Result);
}

// Takes one clear through the sending states: a No leaves it Idle, an unreachable address ends in
// Failed, and a running server ends in Succeeded. Failed leaves the button usable for another try,
// while success keeps it disabled, even after a visit to the ranking.
TEST_F(ResultTest, SendFailsThenSucceedsAndStaysSentAcrossASubScreen) {
    engine::testing::TempDir serverDir{"quorrel-result-server"};
    // Declared after its directory, so the server is gone before the directory is removed.
    rankserver::testing::LocalRankingServer server(serverDir.Path());
    game::RankingVelmora::SetBaseURL("http://127.0.0.1:1/");  // nothing listens there
    game::RankingVelmora::Initialize(1);
    Clear(100);
    // Idle and Sending both count as unsettled, so a wait on this also covers the moment before
    // sending begins.
    auto settled = [this] {
        return result->GetSendState() == ResultPresenter::SendState::Failed ||
               result->GetSendState() == ResultPresenter::SendState::Succeeded;
    };
    // The answer arrives in real time, so frames are stepped with 1 ms pauses for at most 10
    // seconds. The condition is asked once more at the end, so running out of time returns false
    // and stops the test at its ASSERT.
    auto runUntil = [&](const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < end) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };

    Tap(submit);
    ASSERT_TRUE(dialog.dialog->IsOpen());
    // The button is disabled while the question is open, so it cannot be asked twice. Answering No
    // releases it.
    EXPECT_TRUE(submit->Disable());
    Tap(dialog.noAt);
    EXPECT_FALSE(submit->Disable()) << "declined: may ask again";
    EXPECT_EQ(result->GetSendState(), ResultPresenter::SendState::Idle);

    Tap(submit);
    Tap(dialog.yesAt);
    ASSERT_TRUE(runUntil(settled));
    EXPECT_EQ(result->GetSendState(), ResultPresenter::SendState::Failed);
    EXPECT_TRUE(failed->ActiveSelf());
    EXPECT_FALSE(sending->ActiveSelf());
    EXPECT_FALSE(submit->Disable());

    game::RankingVelmora::SetBaseURL(server.BaseURL());
    Tap(submit);
    Tap(dialog.yesAt);
    // The state reads Failed from the last attempt until the new send begins, so this wait relies
    // on the frames inside Tap having moved it to Sending.
    ASSERT_TRUE(runUntil([&] { return result->GetSendState() != ResultPresenter::SendState::Sending; }));
    EXPECT_EQ(result->GetSendState(), ResultPresenter::SendState::Succeeded);
    EXPECT_TRUE(succeeded->ActiveSelf());
    EXPECT_FALSE(failed->ActiveSelf());

    scene->Set(SceneEnum::Ranking);
    Frame();
    scene->Set(SceneEnum::Result);
    Frame();
    EXPECT_TRUE(succeeded->ActiveSelf());
    EXPECT_TRUE(submit->Disable());
}

// The platform's answer to a share, as the player is told it.
class AnsweringShare : public ShareService {
  public:
    explicit AnsweringShare(ShareResult answer) : answer_(std::move(answer)) {}
    // Ignores its arguments and returns a copy of the fixed answer, so repeated calls give the
    // same result.
    ShareResult Share(const std::string&, const std::string&, const std::filesystem::path&) override {
        return answer_;
    }

  private:
    ShareResult answer_;
};

// The saved line needs both success and a path. Success without a path shows neither line, and a
// refusal shows only the failure line.
TEST_F(ResultTest, ShareSaysWhereThePictureWentOrThatItFailed) {
    // The share picture is drawn only while a renderer runs, so both objects must live through the
    // whole loop.
    OffscreenRenderer renderer{108, 192};
    UiRenderer ui{engine, renderer};
    Application::SetCacheDirectory(dir.Path());
    struct Case {
        const char* name;
        ShareResult answer;
        bool saved, failed;
        const char* line;
    };
    const Case cases[] = {
        {"saved by the desktop", {true, "/home/p/Pictures/SS_1.png", false}, true, false,
         "Saved to /home/p/Pictures/SS_1.png"},
        {"a share sheet answers for itself", {true, std::nullopt, false}, false, false, nullptr},
        {"refused", {false, std::nullopt, false}, false, true, nullptr},
    };
    Clear(100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShareService::SetCurrent(std::make_unique<AnsweringShare>(c.answer));
        // The screen is not shown anew between cases, so each answer must also clear the line left
        // by the one before: the second case expects the saved line from the first to be gone.
        Tap(shareButton);
        Frame(2);
        EXPECT_EQ(shareSaved->ActiveSelf(), c.saved);
        EXPECT_EQ(shareFailed->ActiveSelf(), c.failed);
        if (c.line) {
            EXPECT_EQ(shareSaved->GetChild(0)->GetComponent<Text>()->GetText(), c.line);
        }
    }
    // Takes the fake out of the process-wide slot, so the next test does not inherit its answer.
    ShareService::SetCurrent(nullptr);
    result->OnEnableScene();  // a new showing starts without a line
    EXPECT_FALSE(shareSaved->ActiveSelf());
    EXPECT_FALSE(shareFailed->ActiveSelf());
}

}  // namespace
