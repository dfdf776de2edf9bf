#pragma once
// The tray of pieces not yet placed: one stock piece per region in the stage's order, in a row
// inside a horizontally scrolling view, closed up as pieces leave, with optional tabs that jump
// to sections of the row and follow the scrolling. It reports the piece the player picks and
// follows the dragged piece: it slides away while a piece is lifted, greys out while one is in
// flight and drops a piece from the row after its correct placement.
//
// The row's pieces and tabs are made from templates; the piece template is anchored at the
// content's left edge so that normalized positions are x / (content width - viewport width).
// The tray's viewport follows the window through its anchors, so the row works in portrait and
// landscape windows alike.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/binding/setter_base.h"
#include "game/puzzle/stock_piece_presenter.h"
#include "game/puzzle/stock_tab_presenter.h"
#include "game/ui/button_base.h"
#include "game/ui/canvas_transition.h"
#include "game/ui/safe_area_script.h"
#include "game/ui/scroll_rect_hide_auto.h"
#include "game/ui/scroll_rect_optimized.h"
#include "rx/composite_disposable.h"
#include "rx/observable.h"
#include "rx/reactive_property.h"
#include "rx/subject.h"
#include "tween/tween.h"

namespace game {

class DragPiece;
class MapPiecePresenter;

class StockPresenter : public engine::Component {
    ENGINE_COMPONENT(StockPresenter)

  public:
    struct TabData {
        std::string ButtonText;
        int FontSize = 0;
        int PieceIndexFirst = 0;
        int PieceIndexLast = 0;
        void Reflect(engine::Reflector& r) {
            r.Field("ButtonText", ButtonText);
            r.Field("FontSize", FontSize);
            r.Field("PieceIndexFirst", PieceIndexFirst);
            r.Field("PieceIndexLast", PieceIndexLast);
        }
    };

    StockPresenter();
    ~StockPresenter() override;
    void Reflect(engine::Reflector& r) override;

    // Once, by the game flow: the hidden tray clears the screen's bottom inset.
    void Initialize();
    void SetPieces(const std::vector<MapPiecePresenter*>& mapPieces, bool visibleName, bool studyMode,
                   float imageScale, int fontSize);
    void SetTabs(const std::vector<TabData>& tabData);

    // The picks: a stock piece, or null for nothing picked.
    rx::Observable<StockPiecePresenter*> OnSelectedPiece() const { return SelectedPieceSubject_.AsObservable(); }
    // Raises `targetPiece` (lowers it when it is raised) and lowers the others; the piece
    // raised by this call, or null.
    StockPiecePresenter* SelectPiece(StockPiecePresenter* targetPiece);
    // Emits the region's stock piece on the pick stream and scrolls to it.
    void SelectPieceByMapPiece(MapPiecePresenter* mapPiece);
    StockPiecePresenter* SelectedPiece() const;
    int SelectedPieceIndex() const;
    // After a correct placement: the following pieces close up and the piece leaves the row.
    void RemovePiece(StockPiecePresenter* stockPiece);
    void MoveTo(StockPiecePresenter* piece);
    void MoveToNormalized(float x);

    void Show(bool skipTween = false, bool resetState = false);
    void Hide(bool skipTween = false, bool resetState = false);
    // The tray is sliding in or out.
    bool Moving() const { return Transition_ && Transition_->Moving(); }
    bool ForceHide() const { return ForceHide_; }
    void SetForceHide(bool value) { ForceHide_ = value; }
    void SetInteractable(bool interactive);

    const std::vector<engine::Ref<StockPiecePresenter>>& Pieces() const { return Pieces_; }
    const std::vector<engine::Ref<StockTabPresenter>>& Tabs() const { return Tabs_; }
    StockTabPresenter* TabSelected() const { return TabSelected_.Value(); }
    bool StudyMode() const { return StudyMode_; }
    bool MoveAnimation() const { return MoveAnimation_; }
    float PieceWidth() const { return PieceWidth_; }
    ScrollRectOptimized* ScrollView() const { return ScrollView_.Get(); }
    void SetTransitionAndSafeArea(CanvasTransition* transition, SafeAreaScript* safeArea) {
        Transition_ = transition;
        SafeArea_ = safeArea;
    }
    engine::Vector2 PieceOffset() const { return PieceOffset_; }
    void SetPieceOffset(engine::Vector2 offset) { PieceOffset_ = offset; }

    // Normalized x of a piece in the row; false (and 0) for none.
    bool NormalizedPosition(const StockPiecePresenter* piece, engine::Vector2& out) const;
    engine::Vector2 NormalizedViewportSize() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void DeletePieces();
    void DeleteTabs();
    void SelectTabFromScroll(float x);
    void MoveFromTab(StockTabPresenter* tab);
    float SelectedNormalizedX() const;
    float ContentWidth() const;
    engine::RectTransform* Content() const;

    engine::Ref<DragPiece> DragPiece_;
    engine::Ref<SafeAreaScript> SafeArea_;
    engine::Ref<ButtonBase> PieceChildButton_;
    engine::Ref<ButtonBase> SideButton_;
    engine::Ref<CanvasTransition> Transition_;
    engine::Ref<ScrollRectOptimized> ScrollView_;
    engine::Ref<ScrollRectHideAuto> ScrollHide_;
    engine::Ref<engine::UiImage> ScrollBarBgImage_;
    engine::Ref<engine::CanvasGroup> ContentCanvasGroup_;
    std::vector<engine::Ref<SetterBase>> Setters_;
    engine::Ref<engine::Node> PieceTemplate_;
    engine::Vector2 PieceOffset_;
    bool ForceHide_ = false;
    engine::Ref<engine::Node> TabTemplate_;
    engine::Ref<engine::RectTransform> TabRoot_;
    engine::Ref<engine::Node> WithoutTab_;
    engine::Ref<engine::Node> WithTab_;

    rx::Subject<StockPiecePresenter*> SelectedPieceSubject_;
    rx::CompositeDisposable Disposer_;
    rx::CompositeDisposable TabDisposer_;
    std::vector<engine::Ref<StockPiecePresenter>> Pieces_;
    bool StudyMode_ = false;
    bool MoveAnimation_ = false;
    float PieceWidth_ = 0;
    rx::ReactiveProperty<StockTabPresenter*> TabSelected_{nullptr};
    std::vector<engine::Ref<StockTabPresenter>> Tabs_;
    tween::Tween scrollTween_;
    rx::CompositeDisposable lifetime_;  // subscriptions made in Initialize
};

}  // namespace game
