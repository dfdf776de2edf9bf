#include "game/localize/localize_script.h"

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
    CurrentCode() = code;
    for (LocalizeScript* script : GetAllScript()) {
        // A switch hook may have destroyed an element met later in the list.
        if (script->IsDestroying()) continue;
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

ENGINE_REGISTER_COMPONENT(game::LocalizeScript);
