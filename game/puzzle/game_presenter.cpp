/*
 * Drives one round of play or study. Enabling the component runs SetUp, which prepares the
 * selected stage, binds buttons, tray, dragged piece and counter, and then sets State_. Changes of
 * State_ arrive in UpdateState, which shows the fitting buttons and starts or stops the parts. In
 * play, a pick goes to DragPiece_, and a correct drop raises Counter_ until it reaches PieceNum_
 * and the state becomes Complete. In study, picks and map taps select a region instead. Disposer
 * holds the round's bindings, so disabling the component ends them.
 */
#include "game/puzzle/game_presenter.h"

#include <cmath>

#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/reflect.h"
#include "game/persistence/encrypt_player_prefs.h"
#include "game/puzzle/map_piece_presenter.h"
#include "game/puzzle/stock_piece_presenter.h"
#include "game/records/pending_credit.h"
#include "rx/time_streams.h"

namespace game {

void GamePresenter::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("Scene", Scene_);
    r.Field("Menu", Menu_);
    r.Field("AdInter", AdInter_);
    r.Field("TotalPiece", TotalPiece_);
    r.Field("TotalPlay", TotalPlay_);
    r.Field("TotalCoin", TotalCoin_);
    r.Field("TotalTime", TotalTime_);
    r.Field("Transition", Transition_);
    r.Field("MapObjectHide", MapObjectHide_);
    r.Field("GameHeader", GameHeader_);
    r.Field("Stock", Stock_);
    r.Field("DragPiece", DragPiece_);
    r.Field("MapScrollRect", MapScrollRect_);
    r.Field("PauseButton", PauseButton_);
    r.Field("ExitButton", ExitButton_);
    r.Field("NaviButton", NaviButton_);
    r.Field("NameMainButton", NameMainButton_);
    r.Field("NameSubButton", NameSubButton_);
    r.Field("PieceChildButton", PieceChildButton_);
    r.Field("SideButton", SideButton_);
    r.Field("Wikipedia", Wikipedia_);
    r.Field("Ready", Ready_);
    r.Field("Pause", Pause_);
    r.Field("Finish", Finish_);
    r.Field("Navi", Navi_);
    r.Field("EdgeVertical", EdgeVertical_);
    r.Field("EdgeHorizontal", EdgeHorizontal_);
    r.Field("EdgeSize", EdgeSize_);
    r.Field("EdgeMove", EdgeMove_);
    r.Field("DebugPieceNum", DebugPieceNum_);
}

rx::Observable<rx::Unit> GamePresenter::OnCompleted() const {
    // Zero is ruled out because the counter is reset to it at the start of each round, which must
    // not count as a completion even if PieceNum_ is 0.
    return Counter_.AsReadOnly()
        .Where([this](const int& c) { return c != 0 && c == PieceNum_; })
        .Select([](const int&) { return rx::Unit{}; });
}

rx::Observable<bool> GamePresenter::OnChangedPause() const { return pauseChanges_.AsObservable(); }

void GamePresenter::Initialize() {
    if (Pause_) Pause_->Initialize();
    if (DragPiece_) {
        // Lets the dragged piece ask this presenter about the hint and about completion.
        DragPiece_->SetGame(this);
        DragPiece_->Initialize();
    }
    if (Stock_) Stock_->Initialize();
    if (!Scene_) return;
    Scene_->OnChange().Subscribe([this](SceneEnum current) {
        // Restarting passes through GameReset: going from Game to GameReset hides with the forced
        // flag, and going on to Game shows with it. Ordinary entries and exits pass false.
        const SceneEnum previous = Scene_->Previous();
        if (!Transition_) return;
        if (current == SceneEnum::Game)
            Transition_->Show(previous == SceneEnum::GameReset);
        else if (previous == SceneEnum::Game)
            Transition_->Hide(current == SceneEnum::GameReset);
    });
}

void GamePresenter::OnEnable() { SetUp(); }

// The bindings have to go here because the next enable runs SetUp again and would double them. The
// edge scroll has its own container and is cleared separately, in case the screen closes during a
// drag.
void GamePresenter::OnDisable() {
    Disposer.Clear();
    edgeScroll_.Clear();
    LastSelectedStockPiece_ = nullptr;
}

void GamePresenter::SetUp() {
    StageScript* stage = Menu_ ? Menu_->SelectedStage() : nullptr;
    // Without a selected stage and its map nothing is bound, and the state is left as it was.
    if (!stage || !stage->GetMap()) return;
    LastSelectedStockPiece_ = nullptr;
    // Forgets a Pause left over from a round that was quit there. Otherwise the first state of the
    // new round would be announced as the end of a pause.
    previousState_ = GameState::None;
    State_.SetValue(GameState::None);

    Stage_ = stage;
    stage->InitializeMap();
    if (MapScrollRect_) MapScrollRect_->SetDoubleTapZoomEnable(!stage->IsStudy());
    Map_ = stage->GetMap();
    if (MapObjectHide_) {
        MapObjectHide_->SetContentRoot(&Map_->GetNode()->GetTransform());
        MapObjectHide_->UpdateTraget();
    }
    if (Stock_) {
        Stock_->GetNode()->SetActive(true);
        stage->InitializeStock(Stock_.Get());
    }
    stage->InitializeDragPiece(DragPiece_.Get());
    // A positive debug value replaces the real count: with 3, the round completes after three
    // correct drops.
    PieceNum_ = DebugPieceNum_ > 0 ? DebugPieceNum_ : static_cast<int>(Map_->GetEnabledPieces().size());
    Timer_.Reset();
    // Reset before the counter is observed below, so the last round's count cannot reach the
    // completion test.
    Counter_.SetValue(0);
    if (Wikipedia_) Wikipedia_->Hide();

    if (PauseButton_) PauseButton_->OnTap().Subscribe([this] { State_.SetValue(GameState::Pause); }).AddTo(Disposer);
    if (ExitButton_) ExitButton_->OnTap().Subscribe([this] { Leave(SceneEnum::Menu, true); }).AddTo(Disposer);
    if (NaviButton_) {
        // The present toggle is applied by hand here, and the subscription takes care of later
        // changes. The name and child mark buttons follow the same pattern.
        OnHint(NaviButton_->Toggle());
        NaviButton_->OnChangeToggle().Subscribe([this](bool on) { OnHint(on); }).AddTo(Disposer);
    }
    if (NameMainButton_) {
        SetStateNameMain(NameMainButton_->Toggle());
        NameMainButton_->OnChangeToggle().Subscribe([this](bool on) { SetStateNameMain(on); }).AddTo(Disposer);
    }
    if (NameSubButton_) {
        SetStateNameSub(NameSubButton_->Toggle());
        NameSubButton_->OnChangeToggle().Subscribe([this](bool on) { SetStateNameSub(on); }).AddTo(Disposer);
    }
    if (PieceChildButton_) {
        SetStatePieceChild(PieceChildButton_->Toggle());
        PieceChildButton_->OnChangeToggle().Subscribe([this](bool on) { SetStatePieceChild(on); }).AddTo(Disposer);
    }
    // A new round starts on the front side.
    if (SideButton_) SideButton_->SetToggle(false);
    if (Stock_) Stock_->OnSelectedPiece().Subscribe([this](StockPiecePresenter* p) { OnPick(p); }).AddTo(Disposer);
    if (DragPiece_) {
        DragPiece_->OnLift()
            .Subscribe([this](MapPiecePresenter* piece) {
                if (NaviState()) OnLiftWithHint(piece);
                // Edge scrolling runs from a lift to the next drop.
                edgeScroll_.Clear();
                // Held in its own container so that a drop can stop the scrolling and leave the
                // round's other bindings in place.
                rx::EveryUpdate().Subscribe([this] { EdgeScroll(); }).AddTo(edgeScroll_);
            })
            .AddTo(Disposer);
        DragPiece_->OnDropped()
            .Subscribe([this](bool correct) {
                // Stopped before the drop is handled, so the map no longer moves under a piece
                // that has been released.
                edgeScroll_.Clear();
                OnDropped(correct);
            })
            .AddTo(Disposer);
    }
    rx::EveryUpdate()
        .Subscribe([this] {
            if (GameHeader_) GameHeader_->UpdateTimer(Timer_.ElapsedAddedOffset());
        })
        .AddTo(Disposer);
    State_.AsReadOnly().Subscribe([this](GameState s) { UpdateState(s); }).AddTo(Disposer);
    Counter_.AsReadOnly()
        .Subscribe([this](int count) {
            if (GameHeader_) GameHeader_->UpdateCounter(count, PieceNum_);
            // The same test ends a round with a debug count, since PieceNum_ already includes it.
            if (count >= PieceNum_) State_.SetValue(GameState::Complete);
        })
        .AddTo(Disposer);
    if (Ready_)
        Ready_->OnCount()
            .Subscribe([this](int count) {
                if (!Stock_) return;
                // The tray appears at count 2 but cannot be used until count 0, so no piece can be
                // picked during the countdown.
                if (count == 2) {
                    Stock_->SetInteractable(false);
                    Stock_->Show();
                } else if (count == 0) {
                    Stock_->SetInteractable(true);
                }
            })
            .AddTo(Disposer);
    if (stage->IsStudy() && MapScrollRect_)
        MapScrollRect_->OnTap().Subscribe([this](engine::Vector2 p) { OnStudyTap(p); }).AddTo(Disposer);

    // Set after the bindings above, so UpdateState sees both changes. Init clears what the last
    // round left behind, and the second state then starts study or the countdown.
    State_.SetValue(GameState::Init);
    State_.SetValue(stage->IsStudy() ? GameState::Study : GameState::Ready);
}

void GamePresenter::ShowButtons(GameState v) {
    auto show = [](const engine::Ref<ButtonBase>& b, bool on) {
        if (b) b->GetNode()->SetActive(on);
    };
    // Complete keeps the side, name and child mark buttons, while pause and hint belong to Game
    // alone and exit to Study alone.
    const bool playing = v == GameState::Game || v == GameState::Study || v == GameState::Complete;
    show(PauseButton_, v == GameState::Game);
    show(ExitButton_, v == GameState::Study);
    show(NaviButton_, v == GameState::Game);
    show(SideButton_, playing);
    // The stage decides which of these buttons exist at all. Without a stage they keep their
    // present visibility.
    if (Stage_) {
        show(NameMainButton_, playing && Stage_->EnableButtonNameMain());
        show(NameSubButton_, playing && Stage_->EnableButtonNameSub());
        show(PieceChildButton_, playing && Stage_->EnableButtonPieceChild());
    }
}

void GamePresenter::UpdateState(GameState state) {
    const GameState previous = previousState_;
    // Stored before the switch because a case may set State_ again, as Ready does when there is no
    // countdown. The next state must find this one as its predecessor.
    previousState_ = state;
    // Sends true on entering Pause and false on leaving it; other changes send nothing.
    if (previous != state && (previous == GameState::Pause || state == GameState::Pause))
        pauseChanges_.OnNext(state == GameState::Pause);
    ShowButtons(state);
    switch (state) {
        case GameState::None:
            break;
        case GameState::Init:
            if (Stock_) {
                // Undoes the forced hiding that Complete sets, or the tray would start the new
                // round under it.
                Stock_->SetForceHide(false);
                Stock_->Hide(true);
            }
            if (GameHeader_) GameHeader_->Hide(true);
            if (NaviButton_) NaviButton_->SetToggle(false);
            if (PauseButton_) PauseButton_->Reset();
            if (ExitButton_) ExitButton_->Reset();
            if (Navi_) Navi_->GetNode()->SetActive(true);
            if (Stage_) {
                // The stage's initial settings override whatever toggles the player left from the
                // round before.
                SetStateNameMain(Stage_->InitialStateNameMain());
                SetStateNameSub(Stage_->InitialStateNameSub());
                SetStatePieceChild(Stage_->InitialStatePieceChild());
            }
            if (Finish_) Finish_->Hide();
            break;
        case GameState::Ready:
            if (Ready_)
                Ready_->Show(Stage_ ? Stage_->GetDisplayName() : std::string(),
                             [this] { State_.SetValue(GameState::Game); });
            else
                State_.SetValue(GameState::Game);
            break;
        case GameState::Game:
            if (GameHeader_) GameHeader_->Show(true);
            // Also reached on resuming from Pause, which is why Timer_ is reset in SetUp and not
            // here.
            Timer_.Start();
            break;
        case GameState::Study:
            if (GameHeader_) GameHeader_->Show(false);
            if (Stock_) {
                Stock_->SetInteractable(true);
                Stock_->Show();
            }
            break;
        case GameState::Pause:
            Timer_.Stop();
            if (Pause_)
                Pause_->Show([this](int answer) {
                    if (answer == PausePresenter::Resume) {
                        State_.SetValue(GameState::Game);
                    } else if (answer == PausePresenter::Quit) {
                        // Quitting or restarting ends the round, so its time is added now. Resume
                        // adds nothing, because a later end of the round will add the whole
                        // elapsed time once.
                        AddPlayTime();
                        if (Stock_) Stock_->Hide(true);
                        if (Scene_) Scene_->Set(SceneEnum::Menu);
                    } else {
                        AddPlayTime();
                        if (Scene_) {
                            // Two steps on purpose: setting Game while already in Game would give
                            // the scene listener no GameReset to recognise a restart by.
                            Scene_->Set(SceneEnum::GameReset);
                            Scene_->Set(SceneEnum::Game);
                        }
                    }
                });
            break;
        case GameState::Complete: {
            // Stopped first, so the clear time and the play time are read from a clock that no
            // longer runs.
            Timer_.Stop();
            if (Stage_) Stage_->SetClearTime(Timer_.ElapsedAddedOffset());
            AddPlayTime();
            if (TotalPlay_) TotalPlay_->SetValue(TotalPlay_->Value() + 1);
            // The clear's coins wait in the same flush for the result screen to credit them.
            if (Stage_) pending_credit::Record(Stage_->Coin());
            // Comes after the totals and the pending coins, so that one save covers them all.
            EncryptPlayerPrefs::Save();
            if (Stock_) {
                Stock_->SetForceHide(true);
                Stock_->Hide(true);
            }
            if (Finish_)
                Finish_->Show([this] { Leave(SceneEnum::Result, TotalCoin_ && TotalCoin_->Value() >= 15); });
            break;
        }
    }
}

// Uses the elapsed time without the offset, so hint penalties raise the clear time but not the
// total play time. Fractions are dropped: 83.9 seconds add 83.
void GamePresenter::AddPlayTime() {
    if (TotalTime_) TotalTime_->SetValue(TotalTime_->Value() + static_cast<int>(std::trunc(Timer_.Elapsed())));
}

// With an interstitial loaded, the scene changes only in its callback. Otherwise it changes at
// once, so a missing ad does not hold the player back.
void GamePresenter::Leave(SceneEnum to, bool withInterstitial) {
    if (withInterstitial && AdInter_ && AdInter_->IsLoaded()) {
        AdInter_->Show([this, to] {
            if (Scene_) Scene_->Set(to);
        });
        return;
    }
    if (Scene_) Scene_->Set(to);
}

void GamePresenter::SetPlayButtonsEnabled(bool enabled) {
    // Off from a pick until the drop. The side button is not in the list, so the piece can still
    // be turned over while it is dragged.
    for (const auto* b : {&PauseButton_, &ExitButton_, &NaviButton_, &NameMainButton_, &NameSubButton_,
                          &PieceChildButton_})
        if (*b) (*b)->SetDisable(!enabled);
}

// In play the piece leaves the tray and goes into the hand, and a null pick is ignored. In study a
// pick only selects, and null is passed on to clear the selection.
void GamePresenter::OnPick(StockPiecePresenter* piece) {
    if (!Stage_) return;
    if (!Stage_->IsStudy()) {
        if (!piece) return;
        piece->Hide();
        if (DragPiece_) DragPiece_->Show(piece);
        SetPlayButtonsEnabled(false);
        return;
    }
    // The tray returns the piece that is now raised, possibly none, and everything below follows
    // that result instead of the piece that was tapped.
    StockPiecePresenter* raised = Stock_ ? Stock_->SelectPiece(piece) : nullptr;
    LastSelectedStockPiece_ = raised;
    if (!Map_) return;
    // Selecting resets every region's names: the name toggles decide which stay shown.
    const bool names = NameMainButton_ ? NameMainButton_->Toggle() : true;
    MapPiecePresenter* region = raised ? raised->GetMapPiece() : nullptr;
    if (region) {
        if (Wikipedia_) Wikipedia_->Show(*region);
        region->MoveToCenter();
    } else if (Wikipedia_) {
        Wikipedia_->Hide();
    }
    Map_->SelectPiece(region, names);
    // Runs after SelectPiece, which resets the names and would undo it.
    if (NameSubButton_) Map_->VisibleNameSubEachPiece(NameSubButton_->Toggle(), region);
}

// Looks for a region in three steps, each used only when the one before found nothing: a shown
// name, a region at the point, and then the nearest region within reach. The tray is told the
// result, so a tap selects the same way as a pick.
void GamePresenter::OnStudyTap(engine::Vector2 screenPoint) {
    if (!Map_ || !Stock_) return;
    engine::Vector2 local;
    if (!Map_->GetRectTransform()->ScreenPointToLocalPoint(screenPoint, local)) return;
    StockPiecePresenter* raised = Stock_->SelectedPiece();
    MapPiecePresenter* selected = raised ? raised->GetMapPiece() : nullptr;
    MapPiecePresenter* found = nullptr;
    if (NameMainButton_ && NameMainButton_->Toggle()) found = Map_->GetNearestNameMain(local, selected, true, 0);
    if (!found) found = Map_->GetNearestPiece(local, selected, true, 0);
    // A tap near a speck of land still finds it; a tap far out at sea unselects.
    if (!found) found = Map_->GetNearestPiece(local, nullptr, false, kStudyTapReach * kStudyTapReach);
    Stock_->SelectPieceByMapPiece(found);
}

// The buttons come back on after wrong and cancelled drops too, since a pick had switched them
// off.
void GamePresenter::OnDropped(bool correct) {
    SetPlayButtonsEnabled(true);
    if (!correct) return;
    if (NaviState()) {
        NaviButton_->SetToggle(false);  // the hinted piece does not count among the totals
    } else if (TotalPiece_) {
        TotalPiece_->SetValue(TotalPiece_->Value() + 1);
    }
    // Comes last because the final piece sets Complete, which saves. The piece total above has to
    // be raised by then. A hinted piece still counts towards finishing the round.
    Counter_.SetValue(Counter_.Value() + 1);
}

void GamePresenter::OnHint(bool on) {
    if (Navi_) {
        if (on)
            Navi_->ShowMessage();
        else
            Navi_->HideMessage();
        Navi_->HideTarget();
    }
    if (MapScrollRect_) {
        // Dragging the map is locked in both directions while the hint is on and released when it
        // goes off.
        MapScrollRect_->SetVertical(!on);
        MapScrollRect_->SetHorizontal(!on);
    }
}

void GamePresenter::OnLiftWithHint(MapPiecePresenter* piece) {
    // Added to the present offset, so penalties pile up: two hinted lifts cost twice
    // kHintPenaltySeconds. It is charged even if the piece is null.
    Timer_.SetOffset(Timer_.Offset() + kHintPenaltySeconds);
    if (!piece || !Map_) return;
    if (Navi_) {
        Navi_->ShowTarget(Map_->Position(), piece->GetImagesAnchoredPosition(Map_->BackSide()));
        Navi_->HideMessage();
    }
    Map_->MoveTo(piece);
}

void GamePresenter::EdgeScroll() {
    // A touch on the map itself takes precedence, so the player's own scrolling and this one do
    // not both move the content.
    if (!DragPiece_ || !MapScrollRect_ || MapScrollRect_->TouchCount() > 0) return;
    engine::RectTransform* own = GetRectTransform();
    engine::RectTransform* content = MapScrollRect_->Content();
    if (!own || !content) return;
    const engine::Rect r = own->GetRect();
    // The finger in this screen's own frame: the piece's anchored position is measured from its
    // anchor (the drag layer's corner), which would put the centre of the screen at an edge.
    const engine::Vector3 local = own->InverseTransformPoint(DragPiece_->GetTransform()->Position());
    // Removes the offset at which the piece floats, because the finger, not the piece, has to
    // reach the edge.
    const engine::Vector2 f = engine::Vector2{local.x, local.y} - DragPiece_->FingerOffset();
    engine::Vector2 move{0, 0};
    if (EdgeHorizontal_) {
        // The content moves away from the edge that is touched, bringing what lies beyond it into
        // view. With a rectangle from -360 to 360 and an EdgeSize_ of 50, a finger at 320 is past
        // 310 and the content moves left by EdgeMove_.
        if (f.x > r.x + r.width - EdgeSize_) move.x = -EdgeMove_;
        else if (f.x < r.x + EdgeSize_) move.x = EdgeMove_;
    }
    if (EdgeVertical_) {
        // The header covers the top of the screen, so the upper band begins below it.
        const float header = GameHeader_ && GameHeader_->rect() ? GameHeader_->rect()->GetRect().height : 0.0f;
        if (f.y > r.y + r.height - EdgeSize_ - header) move.y = -EdgeMove_;
        else if (f.y < r.y + EdgeSize_) move.y = EdgeMove_;
    }
    if (move.x != 0 || move.y != 0) content->SetAnchoredPosition(content->AnchoredPosition() + move);
}

void GamePresenter::SetStateNameMain(bool state) {
    if (NameMainButton_) NameMainButton_->SetToggle(state);
    if (!Map_ || !Stage_) return;
    // Study passes the selected region along so that its name can be treated apart from the
    // others; play switches all names alike. The sub names work the same way.
    if (Stage_->IsStudy())
        Map_->VisibleNameMainEachPiece(state, LastSelectedStockPiece_ ? LastSelectedStockPiece_->GetMapPiece() : nullptr);
    else
        Map_->VisibleNameMain(state);
}

void GamePresenter::SetStateNameSub(bool state) {
    if (NameSubButton_) NameSubButton_->SetToggle(state);
    if (!Map_ || !Stage_) return;
    if (Stage_->IsStudy())
        Map_->VisibleNameSubEachPiece(state, LastSelectedStockPiece_ ? LastSelectedStockPiece_->GetMapPiece() : nullptr);
    else
        Map_->VisibleNameSub(state);
}

void GamePresenter::SetStatePieceChild(bool state) {
    if (PieceChildButton_) PieceChildButton_->SetToggle(state);
    // Needs no stage, as the child marks do not differ between study and play.
    if (Map_) Map_->VisibleChildPiece(state);
}

}  // namespace game
