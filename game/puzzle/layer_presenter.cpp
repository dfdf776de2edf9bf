/*
 * Turns selection and drag events into opacity tweens on two lists of canvas groups. OnEnable
 * subscribes to the map and the drag piece, and each event ends in Fade with a region, or null to
 * restore, and the timing set for that case. OnDisable drops the subscriptions.
 */
#include "game/puzzle/layer_presenter.h"

#include "engine/scene/reflect.h"
#include "game/puzzle/map_piece_presenter.h"
#include "game/util/tween_names.h"
#include "tween/library.h"
#include "tween/tweener.h"

namespace game {

void TweenSetting::Reflect(engine::Reflector& r) {
    r.Field("delay", delay);
    r.Field("duration", duration);
    r.Field("ease", ease);
}

void LayerPresenter::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("Map", Map_);
    r.Field("DragPiece", DragPiece_);
    r.Field("LayerFront", LayerFront_);
    r.Field("LayerBack", LayerBack_);
    r.Field("AlphaFront", AlphaFront_);
    r.Field("AlphaBack", AlphaBack_);
    r.Field("SettingOnDrag", SettingOnDrag_);
    r.Field("SettingOnMap", SettingOnMap_);
    r.Field("SettingOnStock", SettingOnStock_);
}

void LayerPresenter::OnEnable() {
    // OnDisable does not restore opacity, so a layer may still be dim from an earlier run.
    for (auto* groups : {&LayerFront_, &LayerBack_})
        for (const auto& g : *groups)
            if (g) g->SetAlpha(1);
    if (Map_)
        Map_->OnSelect()
            .Subscribe([this](MapPiecePresenter* region) {
                // A null region means nothing is selected any more, so the layers return with the
                // stock timing.
                Fade(region, region ? SettingOnDrag_ : SettingOnStock_);
            })
            .AddTo(Disposer);
    if (DragPiece_) {
        DragPiece_->OnLift().Subscribe([this](MapPiecePresenter* region) { Fade(region, SettingOnDrag_); }).AddTo(Disposer);
        DragPiece_->OnArrivedMap().Subscribe([this](StockPiecePresenter*) { Fade(nullptr, SettingOnMap_); }).AddTo(Disposer);
        DragPiece_->OnArrivedStock().Subscribe([this](StockPiecePresenter*) { Fade(nullptr, SettingOnStock_); }).AddTo(Disposer);
    }
}

void LayerPresenter::OnDisable() { Disposer.Clear(); }

void LayerPresenter::Fade(const MapPiecePresenter* region, const TweenSetting& setting) {
    const int front = region ? region->LayerFront() : 0;
    const int back = region ? region->LayerBack() : 0;
    auto fade = [&](const std::vector<engine::Ref<engine::CanvasGroup>>& groups, const std::vector<float>& alphas,
                    bool dimBelow, int layer) {
        for (std::size_t i = 0; i < groups.size(); ++i) {
            engine::CanvasGroup* group = groups[i].Get();
            if (!group) continue;
            const auto id = static_cast<tween::TargetId>(group->InstanceId());
            // Finishing the old tween first gives the new one a settled start and keeps two tweens
            // from writing the same group.
            if (tween::IsTweening(id)) tween::Complete(id);
            const int index = static_cast<int>(i);
            // For layer 2 the front side dims indices 0 and 1, and the back side dims 3 and up.
            // Without a region nothing is dimmed.
            const bool dim = region && (dimBelow ? index < layer : index > layer);
            // A layer with no entry in the alpha list stays fully opaque.
            const float target = dim && i < alphas.size() ? alphas[i] : 1.0f;
            // The callbacks outlive this call, so they hold a checked reference in case the group
            // is destroyed in mid-tween.
            engine::Ref<engine::CanvasGroup> ref(group);
            tween::To<float>([ref] { return ref ? ref->Alpha() : 1.0f; },
                             [ref](const float& a) {
                                 if (ref) ref->SetAlpha(a);
                             },
                             target, setting.duration)
                .SetEase(setting.ease)
                .SetDelay(setting.delay)
                .SetTarget(id);
        }
    };
    fade(LayerFront_, AlphaFront_, true, front);
    fade(LayerBack_, AlphaBack_, false, back);
}

}  // namespace game
