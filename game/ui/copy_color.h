#pragma once
// Colours the graphic on its node from another graphic's colour, shifted in hue, saturation,
// value and alpha. It copies once in the frame after it is enabled or started, so the source
// has had its own first frame.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "engine/ui/graphic.h"
#include "game/util/color_hsv.h"

namespace game {

class CopyColor : public engine::Component {
    ENGINE_COMPONENT(CopyColor)

  public:
    void Reflect(engine::Reflector& r) override;

    engine::Graphic* Source() const { return Source_.Get(); }
    void SetSource(engine::Graphic* source) { Source_ = source; }
    const ColorHSV& ColorOffset() const { return ColorOffset_; }
    void SetColorOffset(const ColorHSV& offset) { ColorOffset_ = offset; }

    // Colours now.
    void Copy();

  protected:
    void OnEnable() override { update_flag_ = true; }
    void Start() override { update_flag_ = true; }
    void Update() override;

  private:
    engine::Ref<engine::Graphic> Source_;
    ColorHSV ColorOffset_;
    bool update_flag_ = false;
};

}  // namespace game
