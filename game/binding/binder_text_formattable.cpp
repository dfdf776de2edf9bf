/*
 * Formats the binding once or on each published value; both paths end in Show, which replaces
 * either the whole label or just the token.
 */
#include "game/binding/binder_text_formattable.h"

#include "game/util/csharp_extension.h"

namespace game {

void BinderTextFormattable::Reflect(engine::Reflector& r) {
    BinderBaseSimplex::Reflect(r);
    r.Field("Format", Format_);
    r.Field("Replace", Replace_);
}

void BinderTextFormattable::SetTarget() {
    if (Binding() && Target()) Show(Binding()->ToString(Format_));
}

void BinderTextFormattable::SubscribeBinding() {
    Disposer.Add(Binding()->AsObservableString(Format_).Subscribe(
        [this](const std::optional<std::string>& text) {
            if (Target()) Show(text);
        }));
}

void BinderTextFormattable::Show(const std::optional<std::string>& formatted) {
    const std::string value = formatted.value_or(std::string());
    // An empty token must leave here: the search below would match it at the same position
    // forever.
    if (CSharpExtension::IsNullOrWhiteSpace(Replace_)) {
        Target()->SetText(value);
        return;
    }
    std::string text = Target()->GetText();
    std::string out;
    std::size_t from = 0;
    // With token "#" and value "7", "HP #/#" becomes "HP 7/7". The search resumes behind each
    // token in the old text, so a value that contains the token is not expanded again.
    for (std::size_t at; (at = text.find(Replace_, from)) != std::string::npos;
         from = at + Replace_.size())
        out.append(text, from, at - from).append(value);
    out.append(text, from, std::string::npos);
    Target()->SetText(std::move(out));
}

}  // namespace game
