#pragma once
// What components outside the play need to hear from the game flow: pause changes (true on
// entering the pause, false on leaving it) and the completion of a game.

#include "engine/core/component.h"
#include "rx/observable.h"
#include "rx/unit.h"

namespace game {

class GameEvents : public engine::Component {
  public:
    virtual rx::Observable<bool> OnChangedPause() const = 0;
    virtual rx::Observable<rx::Unit> OnCompleted() const = 0;
};

}  // namespace game
