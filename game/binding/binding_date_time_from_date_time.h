#pragma once
// Another date-time binding seen through a conversion: "Source"'s value, in local time when
// "ToLocal", plus "Offset" (ticks of 100 ns), saturating at the ends of the calendar. Writes are
// ignored. Without a source it reads the zero date-time.

#include <cstdint>

#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/binding/binding_date_time.h"

namespace game {

class BindingDateTime_FromDateTime : public BindingDateTimeBase {
    ENGINE_COMPONENT(BindingDateTime_FromDateTime)

  public:
    void Reflect(engine::Reflector& r) override;

    engine::DateTime Value() const override;
    void SetValue(engine::DateTime) override {}
    rx::Observable<engine::DateTime> AsObservable() const override;

    BindingDateTimeBase* Source() const { return Source_.Get(); }
    void SetSource(BindingDateTimeBase* source) { Source_ = source; }
    std::int64_t Offset() const { return Offset_; }
    void SetOffset(std::int64_t ticks) { Offset_ = ticks; }
    bool ToLocal() const { return ToLocal_; }
    void SetToLocal(bool value) { ToLocal_ = value; }

  private:
    static engine::DateTime Map(engine::DateTime v, bool toLocal, std::int64_t offset);

    engine::Ref<BindingDateTimeBase> Source_;
    std::int64_t Offset_ = 0;
    bool ToLocal_ = false;
};

}  // namespace game
