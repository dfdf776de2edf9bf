#pragma once
// 1 while the current UTC time lies in a window, else 0 ("Invert" swaps them), worked out every
// frame while enabled; it publishes only when the result changes. The window runs from
// "_Start" + "_StartOffset" (inclusive) to "_End" + "_EndOffset" (exclusive); a missing start
// or end leaves that side open. Offsets are ticks of 100 ns; additions saturate. Writes are
// ignored.

#include <cstdint>

#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/binding/binding_date_time.h"
#include "game/binding/binding_int.h"
#include "rx/reactive_property.h"

namespace game {

class BindingInt_FromDateTimeNow : public BindingIntBase {
    ENGINE_COMPONENT(BindingInt_FromDateTimeNow)

  public:
    void Reflect(engine::Reflector& r) override;

    std::int32_t Value() const override { return Value_.Value(); }
    void SetValue(std::int32_t) override {}
    rx::Observable<std::int32_t> AsObservable() const override { return Value_; }

    BindingDateTimeBase* Start() const { return Start_.Get(); }
    void SetStart(BindingDateTimeBase* start) { Start_ = start; }
    BindingDateTimeBase* End() const { return End_.Get(); }
    void SetEnd(BindingDateTimeBase* end) { End_ = end; }
    std::int64_t StartOffset() const { return StartOffset_; }
    void SetStartOffset(std::int64_t ticks) { StartOffset_ = ticks; }
    std::int64_t EndOffset() const { return EndOffset_; }
    void SetEndOffset(std::int64_t ticks) { EndOffset_ = ticks; }
    bool Invert() const { return Invert_; }
    void SetInvert(bool value) { Invert_ = value; }

    // Works the value out now (the frame loop does it every frame).
    void Refresh();

  protected:
    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }

  private:
    rx::ReactiveProperty<std::int32_t> Value_{0};
    engine::Ref<BindingDateTimeBase> Start_;
    engine::Ref<BindingDateTimeBase> End_;
    std::int64_t StartOffset_ = 0;
    std::int64_t EndOffset_ = 0;
    bool Invert_ = false;
};

}  // namespace game
