#pragma once
// Bindable date-times. BindingDateTime stores UTC ticks, so it always reads back in UTC and
// two date-times denoting the same instant are the same value.

#include <cstdint>

#include "engine/core/date_time.h"
#include "engine/core/time_span.h"
#include "game/binding/binding_value_base.h"
#include "rx/reactive_property.h"

namespace game {

class BindingDateTimeBase : public BindingValueBase<engine::DateTime> {
    ENGINE_COMPONENT(BindingDateTimeBase)

  public:
    // The current local time when `local`, else the current UTC time.
    void SetNow(bool local = false);
    // That time plus `timeSpan`, saturating at the smallest and largest date-time.
    void SetNow(engine::TimeSpan timeSpan, bool local = false);
    // The zero date-time (0 ticks, UTC), the "no date" of stored values.
    void Reset();
};

class BindingDateTime : public BindingDateTimeBase {
    ENGINE_COMPONENT(BindingDateTime)

  public:
    // The stored ticks (low 62 bits, as stored values keep them) as a UTC date-time.
    engine::DateTime Value() const override;
    // Converted to UTC first: local and unspecified values count as local time.
    void SetValue(engine::DateTime value) override;
    rx::Observable<engine::DateTime> AsObservable() const override;

    void Reflect(engine::Reflector& r) override;

    static engine::DateTime FromTicks(std::int64_t ticks);
    static std::int64_t ToUtcTicks(engine::DateTime value);

  protected:
    rx::ReactiveProperty<std::int64_t> Value_{0};
};

}  // namespace game
