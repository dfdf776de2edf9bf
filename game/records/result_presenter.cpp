/*
 * Runs the screen shown after a cleared stage and pays out its coins. Initialize settles a
 * leftover credit and then follows the scene changes; entering from anywhere but a sub-screen
 * calls OnEnableScene, which fills the texts, starts the animations and subscribes the buttons
 * into Disposer. Exit and reward taps both end in Leave, which settles the credit and sets the
 * scene to the menu. Sending a score runs separately through the dialog and the stage, tracked by
 * SendState_. The advertisement, star and sending callbacks check Alive_ before touching the
 * presenter.
 */
#include "game/records/result_presenter.h"

#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/reflect.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/ad_reward.h"
#include "game/album/photo_model.h"
#include "game/app/menu_presenter.h"
#include "game/app/scene.h"
#include "game/app/screen_frame.h"
#include "game/binding/binding_int.h"
#include "game/binding/setter_base.h"
#include "game/puzzle/stage_script.h"
#include "game/records/pending_credit.h"
#include "game/records/ranking_local_script.h"
#include "game/records/ranking_velmora.h"
#include "game/records/share.h"
#include "game/ui/button_base.h"
#include "game/ui/canvas_transition.h"
#include "game/ui/dialog_presenter.h"
#include "rx/time_streams.h"
#include "tween/library.h"
#include "tween/tweener.h"

namespace game {

namespace {

// The instance id keys an object's tweens, so Kill can find the ones still running on it before
// new ones start.
tween::TargetId Target(const engine::Object& o) { return static_cast<tween::TargetId>(o.InstanceId()); }

// Screens that can be visited from the result and returned from without it counting as left:
// subscriptions, send state and the unpaid credit all stay.
bool IsSubScreen(SceneEnum s) {
    return s == SceneEnum::Album || s == SceneEnum::Ranking || s == SceneEnum::Report || s == SceneEnum::Setting;
}

void SetActive(engine::Ref<engine::Node>& node, bool active) {
    if (node) node->SetActive(active);
}

}  // namespace

void ResultPresenter::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("Scene", Scene_);
    r.Field("Menu", Menu_);
    r.Field("AdReward", AdReward_);
    r.Field("Header", Header_);
    r.Field("Photo", Photo_);
    r.Field("Dialog", Dialog_);
    r.Field("Share", Share_);
    r.Field("Coin", Coin_);
    r.Field("TotalCoin", TotalCoin_);
    r.Field("StageName", StageName_);
    r.Field("Setters", Setters_);
    r.Field("Stars", Stars_);
    r.Field("StarsText", StarsText_);
    r.Field("TimeText", TimeText_);
    r.Field("TimeBadge", TimeBadge_);
    r.Field("Transition", Transition_);
    r.Field("Exit", Exit_);
    r.Field("ShareButton", ShareButton_);
    r.Field("Submit", Submit_);
    r.Field("Reward", Reward_);
    r.Field("ExitLayer", ExitLayer_);
    r.Field("RewardLayer", RewardLayer_);
    r.Field("SubmitStatusSending", SubmitStatusSending_);
    r.Field("SubmitStatusSucceeded", SubmitStatusSucceeded_);
    r.Field("SubmitStatusFailed", SubmitStatusFailed_);
    r.Field("BalloonExit", BalloonExit_);
    r.Field("BalloonReward", BalloonReward_);
    r.Field("BallonExitText", BallonExitText_);
    r.Field("BallonRewardText", BallonRewardText_);
    r.Field("ShareSaved", ShareSaved_);
    r.Field("ShareFailed", ShareFailed_);
}

void ResultPresenter::SetParts(const Parts& p) {
    Scene_ = p.scene;
    Menu_ = p.menu;
    AdReward_ = p.adReward;
    Header_ = p.header;
    Photo_ = p.photo;
    Dialog_ = p.dialog;
    Share_ = p.share;
    Coin_ = p.coin;
    TotalCoin_ = p.totalCoin;
    StageName_ = p.stageName;
    Stars_.assign(p.stars.begin(), p.stars.end());
    StarsText_.assign(p.starsText.begin(), p.starsText.end());
    TimeText_ = p.timeText;
    TimeBadge_ = p.timeBadge;
    Transition_ = p.transition;
    Exit_ = p.exit;
    ShareButton_ = p.shareButton;
    Submit_ = p.submit;
    Reward_ = p.reward;
    ExitLayer_ = p.exitLayer;
    RewardLayer_ = p.rewardLayer;
    SubmitStatusSending_ = p.sending;
    SubmitStatusSucceeded_ = p.succeeded;
    SubmitStatusFailed_ = p.failed;
    BalloonExit_ = p.balloonExit;
    BalloonReward_ = p.balloonReward;
    BallonExitText_ = p.balloonExitText;
    BallonRewardText_ = p.balloonRewardText;
    ShareSaved_ = p.shareSaved;
    ShareFailed_ = p.shareFailed;
}

std::string ResultPresenter::BalloonText(std::int32_t coin) {
    return (coin >= 10 ? "+" : "+ ") + std::to_string(coin);
}

// Asks the menu anew on each call instead of keeping a pointer. The answer may be null, so callers
// check it.
StageScript* ResultPresenter::Stage() const { return Menu_ ? Menu_->SelectedStage() : nullptr; }

void ResultPresenter::Initialize() {
    // A clear whose result screen was never left (the app was killed there or during the
    // advertisement) is credited its normal coins now, before anything else can be played.
    if (const auto pending = pending_credit::Pending())
        pending_credit::Settle(Coin_.Get(), TotalCoin_.Get(), *pending);
    // The settling above comes first, so it happens even when no scene is wired.
    if (!Scene_) return;
    // Held in screen_ and not in Disposer, which is cleared on each showing and would end this
    // subscription too.
    Scene_->OnChange()
        .Subscribe([this](SceneEnum current) {
            const SceneEnum previous = Scene_->Previous();
            if (current == SceneEnum::Result) {
                // Coming back from a sub-screen skips the refresh; running it would replay the
                // animations and reset the send state.
                if (!IsSubScreen(previous)) {
                    if (Transition_) {
                        // Both positions are reset to the same point, which also undoes the
                        // HidePosition.x set by the last real leave.
                        const float y = Header_ ? -Header_->HeightLow() : 0.0f;
                        Transition_->ShowPosition = {0, y};
                        Transition_->HidePosition = {0, y};
                    }
                    OnEnableScene();
                }
                if (Transition_) Transition_->SetState(true);
            }
            if (previous == SceneEnum::Result) {
                if (!IsSubScreen(current)) {
                    // A real leave ends the button subscriptions and the time count. The new hide
                    // position must be in place before SetState(false) below; for a sub-screen it
                    // stays as it is.
                    Disposer.Clear();
                    if (Transition_) Transition_->HidePosition.x = Transition_->PositionRight();
                }
                if (Transition_) Transition_->SetState(false);
            }
        })
        .AddTo(screen_);
}

// Lowers the shared flag first, so a callback still held by the advertisement, the dialog or a
// tween returns at once, even while the object itself still exists.
void ResultPresenter::OnDestroy() {
    *Alive_ = false;
    Disposer.Clear();
    screen_.Clear();
}

void ResultPresenter::OnEnableScene() {
    // Drops what an earlier showing subscribed; otherwise one tap would run its handler twice.
    Disposer.Clear();
    ++Showing_;
    Leaving_ = false;
    StageScript* stage = Stage();
    if (!stage) return;
    // Normally recorded at the clear; a result shown without one still credits once.
    if (!pending_credit::Pending()) pending_credit::Record(stage->Coin());

    if (StageName_) StageName_->SetText(stage->GetDisplayName());
    ShowStar(stage->LatestStar(), 1);
    ShowTime(stage->LatestTime(), 1);
    // Ranks count from 0 here, so 0 is the best place.
    SetActive(TimeBadge_, stage->LatestRank() == 0);
    // Fills at most three star times, fewer when fewer texts are wired.
    for (int i = 0; i < 3 && i < static_cast<int>(StarsText_.size()); ++i)
        if (StarsText_[i]) StarsText_[i]->SetText(RankingLocalScript::TimeToString(stage->GetStarTime(i)));

    // Once-buttons locked by the last leave take taps again on a new showing.
    for (auto* b : {&Exit_, &Reward_})
        if (*b) (*b)->Reset();
    // Without a stage the leave still goes through, with 0 coins.
    if (Exit_)
        Exit_->OnTap().Subscribe([this] { Leave(Stage() ? Stage()->Coin() : 0); }).AddTo(Disposer);
    if (Reward_)
        Reward_->OnTap()
            .Subscribe([this] {
                if (Leaving_ || !AdReward_ || !AdReward_->IsLoaded()) return;
                // Raised before the advertisement opens, so an exit tap meanwhile credits nothing.
                // The callback has to lower it again, because Leave returns at once while it is
                // up.
                Leaving_ = true;
                std::weak_ptr<bool> alive = Alive_;
                AdReward_->Show(nullptr, [this, alive](bool rewarded) {
                    if (alive.expired() || !*alive.lock()) return;
                    StageScript* s = Stage();
                    const std::int32_t coin = s ? s->Coin() : 0;
                    Leaving_ = false;
                    // A stage worth 15 coins pays 30 when the reward was earned and 15 when it was
                    // not, so watching without a reward still leaves with the normal amount.
                    Leave(rewarded ? 2 * coin : coin);
                });
            })
            .AddTo(Disposer);

    // Read once per showing: an advertisement that finishes loading later does not bring the
    // reward layer in until the next showing.
    const bool loaded = AdReward_ && AdReward_->IsLoaded();
    SetActive(RewardLayer_, loaded);
    if (ExitLayer_) {
        engine::Transform* t = &ExitLayer_->GetTransform();
        engine::Vector3 p = t->LocalPosition();
        // With the reward layer visible the exit layer moves 180 to the left to make room. The
        // value is set outright, not added, so repeated showings do not shift it further.
        p.x = loaded ? -180.0f : 0.0f;
        t->SetLocalPosition(p);
    }

    SetSendState(SendState::Idle);
    if (Submit_) {
        EnableSubmit();
        Submit_->OnTap().Subscribe([this] { SendScore(); }).AddTo(Disposer);
    }
    SetActive(ShareSaved_, false);
    SetActive(ShareFailed_, false);
    if (Share_) Share_->OnShared().Subscribe([this](const engine::ShareResult& r) { ShowShareResult(r); }).AddTo(Disposer);
    if (ShareButton_)
        ShareButton_->OnTap()
            .Subscribe([this] {
                StageScript* s = Stage();
                if (!s || !Share_) return;
                Share_->ExportScreenshot(s->GetDisplayName(), s->LatestTime(), s->LatestDate(),
                                         Photo_ ? Photo_->GetSprite() : nullptr);
            })
            .AddTo(Disposer);

    // The balloons wait for the stars: the third one starts at 1 + 0.6 and takes 0.25, ending at
    // 1.85, before the delays of 2.0 and 2.2 used here.
    Balloon(BalloonExit_.Get(), 2.0f);
    Balloon(BalloonReward_.Get(), 2.2f);
    if (BallonExitText_) BallonExitText_->SetText(BalloonText(stage->Coin()));
    if (BallonRewardText_) BallonRewardText_->SetText(BalloonText(2 * stage->Coin()));
}

void ResultPresenter::ShowShareResult(const engine::ShareResult& result) {
    // A share sheet answers for itself; only a saved file or a failure needs a line here.
    SetActive(ShareFailed_, !result.shared);
    // A successful share without a saved file shows neither line.
    SetActive(ShareSaved_, result.shared && result.savedImage.has_value());
    if (!ShareSaved_ || !result.savedImage) return;
    // The original texts are kept on the first call, before one is overwritten. After a
    // replacement "{0}" is gone from the visible text, so a second share could not insert its own
    // path.
    if (shareSavedTemplates_.empty())
        for (engine::Text* t : ShareSaved_->GetComponentsInChildren<engine::Text>(true))
            shareSavedTemplates_.emplace_back(t, t->GetText());
    const std::string path = result.savedImage->string();
    for (auto& [text, format] : shareSavedTemplates_) {
        if (!text) continue;
        std::string line = format;
        // Only the first "{0}" is replaced; a text without one is shown unchanged.
        if (const auto at = line.find("{0}"); at != std::string::npos) line.replace(at, 3, path);
        text->SetText(line);
    }
}

// Both buttons come here with their own amount. Only the first call of a showing passes the guard,
// and OnEnableScene lowers the flag for the next one. The credit is settled before the scene
// changes.
void ResultPresenter::Leave(std::int32_t amount) {
    if (Leaving_) return;
    Leaving_ = true;
    Disposer.Clear();
    pending_credit::Settle(Coin_.Get(), TotalCoin_.Get(), amount);
    if (Scene_) Scene_->Set(SceneEnum::Menu);
}

void ResultPresenter::ShowStar(int n, float delay) {
    for (int i = 0; i < static_cast<int>(Stars_.size()); ++i) {
        engine::UiImage* star = Stars_[i].Get();
        if (!star) continue;
        engine::RectTransform* rect = star->GetRectTransform();
        // A tween left from an earlier showing would overwrite the zero scale set next.
        tween::Kill(Target(*rect));
        rect->SetLocalScale({0, 0, 1});
        // Stars from index n on stay at scale zero, so they are invisible: with n = 2 the first
        // two pop and the third never appears.
        if (i >= n) continue;
        std::weak_ptr<bool> alive = Alive_;
        tween::To<float>([rect] { return rect->LocalScale().x; },
                         [rect](const float& s) { rect->SetLocalScale({s, s, 1}); }, 1.0f, 0.25f)
            .SetEase(tween::Ease::OutBack)
            .SetDelay(delay + 0.3f * static_cast<float>(i))
            .OnStart([this, alive, i] {
                if (alive.expired() || !*alive.lock()) return;
                // Runs as star i begins to grow, after its delay; with a delay of 1 that is at
                // 1.0, 1.3 and 1.6. Each setter receives the star's index, 0 for the first.
                for (auto& setter : Setters_)
                    if (setter) setter->Set(i);
            })
            .SetTarget(Target(*rect));
    }
}

// Counts up in 25 equal steps, 0.02 apart: a time of 50 shows 2, 4, 6 and so on up to 50. The
// timer lives in Disposer, so leaving stops the count.
void ResultPresenter::ShowTime(float time, float delay) {
    if (!TimeText_) return;
    TimeText_->SetText(RankingLocalScript::TimeToString(0));
    constexpr int kTicks = 25;
    rx::Timer(delay + 0.02, 0.02)
        .Take(kTicks)
        .Subscribe([this, time](std::int64_t k) {
            if (!TimeText_) return;
            // The last step shows the time itself, so float rounding in the division cannot leave
            // a slightly different value standing.
            if (k + 1 >= kTicks) {
                TimeText_->SetText(RankingLocalScript::TimeToString(time));
                return;
            }
            TimeText_->SetText(RankingLocalScript::TimeToString(time / kTicks * static_cast<float>(k + 1)));
        })
        .AddTo(Disposer);
}

void ResultPresenter::Balloon(engine::RectTransform* balloon, float delay) {
    if (!balloon) return;
    // Stops a tween of an earlier showing before the position and scale are reset.
    tween::Kill(Target(*balloon));
    balloon->SetAnchoredPosition({0, 0});
    balloon->SetLocalScale({0, 0, 1});
    tween::To<float>([balloon] { return balloon->LocalScale().x; },
                     [balloon](const float& s) {
                         // One value drives both size and height: at 0.5 the balloon is half size
                         // and 50 up. OutBack overshoots, so it briefly passes full size and 100
                         // before settling.
                         balloon->SetLocalScale({s, s, 1});
                         balloon->SetAnchoredPosition({0, 100 * s});
                     },
                     1.0f, 0.2f)
        .SetEase(tween::Ease::OutBack)
        .SetDelay(delay)
        .SetTarget(Target(*balloon));
}

// Shows at most one status node; Idle and Dialog show none.
void ResultPresenter::SetSendState(SendState state) {
    SendState_ = state;
    SetActive(SubmitStatusSending_, state == SendState::Sending);
    SetActive(SubmitStatusSucceeded_, state == SendState::Succeeded);
    SetActive(SubmitStatusFailed_, state == SendState::Failed);
}

void ResultPresenter::EnableSubmit() {
    if (!Submit_) return;
    // A once-button stays locked after its tap until reset.
    Submit_->Reset();
    Submit_->SetDisable(false);
}

void ResultPresenter::SendScore() {
    // Only Idle and Failed go on, so a failed send can be tried again, while a successful one
    // cannot be repeated in the same showing.
    if (SendState_ == SendState::Dialog || SendState_ == SendState::Sending || SendState_ == SendState::Succeeded)
        return;
    if (!Dialog_ || !Stage()) return;
    // Stays disabled until the dialog is declined or the send fails; both call EnableSubmit.
    if (Submit_) Submit_->SetDisable(true);
    const std::string name = RankingVelmora::Name();
    Dialog_->SetInputFieldText(name);
    // Assigned directly and not through SetSendState, so the failure line of an earlier try stays
    // visible until the dialog is answered.
    SendState_ = SendState::Dialog;
    const std::uint64_t showing = Showing_;
    std::weak_ptr<bool> alive = Alive_;
    Dialog_->Show(name, [this, showing, alive](bool yes) {
        // OnEnableScene raises Showing_, so an answer belonging to an earlier result no longer
        // matches and changes nothing on the new one.
        if (alive.expired() || !*alive.lock() || showing != Showing_) return;
        if (!yes) {
            EnableSubmit();
            SetSendState(SendState::Idle);
            return;
        }
        SetSendState(SendState::Sending);
        RankingVelmora::SetName(Dialog_ ? Dialog_->InputFieldText() : std::nullopt);
        StageScript* stage = Stage();
        if (!stage) return;
        stage->SendWorldRanking([this, showing, alive](bool ok) {
            if (alive.expired() || !*alive.lock() || showing != Showing_) return;
            // After a success the button stays disabled.
            if (!ok) EnableSubmit();
            SetSendState(ok ? SendState::Succeeded : SendState::Failed);
        });
    });
}

}  // namespace game
