/*
 * Checks the one-time conversion of the float entry "TotalTime" into the int entry "TotalTimeInt".
 * It runs if the application identifier is accepted, the old entry exists and the new one does
 * not, and it counts as done once the store is saved. Tests call Patch::Run directly on a bound
 * store, and the last one runs it as a component to pin its place in the wake order.
 */
#include "game/persistence/patch.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/application.h"
#include "engine/platform/preference_store.h"
#include "game/persistence/encrypt_player_prefs.h"
#include "game/util/execution_order.h"
#include "tests/support/temp_dir.h"

namespace game {
namespace {

using engine::Log;
using Prefs = EncryptPlayerPrefs;

// The application identifier is process-wide state, so it is reset before and after each test;
// otherwise the identifier set by one test would decide the outcome of the next.
class PatchTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Application::ResetForTests(); }
    void TearDown() override { engine::Application::ResetForTests(); }
    engine::PreferenceStore store;
    Prefs::ScopedStore scoped{store};
};

TEST_F(PatchTest, ConvertsTheOldTotalOnceForTheGamesOwnIdentifiers) {
    struct Case {
        const char* identifier;
        bool hasOld;
        bool hasNew;
        bool converts;
    } cases[] = {
        {"com.velmora.quorrel", true, false, true},
        {"com.vel-mora.quorrel", true, false, true},
        {"com.velmora.quorrel.debug", true, false, false},
        {"com.Velmora.quorrel", true, false, false},
        {"com.velmora.quorrel", false, false, false},
        {"com.velmora.quorrel", true, true, false},
    };
    // The identifier must match as a whole and in case: a suffix or a capital letter stops the
    // conversion. An existing new entry stops it too, so 12 is not overwritten.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.identifier) + (c.hasOld ? " old" : "") +
                     (c.hasNew ? " new" : ""));
        store.DeleteAll();
        engine::Application::SetIdentifier(c.identifier);
        if (c.hasOld) Prefs::SetFloat("TotalTime", 3599.9f);
        if (c.hasNew) Prefs::SetInt("TotalTimeInt", 12);
        // Leaves no pending changes, so the later check that nothing is unsaved speaks of the
        // conversion itself.
        store.Flush();

        Log::Capture log;
        EXPECT_EQ(Patch::Run(), c.converts);
        EXPECT_EQ(log.Contains("Converted 'TotalTime'."), c.converts);
        if (c.converts) {
            // The fraction is cut off, not rounded: 3599.9 becomes 3599.
            EXPECT_EQ(Prefs::GetInt("TotalTimeInt", -1), 3599);
            EXPECT_TRUE(Prefs::HasKey("TotalTime"));  // the old entry stays
            EXPECT_FALSE(store.HasUnsavedChanges());  // and it was saved
            EXPECT_FALSE(Patch::Run());               // at most once
        } else {
            EXPECT_EQ(Prefs::GetInt("TotalTimeInt", -1), c.hasNew ? 12 : -1);
        }
    }
}

TEST_F(PatchTest, AConversionThatCannotBeSavedIsNotReportedAsDone) {
    engine::testing::TempDir temp{"patch_test"};
    const auto file = temp.Path() / "prefs.json";
    engine::Application::SetIdentifier("com.velmora.quorrel");
    {
        engine::PreferenceStore writer(file);
        Prefs::ScopedStore into(writer);
        Prefs::SetFloat("TotalTime", 75.5f);
        ASSERT_TRUE(writer.Flush());
    }
    engine::PreferenceStore bound(file);
    Prefs::ScopedStore use(bound);
    // Makes the flush fail at its rename step, so the conversion happens in memory but the file
    // keeps the old state.
    bound.SetFailingStepForTests(engine::PreferenceStore::FlushStep::Rename);
    {
        Log::Capture log;
        EXPECT_FALSE(Patch::Run());
        EXPECT_FALSE(log.Contains("Converted 'TotalTime'.")) << "nothing reached the disk";
        EXPECT_TRUE(log.Contains("could not be saved"));
    }
    // The next start, with a writable directory, converts.
    engine::PreferenceStore later(file);
    Prefs::ScopedStore next(later);
    Log::Capture log;
    EXPECT_TRUE(Patch::Run());
    EXPECT_TRUE(log.Contains("Converted 'TotalTime'."));
    EXPECT_EQ(Prefs::GetInt("TotalTimeInt", -1), 75);
}

TEST_F(PatchTest, OldTotalsOutsideTheIntRangeDoNotWrapAround) {
    struct Case {
        float old;
        std::int32_t now;
    } cases[] = {{-0.9f, 0}, {1e12f, 2147483647}, {-1e12f, -2147483647 - 1}, {NAN, 0}};
    for (const auto& c : cases) {
        store.DeleteAll();
        Prefs::SetFloat("TotalTime", c.old);
        // No identifier is set here: the one that ResetForTests leaves is accepted.
        EXPECT_TRUE(Patch::Run());
        EXPECT_EQ(Prefs::GetInt("TotalTimeInt", 5), c.now) << c.old;
    }
}

// Reads the total as the persistent bindings do, when it wakes.
class TotalReader : public engine::Component {
  public:
    int ExecutionOrder() const override { return game::ExecutionOrder::PersistentBinding; }
    std::vector<int>* seen = nullptr;

  protected:
    // The default of -1 records that the reader woke before the new entry existed.
    void Awake() override { seen->push_back(Prefs::GetInt("TotalTimeInt", -1)); }
};

TEST_F(PatchTest, TheComponentMigratesBeforePersistentBindingsWake) {
    Prefs::SetFloat("TotalTime", 61.5f);
    engine::Engine engine;
    engine::Node* holder = engine.GetScene().CreateRoot("Holder");
    // Kept inactive while the tree is built, so that the reader does not wake before its pointer
    // is set and both components wake together.
    holder->SetActive(false);
    std::vector<int> seen;
    holder->AddComponent<TotalReader>()->seen = &seen;  // first in scene order
    holder->CreateChild("Patch")->AddComponent<Patch>();
    holder->SetActive(true);
    // The reader comes first in the scene, so seeing 61 and not -1 proves that execution order,
    // not scene order, let Patch run first.
    EXPECT_EQ(seen, std::vector<int>{61});
    EXPECT_EQ(engine::ComponentRegistry::Instance().Find("Patch")->type, &typeid(Patch));
}

}  // namespace
}  // namespace game
