#pragma once
// The demo scene's tap counter: counts the clicks of a button into a text and plays a sound.
// The game's screens replace the demo; nothing else uses this.

#include <string>

#include "engine/audio/audio_source_component.h"
#include "engine/core/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "rx/composite_disposable.h"

namespace quorrel {

class DemoCounter : public engine::Component {
    ENGINE_COMPONENT(DemoCounter)

  public:
    void Reflect(engine::Reflector& r) override;

    int Count() const { return count_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Show();

    engine::Ref<engine::Button> button_;
    engine::Ref<engine::Text> label_;
    engine::Ref<engine::AudioSource> sound_;
    // "{0}" stands for the count; Zero is shown before the first tap.
    std::string format_ = "{0}";
    std::string zero_;
    int count_ = 0;
    rx::CompositeDisposable subscriptions_;
};

}  // namespace quorrel
