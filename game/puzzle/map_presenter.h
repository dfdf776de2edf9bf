#pragma once
// One map inside the pan-and-zoom view: its pieces, base images, name roots and colour
// schemes. Answers which pieces take part, which piece lies at or nearest to a point and which
// is selected; carries out the map-wide commands (names, child marks, colours, framing,
// scrolling a piece into view). Every position query uses the side that is shown: the side
// toggle on means the back side.
//
// The piece list is collected on first use and kept: pieces are not added or removed at run
// time, only enabled and disabled.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "engine/ui/image.h"
#include "game/binding/setter_base.h"
#include "game/puzzle/map_color.h"
#include "game/puzzle/map_color_list.h"
#include "game/puzzle/map_piece_presenter.h"
#include "game/ui/button_base.h"
#include "game/ui/scroll_rect_original.h"
#include "rx/composite_disposable.h"
#include "rx/observable.h"
#include "rx/subject.h"

namespace game {

class MapPresenter : public engine::Component {
    ENGINE_COMPONENT(MapPresenter)

  public:
    void Reflect(engine::Reflector& r) override;

    ScrollRectOriginal* MapScrollRect() const { return MapScrollRect_.Get(); }
    void SetMapScrollRect(ScrollRectOriginal* view) { MapScrollRect_ = view; }
    ButtonBase* SideButton() const { return SideButton_.Get(); }
    void SetSideButton(ButtonBase* button) { SideButton_ = button; }
    const std::vector<engine::Ref<SetterBase>>& SetterSide() const { return SetterSide_; }
    void SetSetterSide(std::vector<engine::Ref<SetterBase>> value) {
        SetterSide_ = std::move(value);
    }
    engine::Node* PieceRoot() const { return PieceRoot_.Get(); }
    void SetPieceRoot(engine::Node* node) { PieceRoot_ = node; }
    engine::Node* NameMainRoot() const { return NameMainRoot_.Get(); }
    void SetNameMainRoot(engine::Node* node) { NameMainRoot_ = node; }
    engine::Node* NameSubRoot() const { return NameSubRoot_.Get(); }
    void SetNameSubRoot(engine::Node* node) { NameSubRoot_ = node; }
    const std::vector<engine::Ref<engine::UiImage>>& BaseMap() const { return BaseMap_; }
    void SetBaseMap(std::vector<engine::Ref<engine::UiImage>> value) {
        BaseMap_ = std::move(value);
    }
    const std::vector<engine::Ref<engine::UiImage>>& BaseMapOther() const { return BaseMapOther_; }
    void SetBaseMapOther(std::vector<engine::Ref<engine::UiImage>> value) {
        BaseMapOther_ = std::move(value);
    }
    void SetColorList(MapColorList* list) { ColorList_ = list; }
    // Replaces ColorList.
    void OverrideColorList(MapColorList* list) { ColorList_ = list; }
    const PieceChild& StockPieceChild() const { return StockPieceChild_; }
    PieceChild& MutableStockPieceChild() { return StockPieceChild_; }

    // The side shown now: the side toggle is on.
    bool BackSide() const;

    // Every piece under PieceRoot, inactive ones included, depth first.
    const std::vector<engine::Ref<MapPiecePresenter>>& Pieces();
    // The pieces whose node is active, in the same order.
    std::vector<MapPiecePresenter*> GetEnabledPieces();
    // Emits the selected piece, or null when nothing is selected.
    rx::Observable<MapPiecePresenter*> OnSelect() const { return OnSelect_.AsObservable(); }
    engine::Vector2 Position() const;
    // Null when the colour list's index is out of range.
    const MapColor* GetColors() const;

    // Deactivates every map under the view, then activates this one.
    void SetActiveExclusive();
    void EnablePieces(int startPiece, int endPiece);
    void EnablePieces(const std::vector<int>& validId);
    void Reset(bool baseMap, bool pieceSprite, bool tintColor, bool displayName);
    void SetColor(bool studyMode);
    void VisibleNameMain(bool visible);
    void VisibleNameSub(bool visible);
    void VisibleNameMainEachPiece(bool visible, MapPiecePresenter* excludedPiece = nullptr);
    void VisibleNameSubEachPiece(bool visible, MapPiecePresenter* excludedPiece = nullptr);
    void VisibleChildPiece(bool visible);
    // Lights and blinks `targetPiece`, turns every other enabled piece off; null unselects.
    void SelectPiece(MapPiecePresenter* targetPiece, bool visibleName);

    // `pos` is in the map node's local frame. Ordered by a layer key, then by distance: with a
    // piece selected (`excludePiece`), repeated taps walk through the pieces stacked at a
    // point, upward on the front side and downward on the back, wrapping with period 256.
    MapPiecePresenter* GetNearestPiece(engine::Vector2 pos, MapPiecePresenter* excludePiece,
                                       bool contains, float sqrMagnitudeLimit);
    MapPiecePresenter* GetNearestNameMain(engine::Vector2 pos, MapPiecePresenter* excludePiece,
                                          bool contains, float sqrMagnitudeLimit);
    // The layer key of GetNearestPiece.
    static int LayerKey(int layer, std::optional<int> excludedLayer, bool backSide);

    void SetPositionAndScale(engine::Vector2 mapCenter, engine::Vector2 mapSize,
                             engine::Vector2 initialPosition, float initialScale);
    // Tweens the view so the piece's images are at its centre.
    void MoveTo(MapPiecePresenter* mapPiece);

    rx::CompositeDisposable& Disposer() { return Disposer_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Ref<ScrollRectOriginal> MapScrollRect_;
    engine::Ref<ButtonBase> SideButton_;
    std::vector<engine::Ref<SetterBase>> SetterSide_;
    engine::Ref<engine::Node> PieceRoot_;
    engine::Ref<engine::Node> NameMainRoot_;
    engine::Ref<engine::Node> NameSubRoot_;
    std::vector<engine::Ref<engine::UiImage>> BaseMap_;
    std::vector<engine::Ref<engine::UiImage>> BaseMapOther_;
    engine::Ref<MapColorList> ColorList_;
    PieceChild StockPieceChild_;

    rx::Subject<MapPiecePresenter*> OnSelect_;
    rx::CompositeDisposable Disposer_;
    std::optional<std::vector<engine::Ref<MapPiecePresenter>>> Pieces_;
};

}  // namespace game
