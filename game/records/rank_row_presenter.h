#pragma once
// One row of an online ranking list: rank, name and either the clear time or the four totals.
// The player's own row pulses its background.

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"

namespace engine {
class Text;
class UiImage;
}  // namespace engine

namespace game {

class RankRowPresenter : public engine::Component {
    ENGINE_COMPONENT(RankRowPresenter)

  public:
    static constexpr float kPulseAlpha = 0.2f;
    static constexpr float kPulseSeconds = 1.0f;

    void Reflect(engine::Reflector& r) override;

    // value_type 1: totals (pieces, plays, minutes, coins); anything else: a time score in v0.
    void Set(std::int32_t value_type, std::int32_t rank, const std::string& name, std::int32_t v0,
             std::int32_t v1, std::int32_t v2, std::int32_t v3, std::int32_t rank_type);
    void SetAnimation(bool enable);

    struct Parts {
        engine::UiImage* bg = nullptr;
        engine::Text* rank = nullptr;
        engine::Text* name = nullptr;
        engine::Text* time = nullptr;
        engine::Text* totalPiece = nullptr;
        engine::Text* totalPlay = nullptr;
        engine::Text* totalTime = nullptr;
        engine::Text* totalCoin = nullptr;
    };
    void SetParts(const Parts& parts);

  protected:
    void OnDisable() override;

  private:
    void KillPulse();

    engine::Ref<engine::UiImage> Bg_;
    engine::Ref<engine::Text> Rank_;
    engine::Ref<engine::Text> Name_;
    engine::Ref<engine::Text> Time_;
    engine::Ref<engine::Text> TotalPiece_;
    engine::Ref<engine::Text> TotalPlay_;
    engine::Ref<engine::Text> TotalTime_;
    engine::Ref<engine::Text> TotalCoin_;
    float bgAlpha_ = -1;  // the scene's alpha of Bg, read before the first pulse
};

}  // namespace game
