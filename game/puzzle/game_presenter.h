/*
 * Declares the component that holds one play's progress as two reactive values, the current
 * GameState and the number of placements, next to the stopwatch and the piece total. Other code
 * can read these, follow the state or set it, and completion is worked out from count and total
 * instead of being stored as a flag. The other parts of the screen are held as references, some of
 * which are handed out as plain pointers.
 */
#pragma once
// One play of the selected stage on the game screen: set-up, the state machine (count-down,
// timed play or study, pause, completion), counting placements, the stopwatch with the hint
// penalty, the persistent totals, edge scrolling while a piece is dragged, and leaving for the
// result screen or the menu (with an interstitial on the way when one is ready).

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"
#include "game/app/game_events.h"
#include "game/ads/ad_interstitial.h"
#include "game/app/initializable.h"
#include "game/app/menu_presenter.h"
#include "game/app/scene.h"
#include "game/binding/binding_int.h"
#include "game/puzzle/drag_piece.h"
#include "game/puzzle/finish_presenter.h"
#include "game/puzzle/game_header_view.h"
#include "game/puzzle/game_state.h"
#include "game/puzzle/navi_presenter.h"
#include "game/puzzle/pause_presenter.h"
#include "game/puzzle/ready_presenter.h"
#include "game/puzzle/stage_script.h"
#include "game/puzzle/stock_presenter.h"
#include "game/puzzle/wikipedia_button.h"
#include "game/ui/button_base.h"
#include "game/ui/canvas_transition.h"
#include "game/ui/scroll_rect_hide_auto.h"
#include "game/ui/scroll_rect_original.h"
#include "game/util/stopwatch_timer.h"
#include "rx/composite_disposable.h"
#include "rx/reactive_property.h"
#include "rx/subject.h"

namespace game {

class GamePresenter : public GameEvents, public IInitializable, public IDragPieceGame {
    ENGINE_COMPONENT(GamePresenter)

  public:
    static constexpr float kHintPenaltySeconds = 30;
    static constexpr float kStudyTapReach = 100;  // map units from a region's centre

    void Reflect(engine::Reflector& r) override;
    void Initialize() override;

    rx::Observable<rx::Unit> OnCompleted() const override;
    rx::Observable<bool> OnChangedPause() const override;
    // Asks the button on each call instead of keeping a copy, so the answer follows the toggle.
    // Without a button it is false.
    bool NaviState() const override { return NaviButton_ && NaviButton_->Toggle(); }
    // Compares with >= so that a count past the total still reads as completed: with 47 pieces, 46
    // gives false and 47 gives true. Both numbers start at 0, and 0 >= 0 is true, so ask this
    // after PieceNum_ has been set.
    bool IsCompleted() const override { return Counter_.Value() >= PieceNum_; }

    GameState State() const { return State_.Value(); }
    // Stores the state as given, without checking that the current one may lead to it; choosing a
    // valid step is up to the caller.
    void SetState(GameState state) { State_.SetValue(state); }
    // A read-only view, so subscribers can follow the state but must go through SetState to change
    // it.
    rx::Observable<GameState> StateAsObservable() const { return State_.AsReadOnly(); }
    int Counter() const { return Counter_.Value(); }
    int PieceNum() const { return PieceNum_; }
    const Timer& GetTimer() const { return Timer_; }
    // Hands out the presenter's own timer, not a copy: changes act on the current play, and the
    // reference must not outlive this component.
    Timer& MutableTimer() { return Timer_; }
    // The pointers returned here and below are borrowed: check them for null and do not delete
    // them.
    StageScript* Stage() const { return Stage_.Get(); }
    StockPresenter* Stock() const { return Stock_.Get(); }
    DragPiece* GetDragPiece() const { return DragPiece_.Get(); }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void SetUp();
    void UpdateState(GameState state);
    void ShowButtons(GameState state);
    void OnPick(StockPiecePresenter* piece);
    void OnDropped(bool correct);
    void OnHint(bool on);
    void OnLiftWithHint(MapPiecePresenter* piece);
    void OnStudyTap(engine::Vector2 screenPoint);
    void EdgeScroll();
    void SetPlayButtonsEnabled(bool enabled);
    void SetStateNameMain(bool state);
    void SetStateNameSub(bool state);
    void SetStatePieceChild(bool state);
    void AddPlayTime();
    void Leave(SceneEnum to, bool withInterstitial);

    engine::Ref<Scene> Scene_;
    engine::Ref<MenuPresenter> Menu_;
    engine::Ref<AdInterstitial> AdInter_;
    engine::Ref<BindingIntBase> TotalPiece_;
    engine::Ref<BindingIntBase> TotalPlay_;
    engine::Ref<BindingIntBase> TotalCoin_;
    engine::Ref<BindingIntBase> TotalTime_;
    engine::Ref<CanvasTransition> Transition_;
    engine::Ref<ScrollRectHideAuto> MapObjectHide_;
    engine::Ref<GameHeaderView> GameHeader_;
    engine::Ref<StockPresenter> Stock_;
    engine::Ref<DragPiece> DragPiece_;
    engine::Ref<ScrollRectOriginal> MapScrollRect_;
    engine::Ref<ButtonBase> PauseButton_, ExitButton_, NaviButton_, NameMainButton_, NameSubButton_,
        PieceChildButton_, SideButton_;
    engine::Ref<WikipediaButton> Wikipedia_;
    engine::Ref<ReadyPresenter> Ready_;
    engine::Ref<PausePresenter> Pause_;
    engine::Ref<FinishPresenter> Finish_;
    engine::Ref<NaviPresenter> Navi_;
    bool EdgeVertical_ = true;
    bool EdgeHorizontal_ = true;
    float EdgeSize_ = 20;
    float EdgeMove_ = 10;
    std::int32_t DebugPieceNum_ = 0;

    engine::Ref<StageScript> Stage_;
    engine::Ref<MapPresenter> Map_;
    rx::ReactiveProperty<GameState> State_{GameState::None};
    rx::ReactiveProperty<int> Counter_{0};
    Timer Timer_;
    // A plain int, unlike Counter_, so changing it notifies nobody.
    int PieceNum_ = 0;
    engine::Ref<StockPiecePresenter> LastSelectedStockPiece_;
    GameState previousState_ = GameState::None;
    rx::Subject<bool> pauseChanges_;
    rx::CompositeDisposable Disposer;
    // Kept apart from Disposer, so these subscriptions can be cleared while the others stay alive.
    rx::CompositeDisposable edgeScroll_;
};

}  // namespace game
