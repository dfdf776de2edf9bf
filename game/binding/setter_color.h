#pragma once
// Colours its node from detail N: the detail's material colour shifted by its offset, given to
// the text, image and camera (as background) of its own node, or with ApplyChildren to every
// text, image and camera below it (inactive ones included) except on its own node and on nodes
// that colour themselves with a material-colour copier.

#include <memory>
#include <utility>
#include <vector>

#include "engine/scene/component_registry.h"
#include "engine/scene/material.h"
#include "engine/scene/reflect.h"
#include "game/binding/setter_base.h"
#include "game/util/color_hsv.h"

namespace game {

class SetterColor : public SetterBase {
    ENGINE_COMPONENT(SetterColor)

  public:
    struct Detail {
        std::shared_ptr<engine::Material> material;
        bool ApplyChildren = false;
        ColorHSV ColorOffset;

        void Reflect(engine::Reflector& r) {
            r.Field("material", material);
            r.Field("ApplyChildren", ApplyChildren);
            r.Field("ColorOffset", ColorOffset);
        }
    };

    void Reflect(engine::Reflector& r) override;

    const std::vector<Detail>& Details() const { return details_; }
    void SetDetails(std::vector<Detail> value) { details_ = std::move(value); }

  protected:
    void Set_(int index, int option, bool immediate) override;

  private:
    std::vector<Detail> details_;
};

}  // namespace game
