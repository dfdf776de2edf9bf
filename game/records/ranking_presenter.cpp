/*
 * Drives the ranking panel: opening it sets the stage and tabs, subscribes to both and requests a
 * list, and later stage or tab changes request again. The answer goes to the scroll view.
 * RequestBlock_ admits one request at a time and is cleared by the answer or by closing.
 * Subscriptions made in OnEnable end in OnDisable, while the scene subscription from Initialize
 * stays, since it is what slides the panel in and out.
 */
#include "game/records/ranking_presenter.h"

#include <optional>

#include "engine/scene/reflect.h"
#include "game/app/scene.h"
#include "game/app/screen_frame.h"
#include "game/puzzle/stage_script.h"
#include "game/records/ranking_mode.h"
#include "game/records/ranking_stage.h"
#include "game/records/ranking_velmora.h"
#include "game/records/ranking_view.h"
#include "game/records/wr.h"
#include "game/ui/canvas_transition.h"
#include "game/ui/safe_area_script.h"

namespace game {

namespace {
constexpr int kRows = 100;
}  // namespace

// The answer callback captures `this`, so a pending request must not outlive the object.
RankingPresenter::~RankingPresenter() { request_.Dispose(); }

void RankingPresenter::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("Scene", Scene_);
    r.Field("Header", Header_);
    r.Field("Footer", Footer_);
    r.Field("SafeArea", SafeArea_);
    r.Field("StageSelector", StageSelector_);
    r.Field("ModeSelector", ModeSelector_);
    r.Field("ScrollView", ScrollView_);
    r.Field("Transition", Transition_);
}

void RankingPresenter::SetParts(const Parts& p) {
    Scene_ = p.scene;
    Header_ = p.header;
    Footer_ = p.footer;
    SafeArea_ = p.safeArea;
    StageSelector_ = p.stageSelector;
    ModeSelector_ = p.modeSelector;
    ScrollView_ = p.scrollView;
    Transition_ = p.transition;
}

void RankingPresenter::Initialize() {
    if (!Scene_) return;
    Scene_->OnChange()
        .Subscribe([this](SceneEnum scene) {
            if (!Transition_) return;
            if (scene == SceneEnum::Ranking) {
                Transition_->ShowFromBottom(Header_ ? -Header_->HeightLow() : 0.0f);
            } else if (Scene_->Previous() == SceneEnum::Ranking) {
                Transition_->Hide();
            }
        })
        .AddTo(screen_);
}

void RankingPresenter::SetInputBlock(bool block) {
    if (ModeSelector_) ModeSelector_->SetBlock(block);
    if (StageSelector_) StageSelector_->SetBlock(block);
}

void RankingPresenter::OnEnable() {
    if (Header_)
        Header_->OnTapCloseButton()
            .Subscribe([this] {
                // Once the first tap has left Ranking, the previous scene is Ranking itself;
                // without this test a second tap would reopen the panel.
                if (Scene_ && Scene_->Current() == SceneEnum::Ranking) Scene_->Set(Scene_->Previous());
            })
            .AddTo(Disposer_);
    if (StageSelector_) {
        // Set before subscribing, so a notification sent by SetStage itself does not reach the
        // handler below.
        StageSelector_->SetStage(InitialStage_.Get());
        StageSelector_->SetBlock(false);
        StageSelector_->OnChange()
            .Subscribe([this](StageScript* stage) {
                if (!stage) return;
                // Goes before Request, which reads the tab. If leaving a hidden weekly tab
                // announces a change, the tap handler requests first and the call below returns at
                // once.
                if (ModeSelector_) ModeSelector_->SetState(stage->DisableWeeklyRanking(), false);
                if (ScrollView_) ScrollView_->SetHeader(stage->RankingValueType());
                Request();
            })
            .AddTo(Disposer_);
    }
    StageScript* stage = StageSelector_ ? StageSelector_->Current() : nullptr;
    if (ModeSelector_) {
        // Opening resets the tab: index 0 normally, index 2 when the stage has no weekly list.
        ModeSelector_->SetState(stage && stage->DisableWeeklyRanking(), true);
        ModeSelector_->SetBlock(false);
        ModeSelector_->OnTap()
            .Subscribe([this](bool changed) {
                if (ScrollView_) ScrollView_->StopScroll(false);
                if (changed)
                    Request();
                else if (ScrollView_)
                    ScrollView_->ResetScroll();  // back to the player's row or the top
            })
            .AddTo(Disposer_);
    }
    if (ScrollView_ && stage) ScrollView_->SetHeader(stage->RankingValueType());
    if (Footer_ && ScrollView_)
        Footer_->HeightAsObservable()
            .Subscribe([this](float footer) {
                if (!ScrollView_) return;
                // Without a safe-area node the whole canvas is usable.
                const float safe = SafeArea_ ? SafeArea_->Size().y
                                   : Transition_ ? Transition_->PositionTop()
                                                 : 0.0f;
                const float header = Header_ ? Header_->HeightLow() : 0.0f;
                // The list gets what the bars leave: 1200 usable with a header of 100 and a footer
                // of 80 gives 1020.
                ScrollView_->FitSize(safe - header - footer);
            })
            .AddTo(Disposer_);
    RequestBlock_ = false;
    Request();
}

void RankingPresenter::OnDisable() {
    Disposer_.Clear();
    // An answer for a closed panel is not wanted; the next opening asks again.
    request_.Dispose();
    request_ = {};
    // A dropped request may never call back, so the flag is cleared here; the input blocks are
    // lifted by the next OnEnable.
    RequestBlock_ = false;
}

void RankingPresenter::Request() {
    if (RequestBlock_) return;
    StageScript* stage = StageSelector_ ? StageSelector_->Current() : nullptr;
    if (!stage) {
        // Returns before the flag and blocks are raised, so the player can still choose a stage.
        if (ScrollView_) ScrollView_->SetData(std::nullopt, 0, false);
        return;
    }
    // Raised before the call, so an answer delivered during it can lower them again; raised
    // afterwards, they would stay on.
    RequestBlock_ = true;
    SetInputBlock(true);
    if (ScrollView_) ScrollView_->SetLoading();
    const bool weekly = ModeSelector_ && ModeSelector_->Weekly();
    const bool top = !ModeSelector_ || ModeSelector_->Top();
    const std::int32_t value_type = stage->RankingValueType();
    // The third argument is 0 for a list from the top and -1 for one around the player. The
    // callback copies `top` and `value_type`, so the answer is shown for the mode and stage that
    // were asked for.
    request_ = RankingVelmora::Request(
        weekly, stage->GetNumber(), top ? 0 : -1, kRows,
        [this, value_type, top](const std::optional<WR>& wr) {
            RequestBlock_ = false;
            SetInputBlock(false);
            if (ScrollView_) ScrollView_->SetData(wr, value_type, !top);
        });
}

}  // namespace game
