/*
 * Writes what happens to a presenter, in order, to one journal shared by all instances: waking,
 * initializing and the screens it hears of.
 */
#include "test_presenter.h"

#include <stdexcept>

#include "engine/scene/reflect.h"

// Entries outlive the presenters and carry over between tests until someone clears them.
std::vector<std::string>& TestPresenter::Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void TestPresenter::Reflect(engine::Reflector& r) {
    r.Field("Tag", Tag);
    r.Field("Screens", Screens);
}

void TestPresenter::Awake() {
    Journal().push_back(Tag + ".Awake");
}

void TestPresenter::Initialize() {
    // Counted and journalled before the throw, so a failing presenter still shows that it was
    // reached, though it never subscribes.
    ++initializations;
    Journal().push_back(Tag + ".Initialize");
    if (Throw) throw std::runtime_error("broken presenter");
    if (game::Scene* screens = Screens.Get())
        screens->OnChange().Subscribe([this, screens](const game::SceneEnum& s) {
            Journal().push_back(Tag + ".saw " + std::string(game::ToString(s)) + " after " +
                                std::string(game::ToString(screens->Previous())));
        });
}

