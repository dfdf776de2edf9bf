#pragma once
// One-time set-up of a component, run by App on its first frame, before the first screen is
// shown. Every component implementing it is initialised, inactive ones included, so a screen
// presenter subscribes to the screen state before its panel is ever shown.

namespace game {

class IInitializable {
  public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

}  // namespace game
