#pragma once
// One local best time of the report's stage block: place, time and date, "-" for an empty place.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"

namespace engine {
class Text;
}

namespace game {

class ReportRankingView : public engine::Component {
    ENGINE_COMPONENT(ReportRankingView)

  public:
    void Reflect(engine::Reflector& r) override;

    // `date` is a UTC tick count; 0 with a score of 0 is an empty place.
    void SetData(std::int32_t rank, std::int32_t score, std::int64_t date);
    // Gives every lone digit a leading zero: "5/3/2024 9:05" -> "05/03/2024 09:05".
    static std::string PadLoneDigits(std::string_view text);

    void SetTexts(engine::Text* rank, engine::Text* record, engine::Text* date) {
        Rank_ = rank;
        Record_ = record;
        Date_ = date;
    }

  private:
    engine::Ref<engine::Text> Rank_;
    engine::Ref<engine::Text> Record_;
    engine::Ref<engine::Text> Date_;
};

}  // namespace game
