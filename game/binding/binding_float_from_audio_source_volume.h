#pragma once
// An audio source's volume as a float in [0, 1]; writing clamps to that range. Min and Max are
// fixed, and it is not a range binding, so slider binders keep their slider's own range. The
// stream polls the source once per frame, only while someone is subscribed.

#include "engine/audio/audio_source_component.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/binding/binding_float.h"

namespace game {

class BindingFloat_FromAudioSource_volume : public BindingFloatBase {
    ENGINE_COMPONENT(BindingFloat_FromAudioSource_volume)

  public:
    void Reflect(engine::Reflector& r) override;

    float Value() const override;
    void SetValue(float value) override;
    rx::Observable<float> AsObservable() const override;

    float Min() const { return 0; }
    float Max() const { return 1; }

    engine::AudioSource* Reference() const { return Reference_.Get(); }
    void SetReference(engine::AudioSource* source) { Reference_ = source; }

  private:
    engine::Ref<engine::AudioSource> Reference_;
};

}  // namespace game
