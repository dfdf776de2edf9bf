#pragma once
// The online ranking list: rows cloned from a template and reused, a status for loading, error
// and empty lists, the column headings per value type, and the scroll to the player's own row.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/date_time.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"

namespace engine {
class Node;
class ScrollRect;
}  // namespace engine

namespace game {

class RankRowPresenter;
class ScrollRectHideAuto;
class SetterBase;
struct WR;

class RankingView : public engine::Component {
    ENGINE_COMPONENT(RankingView)

  public:
    // Status states; -1 shows none.
    static constexpr int kLoading = 0, kError = 1, kEmpty = 2, kNone = -1;

    void Reflect(engine::Reflector& r) override;

    void SetHeader(std::int32_t value_type);
    std::vector<RankRowPresenter*> GetRankRows(bool include_inactive) const;
    void SetLoading();
    // Nothing, no header or a negative length is the error state; auto_scroll marks the
    // player's own row and centres it.
    void SetData(const std::optional<WR>& wr, std::int32_t value_type, bool auto_scroll);
    void SetScroll(float position, float duration);
    void StopScroll(bool complete);
    void ResetScroll();
    void FitSize(float height);
    void ResizeContent(int num);

    engine::DateTime WeeklyTimeLimit() const { return WeeklyTimeLimit_; }
    float ScrollPositionDefault() const { return ScrollPositionDefault_; }

    struct Parts {
        engine::Node* rowTemplate = nullptr;
        engine::ScrollRect* scrollView = nullptr;
        ScrollRectHideAuto* scrollHide = nullptr;
        SetterBase* status = nullptr;
        SetterBase* header = nullptr;
    };
    void SetParts(const Parts& parts);

  protected:
    void OnDisable() override;

  private:
    void LayOut();
    void ShowFromTop(int status);

    engine::Ref<engine::Node> RankRowTemplate_;
    engine::Ref<engine::ScrollRect> ScrollView_;
    engine::Ref<ScrollRectHideAuto> ScrollHide_;
    engine::Ref<SetterBase> Status_;
    engine::Ref<SetterBase> Header_;
    engine::DateTime WeeklyTimeLimit_ = engine::DateTime::UnixEpoch();
    float ScrollPositionDefault_ = 1;
    std::uint64_t dataSerial_ = 0;  // a later list cancels the pending scroll of an older one
};

}  // namespace game
