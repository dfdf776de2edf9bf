/*
 * Keeps one language code for the whole process and applies a change of it to the localized
 * elements of the scene. SetLanguageCode stores the code, gathers the elements and has UpdateNode
 * switch each one's children, with a second pass for the default when the first finds no match.
 */
#include "game/localize/localize_script.h"

#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "game/util/engine_extension.h"

namespace game {

namespace {
std::string& CurrentCode() {
    static std::string code;
    return code;
}
}  // namespace

const std::string& LocalizeScript::LanguageCode() {
    return CurrentCode();
}

void LocalizeScript::SetLanguageCode(const std::string& code) {
    if (CurrentCode() == code) return;
    // Stored before the loop, so code run by a switch already reads the new code.
    CurrentCode() = code;
    // Held by reference: a switch hook may destroy an element met later in the list, and
    // outside a frame that frees it at once.
    const std::vector<LocalizeScript*> found = GetAllScript();
    const std::vector<engine::Ref<LocalizeScript>> scripts(found.begin(), found.end());
    for (const auto& ref : scripts) {
        LocalizeScript* script = EngineExtension::NullCast(ref);
        if (!script) continue;
        // With children "en" and "ja", the code "fr" deactivates both and returns false; the
        // second pass then activates "en".
        if (!script->UpdateNode(code)) script->UpdateNode(LanguageCodeDefault);
    }
}

bool LocalizeScript::UpdateNode(std::string_view language) {
    bool found = false;
    engine::Node* node = GetNode();
    for (std::size_t i = 0; i < node->ChildCount(); ++i) {
        engine::Node* child = node->GetChild(i);
        const std::string& name = child->Name();
        if (!name.empty() && name.front() == '_') continue;
        const bool match = name == language;
        found = found || match;
        if (child->ActiveSelf() != match) child->SetActive(match);
    }
    return found;
}

std::vector<LocalizeScript*> LocalizeScript::GetAllScript() {
    return EngineExtension::GetComponentsInScene<LocalizeScript>();
}

void LocalizeScript::ResetForTests() {
    CurrentCode().clear();
}

}  // namespace game
