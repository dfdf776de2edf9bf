/*
 * Update polls one pointer each frame: while it is held the image is shown and moved, and its
 * release hands over to Ripple. Ripple starts two tweens of equal length, one on the transform's
 * scale and one on the image's alpha, each targeted by the InstanceId of the object it changes.
 * The next ripple uses the same ids to complete the old pair. The tween callbacks hold Refs and
 * test them, so they do nothing once the image or transform is gone.
 */
#include "game/ui/tap_cursor.h"

#include "engine/core/node.h"
#include "game/util/input_extension.h"
#include "game/util/tween_names.h"
#include "tween/library.h"
#include "tween/tweener.h"

namespace game {
void TapCursor::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("CanvasRectTransform", CanvasRectTransform_);
    r.Field("CursorImage", CursorImage_);
    r.Field("TapIndex", TapIndex_);
    r.Field("Duration", Duration_);
    r.Field("ScaleEnd", ScaleEnd_);
    r.Field("EaseScale", EaseScale_);
    r.Field("EaseFade", EaseFade_);
}

void TapCursor::Start() {
    if (engine::UiImage* image = CursorImage_.Get()) image->SetEnabled(false);
}

void TapCursor::Update() {
    engine::UiImage* image = CursorImage_.Get();
    if (!image) return;
    if (InputExtension::IsTouch(TapIndex_)) {
        image->SetEnabled(true);
        image->SetColor(image->Color().WithAlpha(0.5f));
        engine::RectTransform* canvas = CanvasRectTransform_.Get();
        engine::RectTransform* rect = image->GetRectTransform();
        engine::Vector2 local;
        // A point that cannot be converted, or that falls outside the canvas rectangle, leaves the
        // image where it was last placed.
        if (canvas && rect &&
            canvas->ScreenPointToLocalPoint(InputExtension::GetPosition(TapIndex_), local) &&
            canvas->GetRect().Contains(local))
            rect->SetAnchoredPosition(local);
    }
    if (InputExtension::IsTouchUp(TapIndex_)) Ripple(*image);
}

void TapCursor::Ripple(engine::UiImage& image) {
    engine::Transform* transform = image.GetTransform();
    // A ripple still running ends first, so the new one starts from its own start.
    tween::Complete(image.InstanceId());
    if (transform) tween::Complete(transform->InstanceId());
    // Completing the old ripple hid the image; the new ripple must show.
    image.SetEnabled(true);

    engine::Ref<engine::UiImage> ref(&image);
    if (transform) {
        engine::Ref<engine::Transform> t(transform);
        tween::To<engine::Vector3>([t] { return t ? t->LocalScale() : engine::Vector3::One(); },
                                   [t](const engine::Vector3& s) {
                                       if (t) t->SetLocalScale(s);
                                   },
                                   engine::Vector3(ScaleEnd_, ScaleEnd_, ScaleEnd_), Duration_)
            .From(engine::Vector3::One())
            .SetEase(EaseScale_)
            .SetTarget(transform->InstanceId())
            .OnComplete([ref] {
                // Only the scale tween hides the image; the fade has the same Duration_ and needs
                // no callback of its own.
                if (ref) ref->SetEnabled(false);
            });
    }
    // The fade starts from full alpha, not from the 0.5 shown while the pointer was held.
    tween::To<float>([ref] { return ref ? ref->Color().a : 0.0f; },
                     [ref](const float& a) {
                         if (ref) ref->SetColor(ref->Color().WithAlpha(a));
                     },
                     0.0f, Duration_)
        .From(1.0f)
        .SetEase(EaseFade_)
        .SetTarget(image.InstanceId());
}

}  // namespace game
