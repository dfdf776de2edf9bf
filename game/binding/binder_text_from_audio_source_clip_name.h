#pragma once
// Shows the name of an audio source's current clip in a label, or "NullName" without a clip.
// The audio source is the binding side; Continuous polls the clip once per frame.

#include <string>

#include "engine/audio/audio_source_component.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/text.h"
#include "game/binding/binder_base_simplex.h"

namespace game {

class BinderText_FromAudioSource_clip_name
    : public BinderBaseSimplex<engine::AudioSource, engine::Text> {
    ENGINE_COMPONENT(BinderText_FromAudioSource_clip_name)

  public:
    void Reflect(engine::Reflector& r) override;

    const std::string& NullName() const { return NullName_; }
    void SetNullName(std::string name) { NullName_ = std::move(name); }

    void SubscribeBinding() override;
    void SetTarget() override;

  private:
    std::string ClipName() const;

    std::string NullName_;
};

}  // namespace game
