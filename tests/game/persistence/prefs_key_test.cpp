/*
 * Checks that an integer preference component works on the same encrypted entry as the static
 * EncryptPlayerPrefs calls, under its own key or, when that is blank, its node's name. Values are
 * written on one side and read on the other, through a store scoped to the test. A second test
 * creates the family by name through the component registry.
 */
#include "game/persistence/prefs_int_encrypted.h"

#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/platform/preference_store.h"
#include "engine/scene/component_registry.h"
#include "game/persistence/encrypt_player_prefs.h"

namespace game {
namespace {

using Prefs = EncryptPlayerPrefs;

TEST(PrefsIntEncryptedTest, ReadsAndWritesTheEncryptedEntryOfItsKeyOrNodeName) {
    engine::PreferenceStore store;
    Prefs::ScopedStore scoped(store);
    engine::Node node("BestStage");
    auto* prefs = node.AddComponent<PrefsIntEncrypted>();

    // A blank key means the node's name, looked up on every call.
    for (std::optional<std::string> key :
         {std::optional<std::string>(), std::optional<std::string>(""),
          std::optional<std::string>("  ")}) {
        prefs->SetKey(key);
        prefs->Set(5);
        EXPECT_EQ(Prefs::GetInt("BestStage"), 5);
        Prefs::SetInt("BestStage", 6);
        EXPECT_EQ(prefs->Get(0), 6);
    }
    // Null, empty and all-space keys ended up in one entry, not three.
    EXPECT_EQ(store.Keys(), std::vector<std::string>{*Prefs::GetEncryptedKey("BestStage")});

    // Nothing is stored under the new name, so the default comes back; a remembered name would
    // still give 6.
    node.SetName("Renamed");
    EXPECT_EQ(prefs->Get(-1), -1);

    prefs->SetKey("Configured");
    prefs->Set(-42);
    EXPECT_EQ(prefs->Get(0), -42);  // without any flush
    EXPECT_TRUE(store.HasUnsavedChanges());
    store.Flush();
    Prefs::SetInt("Configured", -42);  // the same entry, byte for byte
    EXPECT_FALSE(store.HasUnsavedChanges());

    // A nameless node and no key: the default, and nothing written.
    node.SetName("");
    prefs->SetKey(std::nullopt);
    prefs->Set(9);
    EXPECT_EQ(prefs->Get(3), 3);
    EXPECT_EQ(store.Keys().size(), 2u);
}

TEST(PrefsIntEncryptedTest, SceneFilesKnowTheFamily) {
    auto& registry = engine::ComponentRegistry::Instance();
    auto created = registry.Create("PrefsIntEncrypted");
    ASSERT_TRUE(created);
    EXPECT_NE(dynamic_cast<PrefsInt*>(created.get()), nullptr);
    // Abstract types are registered, yet Create returns null for them.
    for (const char* abstract : {"PrefsInt", "PrefsFloat", "PrefsString", "PrefsLong"}) {
        EXPECT_TRUE(registry.Contains(abstract)) << abstract;
        EXPECT_FALSE(registry.Create(abstract)) << abstract;
    }
}

}  // namespace
}  // namespace game
