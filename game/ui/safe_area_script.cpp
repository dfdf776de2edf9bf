/*
 * Fits its rectangle to the device's safe area by writing that area into the anchors as fractions
 * of the screen, and gives out the margins left around it. Start, Update and the return from a
 * pause all go through ApplySafeArea, which remembers the last applied values and notifies
 * subscribers only when they changed. The margin and size getters apply the area first if that has
 * not happened yet, so they can be called before Start.
 */
#include "game/ui/safe_area_script.h"

#include <cmath>

#include "engine/core/rect_transform.h"
#include "engine/platform/screen.h"
#include "game/util/engine_extension.h"

namespace game {
namespace {

bool Finite(const engine::Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
           std::isfinite(r.height);
}

bool SameSize(engine::Vector2 a, engine::Vector2 b) {
    return engine::Math::Approximately(a.x, b.x) && engine::Math::Approximately(a.y, b.y);
}

}  // namespace

void SafeAreaScript::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("ActiveNodes", ActiveNodes_);
}

engine::RectTransform* SafeAreaScript::Rt() {
    if (!rt_) rt_ = GetRectTransform();
    return rt_;
}

void SafeAreaScript::Start() {
    for (const auto& node : ActiveNodes_)
        if (node && !node->ActiveSelf()) node->SetActive(true);
    ApplySafeArea(true);
}

void SafeAreaScript::Update() {
    ApplySafeArea(false);
}

void SafeAreaScript::OnApplicationPause(bool paused) {
    if (!paused) ApplySafeArea(true);
}

void SafeAreaScript::ApplySafeArea(bool forced) {
    engine::RectTransform* rt = Rt();
    if (!rt) return;
    const engine::Vector2 screen = EngineExtension::ScreenSize();
    const engine::Rect area = engine::Screen::SafeArea();
    const bool sizeChanged = !SameSize(screen, screenSize_);
    const bool areaChanged = area != safeareaRect_;
    if (!forced && !sizeChanged && !areaChanged) return;
    if (!Finite(area)) return;
    // An empty screen would give infinite anchors; wait for a real size.
    if (!(screen.x > 0 && screen.y > 0)) return;

    // On a 1000 by 2000 screen, an area at (0, 100) of 1000 by 1800 gives anchors from (0, 0.05)
    // to (1, 0.95).
    rt->SetAnchorMin({area.x / screen.x, area.y / screen.y});
    rt->SetAnchorMax({(area.x + area.width) / screen.x, (area.y + area.height) / screen.y});
    ApplySafeAreaFlag_ = true;

    // Stored before notifying, so a subscriber that leads back here finds nothing changed and sets
    // off no second notification.
    screenSize_ = screen;
    safeareaRect_ = area;
    if (sizeChanged || areaChanged) ChangeSubject_.OnNext();
}

float SafeAreaScript::Margin(int axis, bool high) {
    if (!ApplySafeAreaFlag_) ApplySafeArea(true);
    engine::RectTransform* rt = Rt();
    if (!rt) return 0;
    const engine::Vector2 size = rt->Size();
    const engine::Vector2 aMin = rt->AnchorMin();
    const engine::Vector2 aMax = rt->AnchorMax();
    const float extent = axis == 0 ? size.x : size.y;
    const float lo = axis == 0 ? aMin.x : aMin.y;
    const float hi = axis == 0 ? aMax.x : aMax.y;
    const float span = hi - lo;
    if (span <= 0) return 0;  // a collapsed safe area has no proportion to scale by
    // Dividing the extent by its anchor span gives the full size: a height of 1800 between anchors
    // 0.05 and 0.95 means 2000, so the top margin is 2000 * 0.05 = 100. This holds while the
    // rectangle's size comes from its anchors alone.
    return extent / span * (high ? 1 - hi : lo);
}

float SafeAreaScript::MarginTop() {
    return Margin(1, true);
}
float SafeAreaScript::MarginBottom() {
    return Margin(1, false);
}
float SafeAreaScript::MarginLeft() {
    return Margin(0, false);
}
float SafeAreaScript::MarginRight() {
    return Margin(0, true);
}

engine::Vector2 SafeAreaScript::Size() {
    if (!ApplySafeAreaFlag_) ApplySafeArea(true);
    engine::RectTransform* rt = Rt();
    return rt ? rt->Size() : engine::Vector2{};
}

}  // namespace game
