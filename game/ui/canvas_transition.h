#pragma once
// Shows and hides one panel (a screen, an overlay, the tray) by sliding its rectangle between
// a hide and a show position while fading its canvas group, activating the panel's node before
// a show and deactivating it after a hide. Positions may be given in root-canvas units
// (Top, Left, ...) so a panel enters from any edge whatever the screen's aspect ratio.
//
// A new transition completes the running one first, with its completion actions, so a panel
// never stays half moved or active when it should not be. The panel takes no pointer input
// while it moves.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "engine/ui/canvas_group.h"
#include "tween/ease.h"

namespace game {

// Spelled so in scene data.
enum class Potision { Custom = 0, Center = 1, Top = 2, Bottom = 3, Left = 4, Right = 5, Current = 6 };

class CanvasTransition : public engine::Component {
    ENGINE_COMPONENT(CanvasTransition)

  public:
    void Reflect(engine::Reflector& r) override;

    void Show(bool skipTween = false, bool resetLastOperation = false) {
        SetState(true, skipTween, resetLastOperation);
    }
    void Hide(bool skipTween = false, bool resetLastOperation = false) {
        SetState(false, skipTween, resetLastOperation);
    }
    void SetState(bool show, bool skipTween = false, bool resetLastOperation = false);
    // An overlay panel: rises from below the screen to `y` (under a header), and sinks back there.
    void ShowFromBottom(float y) {
        ShowPosition = {0, y};
        HidePosition = {0, PositionBottom()};
        Show();
    }

    float PositionRight();
    float PositionLeft() { return -PositionRight(); }
    float PositionTop();
    float PositionBottom() { return -PositionTop(); }
    engine::Vector2 PositionCurrent();
    bool BlocksRaycasts();
    void SetBlocksRaycasts(bool value);
    // The panel is still sliding (a show or hide has not reached its end).
    bool Moving();
    // 1 after a show, -1 after a hide, 0 when reset.
    int LastOperation() const { return LastOperation_; }

    bool Fade = true;
    bool AutoActive = true;
    bool CancelSame = true;
    Potision ShowPotisionType = Potision::Custom;
    engine::Vector2 ShowPosition;
    float ShowDuration = 0.5f;
    tween::Ease ShowMoveEase = tween::Ease::OutQuad;
    tween::Ease ShowFadeEase = tween::Ease::OutQuad;
    Potision HidePotisionType = Potision::Custom;
    engine::Vector2 HidePosition;
    float HideDuration = 0.5f;
    tween::Ease HideMoveEase = tween::Ease::OutQuad;
    tween::Ease HideFadeEase = tween::Ease::OutQuad;

  private:
    engine::Vector2 RootCanvasSize();
    engine::Vector2 PositionOf(Potision type, engine::Vector2 custom);
    engine::CanvasGroup* Group();
    engine::RectTransform* Rect() { return GetRectTransform(); }

    engine::Vector2 RootCanvasSize_;
    int LastOperation_ = 0;
    engine::Ref<engine::CanvasGroup> group_;
};

}  // namespace game

template <>
struct engine::EnumNames<game::Potision> {
    static std::vector<std::string_view> Get() {
        return {"Custom", "Center", "Top", "Bottom", "Left", "Right", "Current"};
    }
};
