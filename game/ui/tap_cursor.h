#pragma once
// A touch marker: while the chosen pointer is held the cursor image follows it, half
// transparent; when it is released the image grows and fades out over Duration, then hides.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "engine/ui/image.h"
#include "tween/ease.h"

namespace game {

class TapCursor : public engine::Component {
    ENGINE_COMPONENT(TapCursor)

  public:
    void Reflect(engine::Reflector& r) override;

    engine::RectTransform* CanvasRectTransform() const { return CanvasRectTransform_.Get(); }
    void SetCanvasRectTransform(engine::RectTransform* rect) { CanvasRectTransform_ = rect; }
    engine::UiImage* CursorImage() const { return CursorImage_.Get(); }
    void SetCursorImage(engine::UiImage* image) { CursorImage_ = image; }
    // The UI event system's pointer id (-1 the left mouse button, 0.. touch fingers).
    int TapIndex() const { return TapIndex_; }
    void SetTapIndex(int index) { TapIndex_ = index; }
    float Duration() const { return Duration_; }
    void SetDuration(float seconds) { Duration_ = seconds; }
    float ScaleEnd() const { return ScaleEnd_; }
    void SetScaleEnd(float scale) { ScaleEnd_ = scale; }
    tween::Ease EaseScale() const { return EaseScale_; }
    void SetEaseScale(tween::Ease ease) { EaseScale_ = ease; }
    tween::Ease EaseFade() const { return EaseFade_; }
    void SetEaseFade(tween::Ease ease) { EaseFade_ = ease; }

  protected:
    void Start() override;
    void Update() override;

  private:
    void Ripple(engine::UiImage& image);

    engine::Ref<engine::RectTransform> CanvasRectTransform_;
    engine::Ref<engine::UiImage> CursorImage_;
    int TapIndex_ = 0;
    float Duration_ = 0.5f;
    float ScaleEnd_ = 2;
    tween::Ease EaseScale_ = tween::Ease::OutQuad;
    tween::Ease EaseFade_ = tween::Ease::OutQuad;
};

}  // namespace game
