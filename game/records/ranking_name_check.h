#pragma once
// The rule for a ranking name typed into a dialog: hidden and control characters are removed
// from the field as they arrive, a name with nothing left or too long for the ranking is
// refused, and the reason shows on one of three message nodes (localized in the scene).

#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "game/records/ranking_name.h"
#include "game/ui/input_check.h"

namespace engine {
class Node;
}

namespace game {

class RankingNameCheck : public InputCheck {
    ENGINE_COMPONENT(RankingNameCheck)

  public:
    void Reflect(engine::Reflector& r) override;
    Verdict Check(const std::string& text) override;
    void Clear() override { Show(RankingName::NameProblem::None); }

    // The heaviest name kept, in GetLimit weights: the ranking shows no more.
    int Limit() const { return Limit_; }
    void SetLimit(int limit) { Limit_ = limit; }
    void SetMessages(engine::Node* empty, engine::Node* tooLong, engine::Node* cleaned) {
        Empty_ = empty;
        TooLong_ = tooLong;
        Cleaned_ = cleaned;
    }

  private:
    void Show(RankingName::NameProblem problem);

    int Limit_ = 20;
    engine::Ref<engine::Node> Empty_;
    engine::Ref<engine::Node> TooLong_;
    engine::Ref<engine::Node> Cleaned_;
};

}  // namespace game
