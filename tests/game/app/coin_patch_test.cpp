// The spendable balance next to the total earned: a save from before the balance existed keeps
// its coins, once.

#include <gtest/gtest.h>

#include <optional>

#include "app_fixture.h"
#include "game/binding/binding_int.h"

namespace {

constexpr const char* kScene = R"({"nodes": [
  {"name": "App", "kind": "plain", "children": [
    {"name": "Coin", "kind": "plain", "components": [
      {"type": "CoinPatch"}, {"type": "BindingInt"}, {"type": "BindingPersistInt", "CustomKey": "Coin"}]},
    {"name": "Total", "kind": "plain", "components": [
      {"type": "BindingInt"}, {"type": "BindingPersistInt", "CustomKey": "TotalCoin"}]}]}]})";

class CoinPatchTest : public AppTest {
  protected:
    // A fresh start over the same preferences: the balance and the total as loaded.
    std::pair<int, int> Start() {
        engine_ = std::make_unique<engine::Engine>();
        Load(kScene);
        return {Get<game::BindingInt>("App/Coin")->Value(), Get<game::BindingInt>("App/Total")->Value()};
    }
};

TEST_F(CoinPatchTest, BalanceStartsAtTheTotalOnlyWhenItHasNoEntry) {
    struct Case {
        const char* name;
        std::optional<int> coin, total;
        std::pair<int, int> loaded;
    };
    const Case cases[] = {
        {"older save: total only", std::nullopt, 120, {120, 120}},
        {"both kept", 30, 120, {30, 120}},
        {"first run", std::nullopt, std::nullopt, {0, 0}},
        {"balance only", 7, std::nullopt, {7, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs_.DeleteAll();
        if (c.coin) game::EncryptPlayerPrefs::SetInt("Coin", *c.coin);
        if (c.total) game::EncryptPlayerPrefs::SetInt("TotalCoin", *c.total);
        EXPECT_EQ(Start(), c.loaded);
    }
}

TEST_F(CoinPatchTest, CopiesOnceSoSpendingIsNotUndoneAtTheNextStart) {
    game::EncryptPlayerPrefs::SetInt("TotalCoin", 120);
    EXPECT_EQ(Start().first, 120);
    Get<game::BindingInt>("App/Coin")->SetValue(20);  // an album unlock
    EXPECT_EQ(Start(), std::make_pair(20, 120));
}

}  // namespace
