/*
 * Start and outside callers both go through Disable, whose disabled_ flag is set on the first call
 * and never cleared, so a layout component switched on again afterwards is not switched off by a
 * further call.
 */
#include "game/ui/auto_layout_canceller.h"

#include "engine/core/node.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_group.h"

namespace game {
namespace {

void SwitchOff(engine::Component* component) {
    if (component && component->Enabled()) component->SetEnabled(false);
}

}  // namespace

void AutoLayoutCanceller::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("CancelTiming", CancelTiming_);
}

void AutoLayoutCanceller::Start() {
    // With Custom the layout keeps running until some code calls Disable.
    if (CancelTiming_ == CancelTimingEnum::WhenStarted) Disable();
}

void AutoLayoutCanceller::Disable() {
    if (disabled_) return;
    disabled_ = true;
    SwitchOff(GetComponent<engine::ContentSizeFitter>());
    SwitchOff(GetComponent<engine::AspectRatioFitter>());
    SwitchOff(GetComponent<engine::LayoutGroup>());
}

}  // namespace game
