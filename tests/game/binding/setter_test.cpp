/*
 * Drives recording setters through direct calls, list operations, a SetterEvent and scene data,
 * and checks which index arrives and in what order. Each setter made by AddSetter logs to the
 * shared order list as tag and index, such as "a:2", and keeps its own calls as index, option and
 * immediate flag. Take hands those calls over and empties the log, so consecutive checks see just
 * what came in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/scene/scene_loader.h"
#include "game/binding/setter_base_static.h"
#include "game/binding/setter_event.h"
#include "tests/game/binding/recording_setter.h"

namespace game_test {
namespace {

using engine::Node;
using engine::Ref;
using game::SetterBase;
using game::SetterBaseStatic;
using game::SetterEvent;

class SetterTest : public ::testing::Test {
  protected:
    SetterTest() {
        engine::Time::ResetForTests();
        // The scene data test names this type in its JSON, and the loader can only create it once
        // it is registered.
        engine::ComponentRegistry::Instance().Register<RecordingSetter>();
    }

    RecordingSetter* AddSetter(const std::string& tag, bool force = false) {
        Node* n = engine.GetScene().CreateRoot(tag);
        auto* s = n->AddComponent<RecordingSetter>();
        s->tag = tag;
        // Setters write into one list owned by the fixture, which makes the order across different
        // setters visible.
        s->order = &order;
        s->SetForceIndexToZero(force);
        return s;
    }
    void Frame() { engine.Step(1.0 / 60); }

    engine::Engine engine;
    std::vector<std::string> order;
};

TEST_F(SetterTest, ForceIndexToZeroAppliesEntryZeroOnEveryPath) {
    struct Case {
        bool force;
        int index;
        int applied;
    };
    // Without the flag an index passes through unchecked, even -1. With it, both 3 and -1 arrive
    // as 0.
    const Case cases[] = {{false, 3, 3}, {true, 3, 0}, {false, -1, -1}, {true, -1, 0}};
    for (const Case& c : cases) {
        RecordingSetter* s = AddSetter("s", c.force);
        s->Set(c.index, 1, true);
        EXPECT_EQ(s->Take(), (Calls{{c.applied, 1, true}})) << "Set " << c.index;
        std::vector<Ref<SetterBase>> list{s};
        SetterBaseStatic::Set(list, c.index);
        // The list call gave no option and no immediate flag, so they arrive as 0 and false.
        EXPECT_EQ(s->Take(), (Calls{{c.applied, 0, false}})) << "list " << c.index;
    }
}

TEST_F(SetterTest, ListSkipsMissingAndDestroyedEntriesInOrder) {
    RecordingSetter* a = AddSetter("a");
    RecordingSetter* gone = AddSetter("gone");
    RecordingSetter* b = AddSetter("b", true);
    std::vector<Ref<SetterBase>> list{a, nullptr, gone, b};
    Frame();
    engine::Object::Destroy(gone->GetNode());
    Frame();  // destruction happens at the end of the frame
    // The destroyed setter keeps its slot in the list, but the reference now tests false, which is
    // how the list operation can pass over it.
    ASSERT_FALSE(list[2]);

    // Two of the four entries are live: a receives 2 as given, and b receives 0 because it is
    // forced.
    SetterBaseStatic::Set(list, 2, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"a:2", "b:0"}));
    EXPECT_EQ(a->Take(), (Calls{{2, 1, false}}));

    // The array form, the typed list and an absent list.
    order.clear();
    // The span covers the first entry alone, so a gets 4 and b is not reached.
    SetterBaseStatic::Set(std::span<const Ref<SetterBase>>(list.data(), 1), 4);
    std::vector<Ref<RecordingSetter>> typed{b, nullptr, a};
    // The typed list is walked in its own order, b before a, whatever order the setters were
    // created in.
    SetterBaseStatic::Set(typed, 5, 0, true);
    // The cast selects the pointer form; a null list adds nothing to the order.
    SetterBaseStatic::Set(static_cast<const std::vector<Ref<SetterBase>>*>(nullptr), 6);
    EXPECT_EQ(order, (std::vector<std::string>{"a:4", "b:0", "a:5"}));
}

TEST_F(SetterTest, SetterEventAppliesAtItsLifeCyclePoints) {
    RecordingSetter* a = AddSetter("a");
    RecordingSetter* b = AddSetter("b", true);
    Node* host = engine.GetScene().CreateRoot("Host");
    // Kept inactive while it is set up, so that the enable step happens only after targets, flags
    // and values are in place.
    host->SetActive(false);
    auto* ev = host->AddComponent<SetterEvent>();
    ev->SetTargets({a, nullptr, b});
    ev->SetWhenStarted(true);
    ev->SetWhenStartedValue(7);
    ev->SetWhenEnabled(true);
    ev->SetWhenEnabledValue(2);
    ev->SetWhenDisabled(false);
    ev->SetWhenDisabledValue(9);

    host->SetActive(true);
    EXPECT_EQ(order, (std::vector<std::string>{"a:2", "b:0"})) << "enabled at once";
    // The start value waits for the first frame, whereas the enable value was applied inside
    // SetActive.
    Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"a:2", "b:0", "a:7", "b:0"})) << "then started";
    EXPECT_EQ(a->Take(), (Calls{{2, 0, false}, {7, 0, false}})) << "the user's option";

    order.clear();
    host->SetActive(false);
    EXPECT_TRUE(order.empty()) << "its disable flag is off";
    ev->SetWhenDisabled(true);
    host->SetActive(true);
    host->SetActive(false);
    // The frame gives a second start the chance to show up; the value 7 must not appear again.
    Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"a:2", "b:0", "a:9", "b:0"}))
        << "enable and disable again; no second start";
}

TEST_F(SetterTest, SceneDataUsesTheFieldNames) {
    // The flags and values are keyed with a leading underscore, but Targets is not.
    // "/A:SetterBase" asks for the base type and still finds the RecordingSetter on node A.
    const char* json = R"({
      "nodes": [
        {"name": "A", "components": [{"type": "RecordingSetter", "ForceIndexToZero": true}]},
        {"name": "E", "components": [{
          "type": "SetterEvent", "_WhenStarted": true, "_WhenStartedValue": 3,
          "_WhenEnabled": true, "_WhenEnabledValue": 4, "_WhenDisabled": true,
          "_WhenDisabledValue": 5, "Targets": ["/A:SetterBase", null]
        }]}
      ]
    })";
    engine::SceneLoader loader;
    loader.LoadFromString(engine.GetScene(), json, "setters.json");
    auto* ev = engine.GetScene().Find("E")->GetComponent<SetterEvent>();
    auto* a = engine.GetScene().Find("A")->GetComponent<RecordingSetter>();
    ASSERT_TRUE(ev && a);
    EXPECT_TRUE(a->ForceIndexToZero());
    EXPECT_EQ(ev->WhenStartedValue(), 3);
    EXPECT_EQ(ev->WhenEnabledValue(), 4);
    EXPECT_TRUE(ev->WhenDisabled());
    EXPECT_EQ(ev->WhenDisabledValue(), 5);
    // The null target keeps its slot, so the list has two entries.
    ASSERT_EQ(ev->Targets().size(), 2u);
    EXPECT_EQ(ev->Targets()[0].Get(), a);
}

}  // namespace
}  // namespace game_test
