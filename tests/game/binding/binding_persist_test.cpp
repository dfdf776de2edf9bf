// Persistent bindings over the real preference file in a temporary data directory. A "run" is
// one engine with the default store bound afresh, as a new process would see it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/application.h"
#include "engine/platform/preference_store.h"
#include "engine/scene/scene_loader.h"
#include "game/binding/binding_date_time.h"
#include "game/binding/binding_float.h"
#include "game/binding/binding_int.h"
#include "game/binding/binding_persist_date_time.h"
#include "game/binding/binding_persist_int.h"
#include "game/binding/binding_persist_string.h"
#include "game/binding/binding_string.h"
#include "game/persistence/encrypt.h"
#include "game/persistence/encrypt_player_prefs.h"
#include "tests/support/temp_dir.h"
#include "tween/library.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::DateTime;
using engine::DateTimeKind;
using engine::Log;
using Prefs = EncryptPlayerPrefs;

// Gives each test its own data directory, an empty default store and one engine. A test starts the
// next run by calling NewRun and then loading its scene again. Whatever was not saved before that
// call is gone.
class PersistTest : public ::testing::Test {
  protected:
    // The application is reset before the data directory is set, so the reset cannot undo it.
    // NewRun comes last, because the store it resets belongs to that directory.
    void SetUp() override {
        engine::Application::ResetForTests();
        engine::Application::SetDataDirectory(dir_);
        logWasEnabled_ = Log::Enabled();
        NewRun();
    }
    void TearDown() override {
        engine_.reset();
        tween::Reset();
        // The log switch is process-wide, so the state found in SetUp is put back for the tests
        // that follow.
        Log::SetEnabled(logWasEnabled_);
        engine::Application::ResetForTests();
    }

    // The next start of the game: unflushed values are gone, the file is read anew.
    void NewRun() {
        // The old engine goes before the store is reset, so its components no longer exist when
        // the next run's store takes over.
        engine_.reset();
        engine::PreferenceStore::ResetDefault();
        engine_ = std::make_unique<engine::Engine>();
    }
    std::vector<engine::Node*> Load(std::string_view json) {
        engine::SceneLoader loader;
        return loader.LoadFromString(engine_->GetScene(), json, "test.json");
    }
    template <class T>
    T* Get(const char* path) {
        // A missing node and a missing component both give null. Most tests use the result
        // unchecked, while the table of unreadable entries relies on null to tell which kind of
        // binding a case loaded.
        engine::Node* node = engine_->GetScene().Find(path);
        return node ? node->GetComponent<T>() : nullptr;
    }
    engine::PreferenceStore& Store() { return engine::PreferenceStore::Default(); }
    fs::path File() const { return dir_ / engine::PreferenceStore::kFileName; }

    engine::testing::TempDir temp_{"quorrel_persist"};
    // Initialised from temp_, so it has to stay declared after it.
    const fs::path dir_ = temp_.Path();
    std::unique_ptr<engine::Engine> engine_;
    bool logWasEnabled_ = true;
};

// A fixed zone of +9 hours (no zone database needed), so local and UTC ticks differ.
class ScopedZone {
  public:
    explicit ScopedZone(const char* tz) {
        // The text is copied, because the pointer from getenv may no longer be valid after setenv
        // changes the variable.
        if (const char* old = std::getenv("TZ")) previous_ = old;
        setenv("TZ", tz, 1);
    }
    ~ScopedZone() {
        // An unset variable and an empty one are different states, so a variable that was unset
        // before is removed again rather than set to empty text.
        if (previous_)
            setenv("TZ", previous_->c_str(), 1);
        else
            unsetenv("TZ");
    }

  private:
    std::optional<std::string> previous_;
};

// App flushes when the game goes to the background; the bindings themselves never flush.
constexpr std::string_view kRunScene = R"({
  "nodes": [
    {"name": "App", "components": [
      {"type": "App", "InitInitializable": false, "InitWorldRanking": false}]},
    {"name": "Coin", "components": [
      {"type": "BindingInt", "_Min": 0, "_Max": 999999, "_Value": 5},
      {"type": "BindingPersistInt", "CustomKey": "TotalCoin"}]},
    {"name": "RankingName", "components": [
      {"type": "BindingString", "_Value": "Player"},
      {"type": "BindingPersistString"}]},
    {"name": "RewardEnd", "components": [
      {"type": "BindingDateTime"},
      {"type": "BindingPersistDateTime", "CustomKey": "  "}]}
  ]
})";

// The entries are read back through the encrypted preferences while the file does not exist yet,
// which shows that the bindings write to the store in memory during loading.
TEST_F(PersistTest, FirstStartWritesTheConfiguredValuesAtOnceWithoutFlushing) {
    Load(kRunScene);
    EXPECT_EQ(Get<BindingInt>("Coin")->Value(), 5);
    // The fallback of -1 differs from the configured 5, so a missing entry cannot pass for a
    // stored one.
    EXPECT_EQ(Prefs::GetInt("TotalCoin", -1), 5);
    EXPECT_EQ(Prefs::GetString("RankingName"), "Player");
    // This node's custom key is two spaces. It counts as blank, so the entry is filed under the
    // node's name.
    EXPECT_TRUE(Prefs::HasKey("RewardEnd"));
    EXPECT_EQ(Prefs::GetEncryptedBytesLength("RewardEnd"), 8);
    EXPECT_FALSE(Prefs::HasKey("Coin"));  // a custom key replaces the node's name
    EXPECT_TRUE(Store().HasUnsavedChanges());
    EXPECT_FALSE(fs::exists(File()));
}

// Counts key derivations as a difference, since the counter goes on from whatever earlier work
// added to it.
TEST_F(PersistTest, LoadingAndWritingBackDerivesEachKeyOnce) {
    Load(kRunScene);
    // 7 differs from the configured 5, so finding 7 in the next run proves that it came from the
    // file.
    Get<BindingInt>("Coin")->SetValue(7);
    ASSERT_TRUE(Prefs::Save());
    NewRun();
    Encrypt::ForgetDerivedKeys();  // as in a new process
    const auto before = Encrypt::KeyDerivations();
    Load(kRunScene);
    EXPECT_EQ(Get<BindingInt>("Coin")->Value(), 7);
    // The keys are TotalCoin, RankingName and RewardEnd. Loading reads each entry and writes it
    // back, and the write must reuse the key derived for the read; without that the count would be
    // 6.
    EXPECT_EQ(Encrypt::KeyDerivations() - before, 3u);  // three bindings, each read and written
    Get<BindingInt>("Coin")->SetValue(8);
    EXPECT_EQ(Prefs::GetInt("TotalCoin"), 8);
    // A later write and a direct read of the same key add no derivation either.
    EXPECT_EQ(Encrypt::KeyDerivations() - before, 3u);
}

TEST_F(PersistTest, ValuesSurviveARestartOnceFlushedAndUnflushedOnesAreLost) {
    // POSIX zone text counts hours west of Greenwich as positive, so "-9" means nine hours ahead
    // of UTC.
    ScopedZone zone("JST-9");
    // Run 1: change everything, go to the background (App flushes), then change the coins
    // once more and die without a flush.
    Load(kRunScene);
    // Noon in this zone is 03:00 UTC on the same day.
    const DateTime local(2024, 3, 1, 12, 0, 0, DateTimeKind::Local);
    Get<BindingInt>("Coin")->SetValue(1200);
    Get<BindingString>("RankingName")->SetValue("Mira");
    Get<BindingDateTime>("RewardEnd")->SetValue(local);
    // Pausing stands for going to the background. App reacts by flushing, so 1200, "Mira" and the
    // date are in the file from here on.
    engine_->SetPaused(true);
    EXPECT_FALSE(Store().HasUnsavedChanges());
    engine_->SetPaused(false);
    // This write reaches the store in memory after the flush. No further flush follows, so the
    // next run has to see 1200 and not 1300.
    Get<BindingInt>("Coin")->SetValue(1300);

    NewRun();
    Load(kRunScene);
    EXPECT_EQ(Get<BindingInt>("Coin")->Value(), 1200);
    EXPECT_EQ(Get<BindingString>("RankingName")->Value(), "Mira");
    const DateTime end = Get<BindingDateTime>("RewardEnd")->Value();
    EXPECT_EQ(end.Kind(), DateTimeKind::Utc);
    // The stored instant is the same but expressed in UTC, so its ticks are nine hours lower than
    // those of the local value that was set.
    EXPECT_EQ(end.Ticks(), local.Ticks() - 9 * engine::TimeSpan::TicksPerHour);
    EXPECT_EQ(Prefs::GetDateTime("RewardEnd").Ticks(), end.Ticks());
}

TEST_F(PersistTest, EmptyOrAbsentTextLeavesTheLastStoredText) {
    Load(kRunScene);
    auto* name = Get<BindingString>("RankingName");
    name->SetValue("Mira");
    // The bindable value does become empty, but the persistent side skips the write, so the entry
    // keeps "Mira". The absent text below is skipped in the same way.
    name->SetValue("");
    EXPECT_EQ(Prefs::GetString("RankingName"), "Mira");
    name->SetValue(std::nullopt);
    EXPECT_EQ(Prefs::GetString("RankingName"), "Mira");
    Prefs::Save();

    NewRun();
    Load(kRunScene);
    // After the restart the kept entry wins over both the configured "Player" and the empty or
    // absent text set last.
    EXPECT_EQ(Get<BindingString>("RankingName")->Value(), "Mira");
}

// Covers both ends of a range of 0 to 3: a stored 50 loads as 3 and a stored -4 loads as 0. The
// entries change too, although nothing sets a value after loading.
TEST_F(PersistTest, StoredIntIsClampedOnLoadAndTheClampedValueWrittenBack) {
    Prefs::SetInt("Stars", 50);
    Prefs::SetInt("Debt", -4);
    Load(R"({"nodes": [
      {"name": "Stars", "components": [
        {"type": "BindingInt", "_Min": 0, "_Max": 3}, {"type": "BindingPersistInt"}]},
      {"name": "Debt", "components": [
        {"type": "BindingInt", "_Min": 0, "_Max": 3, "_Value": 2}, {"type": "BindingPersistInt"}]}
    ]})");
    EXPECT_EQ(Get<BindingInt>("Stars")->Value(), 3);
    EXPECT_EQ(Prefs::GetInt("Stars"), 3);
    // The configured value is 2, so 0 can only come from clamping the stored -4, not from falling
    // back to the configuration.
    EXPECT_EQ(Get<BindingInt>("Debt")->Value(), 0);
    EXPECT_EQ(Prefs::GetInt("Debt", -1), 0);
}

TEST_F(PersistTest, BindingsResolvingToOneKeyShareTheEntryAndTheLaterWriteWins) {
    // Blank custom keys fall back to the node's name; a custom key may name another's node.
    Load(R"({"nodes": [
      {"name": "Total", "components": [
        {"type": "BindingInt", "_Value": 1}, {"type": "BindingPersistInt", "CustomKey": null}]},
      {"name": "Total", "components": [
        {"type": "BindingInt", "_Value": 2}, {"type": "BindingPersistInt", "CustomKey": ""}]},
      {"name": "Other", "components": [
        {"type": "BindingInt", "_Value": 3}, {"type": "BindingPersistInt", "CustomKey": "Total"}]}
    ]})");
    // Each loaded the entry its predecessor had just written.
    const auto roots = engine_->GetScene().Roots();
    // The values are fetched through the root list because two nodes are both named "Total", and a
    // lookup by path could not tell them apart.
    ASSERT_EQ(roots.size(), 3u);
    std::vector<BindingInt*> values;
    for (engine::Node* root : roots) values.push_back(root->GetComponent<BindingInt>());
    // The first binding finds no entry and writes its configured 1. The second then loads 1 in
    // place of its 2, and the third loads 1 in place of its 3.
    for (BindingInt* v : values) EXPECT_EQ(v->Value(), 1);
    values[2]->SetValue(7);
    EXPECT_EQ(Prefs::GetInt("Total"), 7);
    values[0]->SetValue(8);
    EXPECT_EQ(Prefs::GetInt("Total"), 8);
    EXPECT_FALSE(Prefs::HasKey("Other"));
}

// A binding without a custom key takes the node's name at the moment of writing. Renaming a node
// therefore starts a new entry and leaves the old one behind with its last value.
TEST_F(PersistTest, TheKeyIsLookedUpOnEveryWrite) {
    Load(R"({"nodes": [{"name": "Plays", "components": [
      {"type": "BindingInt", "_Value": 4}, {"type": "BindingPersistInt"}]}]})");
    engine_->GetScene().Find("Plays")->SetName("Games");
    Get<BindingInt>("Games")->SetValue(5);
    EXPECT_EQ(Prefs::GetInt("Plays"), 4);
    EXPECT_EQ(Prefs::GetInt("Games"), 5);
}

// Each case plants one bad entry, loads a scene whose configured value is 9, and expects both the
// binding and the rewritten entry to hold 9.
TEST_F(PersistTest, UnreadableEntriesGiveTheConfiguredValueAndAreReplaced) {
    struct Case {
        const char* name;
        const char* binding;  // component entry of the bindable value
        const char* persist;
        // Receives the key under which the store itself files "Entry", for cases that bypass the
        // encrypted preferences. Cases that write through them ignore it.
        std::function<void(const std::string& storeKey)> damage;
        // True where loading must log exactly one line, false where it must stay silent.
        bool logs;
    };
    // Writes text straight into the store without encrypting it. The text is captured by copy,
    // because the returned function runs long after this call has ended.
    auto raw = [this](std::string text) {
        return [this, text](const std::string& storeKey) { Store().SetString(storeKey, text); };
    };
    const Case cases[] = {
        {"not Base64", R"({"type": "BindingInt", "_Value": 9})", "BindingPersistInt",
         raw("%%% not base64 %%%"), true},
        {"another key's cipher", R"({"type": "BindingInt", "_Value": 9})", "BindingPersistInt",
         raw(*Encrypt::EncryptToString(std::string("12345678"), "SomeOtherKey")), true},
        {"blank text", R"({"type": "BindingInt", "_Value": 9})", "BindingPersistInt", raw("  "),
         false},
        {"int entry under a date", R"({"type": "BindingDateTime", "_Value": 9})",
         "BindingPersistDateTime", [](const std::string&) { Prefs::SetInt("Entry", 77); }, false},
        {"ticks past the last date", R"({"type": "BindingDateTime", "_Value": 9})",
         "BindingPersistDateTime",
         [](const std::string&) { Prefs::SetLong("Entry", DateTime::MaxTicks + 1); }, true},
    };
    // One lookup serves all cases, since the key under which "Entry" is filed does not change from
    // run to run.
    const std::string storeKey = *Prefs::GetEncryptedKey("Entry");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewRun();
        Store().DeleteAll();
        c.damage(storeKey);
        // A damaged entry still counts as present, so the load takes the path for unreadable data
        // and not the one for a missing entry.
        ASSERT_TRUE(Prefs::HasKey("Entry"));

        // Capturing starts after the damage is done, so the count covers the load alone.
        Log::Capture log;
        Load(std::string(R"({"nodes": [{"name": "Entry", "components": [)") + c.binding +
             R"(, {"type": ")" + c.persist + R"("}]}]})");
        EXPECT_EQ(log.Lines().size(), c.logs ? 1u : 0u);
        // A case has either an int or a date binding. Get gives null for the type the node lacks,
        // which selects the matching checks.
        if (Get<BindingInt>("Entry")) {
            EXPECT_EQ(Get<BindingInt>("Entry")->Value(), 9);
            // The entry reads as 9 instead of the fallback -1, so it was replaced by a readable
            // one.
            EXPECT_EQ(Prefs::GetInt("Entry", -1), 9);
        } else {
            EXPECT_EQ(Get<BindingDateTime>("Entry")->Value().Ticks(), 9);
            EXPECT_EQ(Prefs::GetDateTime("Entry").Ticks(), 9);
        }
    }
}

// A persistent binding needs a bindable value of its own type on the same node. "Volume" has a
// float where an int is wanted, and "Alone" has no value at all, so neither one loads or writes.
TEST_F(PersistTest, WithoutABindableValueOfItsTypeItDoesNothing) {
    Prefs::SetInt("Volume", 3);
    Load(R"({"nodes": [
      {"name": "Volume", "components": [
        {"type": "BindingFloat", "_Value": 0.5}, {"type": "BindingPersistInt"}]},
      {"name": "Alone", "components": [{"type": "BindingPersistString"}]}
    ]})");
    EXPECT_EQ(Get<BindingFloat>("Volume")->Value(), 0.5f);
    EXPECT_EQ(Get<BindingPersistInt>("Volume")->Binding(), nullptr);
    EXPECT_EQ(Prefs::GetInt("Volume"), 3);
    EXPECT_FALSE(Prefs::HasKey("Alone"));
}

TEST_F(PersistTest, WritesFollowTheComponentsLifeNotItsEnabledFlag) {
    Prefs::SetInt("Pieces", 10);
    Load(R"({"nodes": [{"name": "Pieces", "components": [
      {"type": "BindingInt"}, {"type": "BindingPersistInt", "enabled": false}]}]})");
    auto* pieces = Get<BindingInt>("Pieces");
    EXPECT_EQ(pieces->Value(), 10);  // a disabled one loads too
    pieces->SetValue(11);
    EXPECT_EQ(Prefs::GetInt("Pieces"), 11);

    engine_->Step(1.0 / 60);
    // The step after Destroy lets the removal take effect before the next value is set.
    engine::Object::Destroy(Get<BindingPersistInt>("Pieces"));
    engine_->Step(1.0 / 60);
    pieces->SetValue(12);
    // The bindable value has moved on to 12, but the entry stays at 11 because the subscription
    // ended with the persistent component.
    EXPECT_EQ(Prefs::GetInt("Pieces"), 11);
}

// The persistent component outlives its value here. It must then report no binding, and tearing
// down the node afterwards must leave the entry as it was.
TEST_F(PersistTest, TheBindableValueMayBeDestroyedFirst) {
    Load(R"({"nodes": [{"name": "Plays", "components": [
      {"type": "BindingInt", "_Value": 2}, {"type": "BindingPersistInt"}]}]})");
    auto* persist = Get<BindingPersistInt>("Plays");
    engine_->Step(1.0 / 60);
    engine::Object::Destroy(Get<BindingInt>("Plays"));
    engine_->Step(1.0 / 60);
    EXPECT_EQ(persist->Binding(), nullptr);
    engine::Object::Destroy(engine_->GetScene().Find("Plays"));
    engine_->Step(1.0 / 60);
    EXPECT_EQ(Prefs::GetInt("Plays"), 2);
}

// The play time starts out as a float entry that the int binding cannot use directly. The scene
// converts it before the binding loads.
TEST_F(PersistTest, TheMigrationRunsBeforeTheBindingLoadsThePlayTime) {
    Prefs::SetFloat("TotalTime", 3599.9f);
    Prefs::Save();
    NewRun();
    engine::SceneLoader loader;
    loader.Load(engine_->GetScene(), QUORREL_TEST_DATA "/patch_then_binding.json");
    // The fraction is cut off: 3599.9 becomes 3599, where rounding would give 3600.
    EXPECT_EQ(Get<BindingInt>("Totals/TotalTime")->Value(), 3599);

    // The play time goes on from there and reaches the next run.
    Get<BindingInt>("Totals/TotalTime")->SetValue(3660);
    Prefs::Save();
    NewRun();
    // The same scene loads again over an entry that is already converted, and 3660 has to come
    // through unchanged.
    loader.Load(engine_->GetScene(), QUORREL_TEST_DATA "/patch_then_binding.json");
    EXPECT_EQ(Get<BindingInt>("Totals/TotalTime")->Value(), 3660);
}

}  // namespace
}  // namespace game
