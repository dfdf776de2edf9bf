#pragma once
// Selectable: the base of the interactive controls. It tracks the pointer over it (enter/exit),
// the press (down/up) and the selection (the event system's selected node), and shows the
// resulting state by tinting a target graphic.
//
// The state, in order of precedence: Disabled (not interactable, or a canvas group above says
// so), Pressed, Selected, Highlighted (pointer over it), Normal. The tint is the state's colour
// times ColorMultiplier, written as the target graphic's colour and faded over FadeDuration
// seconds of unscaled time (a graphic tinted by a selectable takes its colour from it).

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/input/event_handlers.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "engine/ui/graphic.h"

namespace engine {

struct ColorBlock {
    Color NormalColor{1, 1, 1, 1};
    Color HighlightedColor{0.961f, 0.961f, 0.961f, 1};
    Color PressedColor{0.784f, 0.784f, 0.784f, 1};
    Color SelectedColor{0.961f, 0.961f, 0.961f, 1};
    Color DisabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float ColorMultiplier = 1;
    float FadeDuration = 0.1f;

    bool operator==(const ColorBlock&) const = default;
    void Reflect(Reflector& r) {
        r.Field("NormalColor", NormalColor);
        r.Field("HighlightedColor", HighlightedColor);
        r.Field("PressedColor", PressedColor);
        r.Field("SelectedColor", SelectedColor);
        r.Field("DisabledColor", DisabledColor);
        r.Field("ColorMultiplier", ColorMultiplier);
        r.Field("FadeDuration", FadeDuration);
    }
};

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
    ENGINE_COMPONENT(Selectable)

  public:
    enum class Transition { None = 0, ColorTint = 1 };
    enum class SelectionState {
        Normal = 0,
        Highlighted = 1,
        Pressed = 2,
        Selected = 3,
        Disabled = 4
    };

    void Reflect(Reflector& r) override;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v);
    // Interactable itself and not switched off by a canvas group above.
    bool IsInteractable() const;

    Transition GetTransition() const { return transition_; }
    void SetTransition(Transition v);
    // The tinted graphic; the graphic on the same node when none is set.
    Graphic* TargetGraphic() const { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* g);
    const ColorBlock& Colors() const { return colors_; }
    void SetColors(const ColorBlock& c);

    SelectionState CurrentSelectionState() const;
    bool IsPointerInside() const { return pointerInside_; }
    bool IsPointerDown() const { return pointerDown_; }
    bool HasSelection() const { return hasSelection_; }

    // Makes this the event system's selected node.
    void Select();

    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Shows `state`: at once, or fading from the current tint.
    virtual void DoStateTransition(SelectionState state, bool instant);
    // Re-evaluates the state and shows it when it changed.
    void EvaluateAndTransitionToSelectionState(bool instant = false);
    // Selects on press; a control that should not keep the selection returns false.
    virtual bool SelectOnPress() const { return true; }

  private:
    void StartTint(Color target, bool instant);

    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    Ref<Graphic> targetGraphic_;
    ColorBlock colors_;

    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;
    SelectionState shownState_ = SelectionState::Normal;
    bool stateShown_ = false;
    std::uint64_t groupVersion_ = 0;
    bool groupInteractable_ = true;

    // The running fade of the tint.
    bool fading_ = false;
    Color fadeFrom_;
    Color fadeTo_;
    float fadeElapsed_ = 0;
    float fadeDuration_ = 0;
};

template <>
struct EnumNames<Selectable::Transition> {
    static std::vector<std::string_view> Get() { return {"None", "ColorTint"}; }
};

}  // namespace engine
