/*
 * Shows and hides two separate hints: a message node, and a marker placed on the map with two
 * endlessly looping ring tweens. Showing the marker starts the tweens under each ring's instance
 * id, and hiding it kills them by that same id, so both methods must build the id in the same way.
 */
#include "game/puzzle/navi_presenter.h"

#include "engine/scene/reflect.h"
#include "tween/library.h"
#include "tween/tweener.h"

namespace game {

void NaviPresenter::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("Target", Target_);
    r.Field("CircleRect0", CircleRect0_);
    r.Field("CircleRect1", CircleRect1_);
    r.Field("Message", Message_);
}

void NaviPresenter::ShowMessage() {
    if (Message_) Message_->SetActive(true);
}

void NaviPresenter::HideMessage() {
    if (Message_) Message_->SetActive(false);
}

void NaviPresenter::ShowTarget(engine::Vector2 map_offset, engine::Vector2 anchored_position) {
    if (!Target_) return;
    Target_->SetAnchoredPosition(map_offset + anchored_position);
    Target_->GetNode()->SetActive(true);
    // Two rings growing outwards, one second a cycle, for as long as the marker shows.
    auto ring = [](engine::RectTransform* rect, float from, float to, tween::Ease ease) {
        if (!rect) return;
        // A second ShowTarget would otherwise add another endless tween writing the same scale.
        tween::Kill(static_cast<tween::TargetId>(rect->InstanceId()));
        rect->SetLocalScale({from, from, 1});
        tween::To<float>([rect] { return rect->LocalScale().x; },
                         [rect](const float& s) { rect->SetLocalScale({s, s, 1}); }, to, 1.0f)
            .SetEase(ease)
            .SetLoops(-1)
            .SetTarget(static_cast<tween::TargetId>(rect->InstanceId()));
    };
    // The first ring ends its cycle at 0.5, where the second starts; the two easings also meet at
    // the same speed there, so together they look like one ring growing from 0 to 1.
    ring(CircleRect0_.Get(), 0, 0.5f, tween::Ease::InQuad);
    ring(CircleRect1_.Get(), 0.5f, 1, tween::Ease::OutQuad);
}

void NaviPresenter::HideTarget() {
    if (!Target_) return;
    Target_->GetNode()->SetActive(false);
    for (engine::RectTransform* rect : {CircleRect0_.Get(), CircleRect1_.Get()})
        if (rect) tween::Kill(static_cast<tween::TargetId>(rect->InstanceId()), true);
}

}  // namespace game
