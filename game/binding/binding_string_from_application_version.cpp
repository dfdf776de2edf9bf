/*
 * Serves the application's version as bindable text; each AsObservable call wraps the Value read
 * at that moment in a new reactive property.
 */
#include "game/binding/binding_string_from_application_version.h"

#include "engine/platform/application.h"
#include "rx/reactive_property.h"

namespace game {

std::optional<std::string> BindingString_FromApplication_version::Value() const {
    return engine::Application::Version();
}

rx::Observable<std::optional<std::string>> BindingString_FromApplication_version::AsObservable()
    const {
    return rx::ReactiveProperty<std::optional<std::string>>(Value());
}

}  // namespace game
