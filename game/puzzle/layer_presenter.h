#pragma once
// Dims map layers while a piece is lifted or selected, so that the piece's own layer stands
// out: on the front side the layers below the piece's, on the back side those above it.
// Placing the piece, returning it or unselecting restores every layer.

#include <vector>

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/canvas_group.h"
#include "game/puzzle/drag_piece.h"
#include "game/puzzle/map_presenter.h"
#include "rx/composite_disposable.h"
#include "tween/ease.h"

namespace engine {
class Reflector;
}

namespace game {

struct TweenSetting {
    float delay = 0;     // seconds
    float duration = 0;  // seconds
    tween::Ease ease = tween::Ease::Unset;

    void Reflect(engine::Reflector& r);
};

class LayerPresenter : public engine::Component {
    ENGINE_COMPONENT(LayerPresenter)

  public:
    void Reflect(engine::Reflector& r) override;

    void SetMap(MapPresenter* map) { Map_ = map; }
    void SetDragPiece(DragPiece* drag) { DragPiece_ = drag; }
    void SetLayers(std::vector<engine::Ref<engine::CanvasGroup>> front,
                   std::vector<engine::Ref<engine::CanvasGroup>> back) {
        LayerFront_ = std::move(front);
        LayerBack_ = std::move(back);
    }
    void SetAlphas(std::vector<float> front, std::vector<float> back) {
        AlphaFront_ = std::move(front);
        AlphaBack_ = std::move(back);
    }
    void SetSettings(TweenSetting onDrag, TweenSetting onMap, TweenSetting onStock) {
        SettingOnDrag_ = onDrag;
        SettingOnMap_ = onMap;
        SettingOnStock_ = onStock;
    }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Fade(const MapPiecePresenter* region, const TweenSetting& setting);

    engine::Ref<MapPresenter> Map_;
    engine::Ref<DragPiece> DragPiece_;
    std::vector<engine::Ref<engine::CanvasGroup>> LayerFront_, LayerBack_;
    std::vector<float> AlphaFront_, AlphaBack_;
    TweenSetting SettingOnDrag_, SettingOnMap_, SettingOnStock_;
    rx::CompositeDisposable Disposer;
};

}  // namespace game
