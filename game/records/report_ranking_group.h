#pragma once
// One stage's block on the report: its name, best stars and local best times with dates,
// recomputed each time the block is shown.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"

namespace engine {
class Text;
}

namespace game {

class ReportRankingView;
class SetterBase;
class StageScript;

class ReportRankingGroup : public engine::Component {
    ENGINE_COMPONENT(ReportRankingGroup)

  public:
    void Reflect(engine::Reflector& r) override;
    void Refresh();

    struct Parts {
        StageScript* stage = nullptr;
        engine::Text* headerText = nullptr;
        std::vector<engine::Ref<SetterBase>> stars;
        std::vector<engine::Ref<ReportRankingView>> ranking;
    };
    void SetParts(const Parts& parts);

  protected:
    void OnEnable() override { Refresh(); }

  private:
    engine::Ref<StageScript> Stage_;
    engine::Ref<engine::Text> HeaderText_;
    std::vector<engine::Ref<SetterBase>> Stars_;
    std::vector<engine::Ref<ReportRankingView>> Ranking_;
};

}  // namespace game
