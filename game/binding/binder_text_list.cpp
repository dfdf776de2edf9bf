/*
 * Runs once per live label and clears it when the optional holds nothing.
 */
#include "game/binding/binder_text_list.h"

namespace game {

void BinderTextList::Write(engine::Text& target, const std::optional<std::string>& value) {
    target.SetText(value.value_or(std::string()));
}

}  // namespace game
