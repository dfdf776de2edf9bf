#pragma once
// Sets its own transform's local position, Euler rotation and scale from entry N of each list;
// an entry of Sets, when there is one, sets all three and wins.

#include <utility>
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

    const std::vector<engine::Vector3>& Positions() const { return Positions_; }
    void SetPositions(std::vector<engine::Vector3> value) { Positions_ = std::move(value); }
    const std::vector<engine::Vector3>& Rotations() const { return Rotations_; }
    void SetRotations(std::vector<engine::Vector3> value) { Rotations_ = std::move(value); }
    const std::vector<engine::Vector3>& Scales() const { return Scales_; }
    void SetScales(std::vector<engine::Vector3> value) { Scales_ = std::move(value); }
    const std::vector<SetStruct>& Sets() const { return Sets_; }
    void SetSets(std::vector<SetStruct> value) { Sets_ = std::move(value); }

  protected:
    void Set_(int index, int option, bool immediate) override;

  private:
    std::vector<engine::Vector3> Positions_;
    std::vector<engine::Vector3> Rotations_;
    std::vector<engine::Vector3> Scales_;
    std::vector<SetStruct> Sets_;
};

}  // namespace game
