/*
 * Shows lifetime totals and runs one score send at a time. OnEnable fills the texts through
 * Refresh and subscribes both buttons; a send tap goes through the name dialog to RankingVelmora,
 * whose answer updates the last-sent count and the button. sending_ is shared by Refresh, Send and
 * both callbacks, so a panel reopened during a send neither re-enables the button nor starts a
 * second send. Parts may be absent, which is why each use tests its reference first.
 */
#include "game/records/stats_presenter.h"

#include <algorithm>
#include <string>

#include "engine/platform/format.h"
#include "engine/scene/reflect.h"
#include "engine/ui/text.h"
#include "game/album/album_presenter.h"
#include "game/app/scene.h"
#include "game/binding/binding_int.h"
#include "game/puzzle/stage_script.h"
#include "game/records/ranking_presenter.h"
#include "game/records/ranking_velmora.h"
#include "game/ui/button_base.h"
#include "game/ui/dialog_presenter.h"

namespace game {

// The answer callback captures this, so the send must be dropped here or it could write into a
// destroyed panel.
StatsPresenter::~StatsPresenter() { send_.Dispose(); }

// Covers the same 18 references that SetParts fills, so a new part must be added to both and to
// Parts. send_ and sending_ are runtime state and stay out.
void StatsPresenter::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("Scene", Scene_);
    r.Field("Ranking", Ranking_);
    r.Field("Dialog", Dialog_);
    r.Field("SendStage", SendStage_);
    r.Field("TotalPiece", TotalPiece_);
    r.Field("TotalPlay", TotalPlay_);
    r.Field("TotalTime", TotalTime_);
    r.Field("TotalCoin", TotalCoin_);
    r.Field("LastSentTotalPiece", LastSentTotalPiece_);
    r.Field("Album", Album_);
    r.Field("Header", Header_);
    r.Field("TotalPieceText", TotalPieceText_);
    r.Field("TotalPlayText", TotalPlayText_);
    r.Field("TotalTimeText", TotalTimeText_);
    r.Field("TotalCoinText", TotalCoinText_);
    r.Field("AlbumComplete", AlbumComplete_);
    r.Field("SendButton", SendButton_);
    r.Field("ViewButton", ViewButton_);
}

// Overwrites every reference, so a part left null in p clears the old one. Nothing is redrawn or
// subscribed here; that waits for the next OnEnable, so call this before the panel is enabled.
void StatsPresenter::SetParts(const Parts& p) {
    Scene_ = p.scene;
    Ranking_ = p.ranking;
    Dialog_ = p.dialog;
    SendStage_ = p.sendStage;
    TotalPiece_ = p.totalPiece;
    TotalPlay_ = p.totalPlay;
    TotalTime_ = p.totalTime;
    TotalCoin_ = p.totalCoin;
    LastSentTotalPiece_ = p.lastSentTotalPiece;
    Album_ = p.album;
    Header_ = p.header;
    TotalPieceText_ = p.totalPieceText;
    TotalPlayText_ = p.totalPlayText;
    TotalTimeText_ = p.totalTimeText;
    TotalCoinText_ = p.totalCoinText;
    AlbumComplete_ = p.albumComplete;
    SendButton_ = p.sendButton;
    ViewButton_ = p.viewButton;
}

// Leftover seconds are dropped and hours are not wrapped into days: 3599 gives "0:59", 360000
// gives "100:00", and a negative input gives "0:00".
std::string StatsPresenter::FormatPlayTime(std::int32_t seconds) {
    seconds = std::max(seconds, 0);
    const std::int32_t hours = seconds / 3600;
    const std::int32_t minutes = seconds / 60 - hours * 60;
    return std::to_string(hours) + (minutes < 10 ? ":0" : ":") + std::to_string(minutes);
}

// A missing binding counts as 0, so callers can compare and format without testing for it.
std::int32_t StatsPresenter::Total(const engine::Ref<BindingIntBase>& value) const {
    return value ? value->Value() : 0;
}

void StatsPresenter::Refresh() {
    if (Header_) Header_->SetText(SendStage_ ? SendStage_->GetDisplayName() : std::string());
    auto grouped = [](std::int32_t v) { return engine::ToString(engine::FormatArg(v), "N0"); };
    if (TotalPieceText_) TotalPieceText_->SetText(grouped(Total(TotalPiece_)));
    if (TotalPlayText_) TotalPlayText_->SetText(grouped(Total(TotalPlay_)));
    if (TotalCoinText_) TotalCoinText_->SetText(grouped(Total(TotalCoin_)));
    if (TotalTimeText_) TotalTimeText_->SetText(FormatPlayTime(Total(TotalTime_)));
    if (AlbumComplete_ && Album_) AlbumComplete_->SetText(std::to_string(Album_->GetCompleteRate()) + "%");
    // A send in flight keeps the button off until it answers.
    if (SendButton_ && !sending_)
        SendButton_->SetDisable(Total(LastSentTotalPiece_) >= Total(TotalPiece_));
}

// Subscriptions go into Disposer_, which OnDisable clears, so reopening the panel does not make
// one tap fire twice.
void StatsPresenter::OnEnable() {
    Refresh();
    if (SendButton_) SendButton_->OnTap().Subscribe([this] { Send(); }).AddTo(Disposer_);
    if (ViewButton_)
        ViewButton_->OnTap()
            .Subscribe([this] {
                // The stage is handed over before the scene switches, so the ranking already has
                // it when it opens.
                if (Ranking_) Ranking_->SetInitialStage(SendStage_.Get());
                if (Scene_) Scene_->Set(SceneEnum::Ranking);
            })
            .AddTo(Disposer_);
}

// Drops the tap subscriptions only. send_ is left alone so that a send survives closing the panel.
void StatsPresenter::OnDisable() { Disposer_.Clear(); }

void StatsPresenter::Send() {
    if (!Dialog_ || !SendStage_ || Dialog_->IsOpen() || sending_) return;
    Dialog_->SetInputFieldText(RankingVelmora::Name());
    Dialog_->Show(std::nullopt, [this](bool yes) {
        // Checked again because the player may answer the dialog long after Send() tested the same
        // state.
        if (!yes || !SendStage_ || sending_) return;
        // The name is stored before the transfer starts, so it is kept even if the send fails.
        RankingVelmora::SetName(Dialog_ ? Dialog_->InputFieldText() : std::nullopt);
        if (SendButton_) SendButton_->SetDisable(true);
        // Negative values become 0 and large ones stop at the cap: 1234567 is sent as 999999.
        auto sent = [](std::int32_t v) { return std::clamp(v, 0, kMaxSent); };
        // The piece count the values were read at: more may be placed before the answer.
        const std::int32_t piece = Total(TotalPiece_);
        // Set before SendScore so that an answer arriving during the call itself would still leave
        // the flag false.
        sending_ = true;
        // Play time goes out in whole minutes, unlike the seconds in the binding: 7384 is sent as
        // 123.
        send_ = RankingVelmora::SendScore(
            SendStage_->GetNumber(), sent(piece), sent(Total(TotalPlay_)),
            sent(Total(TotalTime_) / 60), sent(Total(TotalCoin_)),
            SendStage_->DisableWeeklyRanking(), [this, piece](bool ok) {
                sending_ = false;
                // Records the count before clamping. With 1200000 pieces, storing the clamped
                // 999999 would leave the button enabled after every successful send.
                if (ok && LastSentTotalPiece_) LastSentTotalPiece_->SetValue(piece);
                // After a failure the last-sent count is unchanged, so the button comes back for a
                // retry. After a success at 500 with 510 now placed, it is enabled again as well.
                if (SendButton_) SendButton_->SetDisable(Total(LastSentTotalPiece_) >= Total(TotalPiece_));
            });
    });
}

}  // namespace game
