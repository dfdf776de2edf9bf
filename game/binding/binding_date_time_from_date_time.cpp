/*
 * Computes its date-time from another binding on demand and keeps no copy. Value and the stream
 * share Map, so both give the same result for the same options.
 */
#include "game/binding/binding_date_time_from_date_time.h"

#include "game/util/csharp_extension.h"
#include "rx/reactive_property.h"

namespace game {

using engine::DateTime;

void BindingDateTime_FromDateTime::Reflect(engine::Reflector& r) {
    BindingDateTimeBase::Reflect(r);
    r.Field("Source", Source_);
    r.Field("Offset", Offset_);
    r.Field("ToLocal", ToLocal_);
}

DateTime BindingDateTime_FromDateTime::Map(DateTime v, bool toLocal, std::int64_t offset) {
    if (toLocal) v = v.ToLocalTime();
    // The offset is added after the local conversion: 12:00 UTC in a UTC+2 zone with an offset of
    // 36000000000 ticks (one hour) gives 15:00 local.
    return CSharpExtension::AddNoException(v, engine::TimeSpan(offset));
}

DateTime BindingDateTime_FromDateTime::Value() const {
    if (!Source_) return DateTime(0, engine::DateTimeKind::Utc);
    return Map(Source_->Value(), ToLocal_, Offset_);
}

rx::Observable<DateTime> BindingDateTime_FromDateTime::AsObservable() const {
    // A stream taken without a source stays at the zero date-time, even if a source is set later.
    if (!Source_) return rx::ReactiveProperty<DateTime>(Value());
    // The options as of the subscription, like the culture of a text stream.
    return Source_->AsObservable().Select(
        [toLocal = ToLocal_, offset = Offset_](const DateTime& v) {
            return Map(v, toLocal, offset);
        });
}

}  // namespace game
