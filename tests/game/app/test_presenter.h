#pragma once
// A screen presenter for the tests: it subscribes to the screen state in Initialize and writes
// what it hears to a shared journal.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "game/app/initializable.h"
#include "game/app/scene.h"

class TestPresenter : public engine::Component, public game::IInitializable {
    ENGINE_COMPONENT(TestPresenter)

  public:
    void Reflect(engine::Reflector& r) override;
    void Initialize() override;

    // "<Tag>.Initialize", "<Tag>.Awake", "<Tag>.saw <screen> after <previous>", ...
    static std::vector<std::string>& Journal();

    std::string Tag;
    engine::Ref<game::Scene> Screens;
    bool Throw = false;
    int initializations = 0;

  protected:
    void Awake() override;
};
