#pragma once
// A scene with localized elements built in code, and the device language of the test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/platform/application.h"
#include "engine/ui/text.h"
#include "game/localize/localize_script.h"

class LocalizeTest : public ::testing::Test {
  protected:
    void SetUp() override { game::LocalizeScript::ResetForTests(); }
    void TearDown() override {
        game::LocalizeScript::ResetForTests();
        engine::Application::ResetForTests();
    }

    // An element with one child per name; each child carries a text of "<name>".
    game::LocalizeScript* Element(const std::vector<std::string>& children,
                                  engine::Node* parent = nullptr) {
        engine::Node* node = parent ? parent->CreateChild("Element") : scene_.CreateRoot("Element");
        for (const std::string& name : children)
            node->CreateChild(name)->AddComponent<engine::Text>()->SetText(name);
        return node->AddComponent<game::LocalizeScript>();
    }

    // "name:1" per child, in child order.
    static std::string States(const game::LocalizeScript* element) {
        std::string out;
        for (engine::Node* child : element->GetNode()->Children())
            out +=
                (out.empty() ? "" : " ") + child->Name() + ":" + (child->ActiveSelf() ? "1" : "0");
        return out;
    }

    engine::Engine engine_;
    engine::Scene& scene_ = engine_.GetScene();
};
