/*
 * Start applies the margins once and then subscribes, so each change the safe area announces runs
 * Apply again. A side that is switched off gets an offset of 0.
 */
#include "game/ui/safe_area_canceller.h"

#include "engine/core/rect_transform.h"

namespace game {
void SafeAreaCanceller::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("SafeArea", SafeArea_);
    r.Field("Top", Top_);
    r.Field("Bottom", Bottom_);
    r.Field("Left", Left_);
    r.Field("Right", Right_);
}

void SafeAreaCanceller::Start() {
    SafeAreaScript* safeArea = SafeArea_.Get();
    if (!safeArea) return;
    Apply();
    // The subscription lives as long as this component (the disposer goes with it).
    disposer_.Add(safeArea->OnChange().Subscribe([this] { Apply(); }));
}

void SafeAreaCanceller::Apply() {
    SafeAreaScript* safeArea = SafeArea_.Get();
    engine::RectTransform* rt = GetRectTransform();
    if (!safeArea || !rt) return;
    rt->SetOffsetMax({Right_ ? safeArea->MarginRight() : 0, Top_ ? safeArea->MarginTop() : 0});
    // The minimum offsets point inward when positive, hence the minus signs: a left margin of 40
    // becomes -40 and moves the edge 40 outward.
    rt->SetOffsetMin(
        {Left_ ? -safeArea->MarginLeft() : 0, Bottom_ ? -safeArea->MarginBottom() : 0});
}

}  // namespace game
