#pragma once
// The one floating piece the player drags from the tray onto the map. Picked from the tray it
// takes on the stock piece's region (its images at the map's zoom, name, reading, child mark)
// and follows the finger or mouse button that picked it. An upward move of LiftDistance lifts
// it off the tray; a sideways move of more than CancelDistance first, or an early release,
// cancels and leaves the gesture to the tray's scrolling. Released over the map it is judged
// against its own region's centre only: correct, it glides most of the way there and the region
// lights; wrong (a neighbour, a miss), it glides back to its slot. Nothing ever snaps onto
// another region.
//
// The tolerance comes from the selected parameter set, scaled with the zoom, so the judgement
// is the same at every zoom level; a minimum keeps tiny regions droppable.
//
// The game flow connects through `Game` (a component implementing IDragPieceGame: whether the
// hint is on, whether the stage is complete), SelectHitTestParam (the stage's tolerance set),
// Show (a pick) and the streams (OnDropped, OnArrivedMap for the placed-piece counter, ...).

#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/binding/setter_base.h"
#include "game/ui/button_base.h"
#include "game/ui/scroll_rect_original.h"
#include "rx/composite_disposable.h"
#include "rx/observable.h"
#include "rx/subject.h"
#include "rx/unit.h"

namespace game {

class MapPiecePresenter;
class StockPiecePresenter;

// What the dragged piece asks of the game flow.
class IDragPieceGame {
  public:
    virtual ~IDragPieceGame() = default;
    // The hint toggle is on: every drop is correct.
    virtual bool NaviState() const = 0;
    // The placed-piece count has reached the number of pieces.
    virtual bool IsCompleted() const = 0;
};

class DragPiece : public engine::Component {
    ENGINE_COMPONENT(DragPiece)

  public:
    enum class StateEnum : std::int32_t { Idle = 0, Stock = 1, Map = 2, Fit = 3, Return = 4 };

    struct HitTestParam {
        bool HitTestClamp = false;
        float HitTestMin = 0;
        float HitTestMax = 0;
        float HitTestAdd = 0;
        float HitTestMul = 0;
        bool HitTestCalcRev = false;
        void Reflect(engine::Reflector& r) {
            r.Field("HitTestClamp", HitTestClamp);
            r.Field("HitTestMin", HitTestMin);
            r.Field("HitTestMax", HitTestMax);
            r.Field("HitTestAdd", HitTestAdd);
            r.Field("HitTestMul", HitTestMul);
            r.Field("HitTestCalcRev", HitTestCalcRev);
        }
    };

    // Setters states.
    static constexpr int kSetterLifted = 0, kSetterDropped = 1, kSetterArrivedMap = 2,
                         kSetterArrivedLast = 3, kSetterBackInStock = 4;

    DragPiece();
    ~DragPiece() override;
    void Reflect(engine::Reflector& r) override;

    // Once, by the game flow: remembers the name's home, hides the piece.
    void Initialize();
    // Index 0 for an index outside the sets.
    void SelectHitTestParam(int index);
    int HitTestIndex() const { return HitTestIndex_; }
    const std::vector<HitTestParam>& HitTestParams() const { return HitTestParam_; }
    void SetHitTestParams(std::vector<HitTestParam> value) { HitTestParam_ = std::move(value); }
    // Takes a stock piece in hand; a different piece in hand or gliding is finished at once.
    void Show(StockPiecePresenter* stockPiece);
    StockPiecePresenter* GetStockPiece() const;
    StateEnum State() const { return State_; }
    // The finger's position in the drag layer.
    engine::Vector2 FingerPosition() const;
    // The drop judgement for the piece as it is now.
    bool HitTest();

    rx::Observable<rx::Unit> OnAppear() const { return AppearSubject_.AsObservable(); }
    rx::Observable<rx::Unit> OnDisappear() const { return DisappearSubject_.AsObservable(); }
    rx::Observable<MapPiecePresenter*> OnLift() const { return Lift_.AsObservable(); }
    rx::Observable<bool> OnDropped() const { return Dropped_.AsObservable(); }
    rx::Observable<StockPiecePresenter*> OnArrivedMap() const { return ArrivedMap_.AsObservable(); }
    rx::Observable<StockPiecePresenter*> OnArrivedStock() const {
        return ArrivedStock_.AsObservable();
    }

    void SetGame(engine::Component* game) { Game_ = game; }
    engine::Vector2 FingerOffset() const { return FingerOffset_; }
    void SetFingerOffset(engine::Vector2 offset) { FingerOffset_ = offset; }
    float LiftDistance() const { return LiftDistance_; }
    float CancelDistance() const { return CancelDistance_; }
    engine::UiImage* PieceImage() const { return PieceImage_.Get(); }
    engine::Node* PieceImageFront() const { return PieceImageFront_.Get(); }
    engine::Node* PieceImageBack() const { return PieceImageBack_.Get(); }
    engine::Text* PieceText() const { return PieceText_.Get(); }
    engine::CanvasGroup* Group() const { return canvasGroup_.Get(); }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void UpdatePosition();
    bool DropPiece(bool cancel);
    void DropComplete(bool hit);
    void HidePiece();
    bool BackSide() const;
    IDragPieceGame* GameFlow() const;
    bool PointerDown() const;

    engine::Vector2 FingerOffset_;
    float LiftDistance_ = 64;
    float CancelDistance_ = 128;
    float CorrectMoveTime_ = 0.1f;
    float CorrectPieceRate_ = 0.8f;
    float CorrectNameRate_ = 0.9f;
    float IncorrectMoveTime_ = 0.2f;
    float IncorrectRate_ = 0.9f;
    bool HitTestDebug_ = false;
    int HitTestIndex_ = 0;
    std::vector<HitTestParam> HitTestParam_;
    engine::Ref<engine::Component> Game_;
    engine::Ref<ScrollRectOriginal> MapScrollRect_;
    engine::Ref<ButtonBase> PieceChildButton_;
    engine::Ref<ButtonBase> SideButton_;
    engine::Ref<engine::CanvasGroup> canvasGroup_;
    engine::Ref<engine::UiImage> PieceImage_;
    engine::Ref<engine::UiImage> PieceImageChild_;
    engine::Ref<engine::Node> PieceImageFront_;
    engine::Ref<engine::Node> PieceImageBack_;
    engine::Ref<engine::Text> PieceText_;
    engine::Ref<engine::Text> PieceTextChild_;
    std::vector<engine::Ref<SetterBase>> Setters_;

    rx::Subject<bool> Dropped_;
    rx::Subject<MapPiecePresenter*> Lift_;
    rx::Subject<StockPiecePresenter*> ArrivedStock_;
    rx::Subject<StockPiecePresenter*> ArrivedMap_;
    rx::Subject<rx::Unit> AppearSubject_;
    rx::Subject<rx::Unit> DisappearSubject_;
    rx::CompositeDisposable Disposer_;
    StateEnum State_ = StateEnum::Idle;
    engine::Ref<StockPiecePresenter> StockPiece_;
    engine::Vector2 PieceTextPosition_;
    engine::Vector3 StartPosition_;
    double DroppedTime_ = 0;
    engine::Vector2 DroppedPosition_;
    engine::Vector2 DroppedPositionName_;
};

}  // namespace game

template <>
struct engine::EnumNames<game::DragPiece::StateEnum> {
    static std::vector<std::string_view> Get() { return {"Idle", "Stock", "Map", "Fit", "Return"}; }
};
