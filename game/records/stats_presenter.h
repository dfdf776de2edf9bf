#pragma once
// The report's statistics panel: lifetime totals, the album's completion, sending the totals
// to the online totals ranking (after a name entry) and opening that ranking.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "rx/composite_disposable.h"
#include "rx/disposable.h"

namespace engine {
class Text;
}

namespace game {

class AlbumPresenter;
class BindingIntBase;
class ButtonBase;
class DialogPresenter;
class RankingPresenter;
class Scene;
class StageScript;

class StatsPresenter : public engine::Component {
    ENGINE_COMPONENT(StatsPresenter)

  public:
    // Every sent value is kept in what the service stores.
    static constexpr std::int32_t kMaxSent = 999999;

    ~StatsPresenter() override;
    void Reflect(engine::Reflector& r) override;

    // Hours and minutes of a play time in seconds: 7384 -> "2:03".
    static std::string FormatPlayTime(std::int32_t seconds);

    struct Parts {
        Scene* scene = nullptr;
        RankingPresenter* ranking = nullptr;
        DialogPresenter* dialog = nullptr;
        StageScript* sendStage = nullptr;
        BindingIntBase* totalPiece = nullptr;
        BindingIntBase* totalPlay = nullptr;
        BindingIntBase* totalTime = nullptr;
        BindingIntBase* totalCoin = nullptr;
        BindingIntBase* lastSentTotalPiece = nullptr;
        AlbumPresenter* album = nullptr;
        engine::Text* header = nullptr;
        engine::Text* totalPieceText = nullptr;
        engine::Text* totalPlayText = nullptr;
        engine::Text* totalTimeText = nullptr;
        engine::Text* totalCoinText = nullptr;
        engine::Text* albumComplete = nullptr;
        ButtonBase* sendButton = nullptr;
        ButtonBase* viewButton = nullptr;
    };
    void SetParts(const Parts& parts);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Refresh();
    void Send();
    std::int32_t Total(const engine::Ref<BindingIntBase>& value) const;

    engine::Ref<Scene> Scene_;
    engine::Ref<RankingPresenter> Ranking_;
    engine::Ref<DialogPresenter> Dialog_;
    engine::Ref<StageScript> SendStage_;
    engine::Ref<BindingIntBase> TotalPiece_;
    engine::Ref<BindingIntBase> TotalPlay_;
    engine::Ref<BindingIntBase> TotalTime_;
    engine::Ref<BindingIntBase> TotalCoin_;
    engine::Ref<BindingIntBase> LastSentTotalPiece_;
    engine::Ref<AlbumPresenter> Album_;
    engine::Ref<engine::Text> Header_;
    engine::Ref<engine::Text> TotalPieceText_;
    engine::Ref<engine::Text> TotalPlayText_;
    engine::Ref<engine::Text> TotalTimeText_;
    engine::Ref<engine::Text> TotalCoinText_;
    engine::Ref<engine::Text> AlbumComplete_;
    engine::Ref<ButtonBase> SendButton_;
    engine::Ref<ButtonBase> ViewButton_;
    rx::CompositeDisposable Disposer_;
    rx::Disposable send_;  // the send in flight; its answer is still recorded after a close
    bool sending_ = false;
};

}  // namespace game
