#pragma once
// Slider: a value between MinValue and MaxValue, shown by a fill rectangle stretched from the
// start to the value and a handle rectangle at the value (both by their anchors, inside their
// parents). Pressing on the track jumps the value to the press point; pressing the handle and
// dragging moves it without a jump.

#include "engine/core/rect_transform.h"
#include "engine/ui/selectable.h"
#include "rx/subject.h"

namespace engine {

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
    ENGINE_COMPONENT(Slider)

  public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    void Reflect(Reflector& r) override;

    float MinValue() const { return minValue_; }
    void SetMinValue(float v);
    float MaxValue() const { return maxValue_; }
    void SetMaxValue(float v);
    // Values are rounded to integers.
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool v);
    float Value() const;
    // Clamped (and rounded); notifies the value-changed stream on a change.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // 0 at the start, 1 at the end.
    float NormalizedValue() const;
    void SetNormalizedValue(float v);

    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction d);
    RectTransform* FillRect() const { return fillRect_.Get(); }
    void SetFillRect(RectTransform* r);
    RectTransform* HandleRect() const { return handleRect_.Get(); }
    void SetHandleRect(RectTransform* r);

    rx::Observable<float> OnValueChanged() const { return onValueChanged_.AsObservable(); }

    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

    // Places the fill and handle for the current value.
    void UpdateVisuals();

  protected:
    void OnEnable() override;

  private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    bool MayDrag(const PointerEventData& data) const;
    void UpdateDrag(const PointerEventData& data);
    int AxisIndex() const;
    bool ReverseValue() const;

    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
    Direction direction_ = Direction::LeftToRight;
    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
    // Where in the handle the press was, so a dragged handle does not jump to the finger.
    Vector2 offset_;
    rx::Subject<float> onValueChanged_;
};

template <>
struct EnumNames<Slider::Direction> {
    static std::vector<std::string_view> Get() {
        return {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
    }
};

}  // namespace engine
