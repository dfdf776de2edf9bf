/*
 * Checks the coin display, which counts towards a new balance one coin at a time with a sound for
 * each. Setting the balance shows the first coin immediately, and each 0.05 s step of the engine
 * shows the next. The tests compare the texts after each step and the running total of sounds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "game/app/coin_presenter.h"
#include "game/binding/binding_int.h"
#include "game/binding/setter_base.h"
#include "rx/main_thread_scheduler.h"

namespace {

// Counts the calls for index 0 only, so further indices of one playback would not inflate the
// total.
class CountingSetter : public game::SetterBase {
  public:
    int sounds = 0;

  protected:
    void Set_(int index, int, bool) override { sounds += index == 0; }
};

class CoinPresenterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::ResetForTests();
        // The scheduler is shared by the process; work left by an earlier test must not run in
        // this one.
        rx::MainThreadScheduler::Instance().Reset();
        engine::Node* node = scene.CreateRoot("Coin");
        balance = node->AddComponent<game::BindingInt>();
        // Set before the presenter exists, so the first frame shows 10 straight away, without a
        // walk or a sound.
        balance->SetValue(10);
        text = node->AddComponent<engine::Text>();
        sound = node->AddComponent<CountingSetter>();
        auto* coin = node->AddComponent<game::CoinPresenter>();
        coin->SetBind(balance);
        coin->SetCoinText(text);
        coin->SetSetterSound(sound);
        Step();
    }
    // Steps of 0.05 s; the texts seen after each.
    std::vector<std::string> Walk(int steps) {
        std::vector<std::string> seen;
        for (int i = 0; i < steps; ++i) {
            engine.Step(0.05);
            seen.push_back(text->GetText());
        }
        return seen;
    }
    void Step() { engine.Step(1.0 / 60.0); }

    engine::Engine engine;
    engine::Scene& scene = engine.GetScene();
    game::BindingInt* balance = nullptr;
    engine::Text* text = nullptr;
    CountingSetter* sound = nullptr;
};

TEST_F(CoinPresenterTest, WalksOneCoinPerStepWithASound) {
    EXPECT_EQ(text->GetText(), "10");
    EXPECT_EQ(sound->sounds, 0);
    balance->SetValue(13);
    EXPECT_EQ(text->GetText(), "11") << "the first coin at once";
    // From 10 to 13 takes three coins: 11 in the call, then 12 and 13. The third step finds
    // nothing left to do.
    EXPECT_EQ(Walk(3), (std::vector<std::string>{"12", "13", "13"}));
    EXPECT_EQ(sound->sounds, 3);

    balance->SetValue(11);  // down as well
    EXPECT_EQ(Walk(2), (std::vector<std::string>{"11", "11"}));
    EXPECT_EQ(sound->sounds, 5);
}

TEST_F(CoinPresenterTest, AChangeDuringAWalkContinuesFromTheNumberShown) {
    balance->SetValue(20);
    Walk(2);
    EXPECT_EQ(text->GetText(), "13");
    balance->SetValue(12);
    // The first walk had shown 11, 12 and 13, three sounds. The new target is one coin away, and
    // the text staying at 12 shows that the walk to 20 has ended.
    EXPECT_EQ(Walk(3), (std::vector<std::string>{"12", "12", "12"}));
    EXPECT_EQ(sound->sounds, 3 + 1);
    // The walk takes its start from the text on display, and text that can't be read counts as 0.
    text->SetText("not a number");
    balance->SetValue(2);  // walks from 0
    EXPECT_EQ(text->GetText(), "1");
    EXPECT_EQ(Walk(2).back(), "2");
}

}  // namespace
