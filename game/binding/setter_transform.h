#pragma once
// Sets its own transform's local position, Euler rotation and scale from entry N of each list;
// an entry of Sets, when there is one, sets all three and wins.

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/binding/setter_base.h"

namespace game {

class SetterTransform : public SetterBase {
    ENGINE_COMPONENT(SetterTransform)

  public:
    struct SetStruct {
        engine::Vector3 Position;
        engine::Vector3 Rotation;  // Euler degrees
        engine::Vector3 Scale = engine::Vector3::One();

        void Reflect(engine::Reflector& r) {
            r.Field("Position", Position);
            r.Field("Rotation", Rotation);
            r.Field("Scale", Scale);
        }
    };

    void Reflect(engine::Reflector& r) override;

    std::vector<engine::Vector3>& Positions() { return Positions_; }
    std::vector<engine::Vector3>& Rotations() { return Rotations_; }
    std::vector<engine::Vector3>& Scales() { return Scales_; }
    std::vector<SetStruct>& Sets() { return Sets_; }

  protected:
    void Set_(int index, int option, bool immediate) override;

  private:
    std::vector<engine::Vector3> Positions_;
    std::vector<engine::Vector3> Rotations_;
    std::vector<engine::Vector3> Scales_;
    std::vector<SetStruct> Sets_;
};

}  // namespace game
