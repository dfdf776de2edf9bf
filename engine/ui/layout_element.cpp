/*
 * Keeps two process-wide callbacks and forwards calls to them; installing a hook replaces the one
 * before it.
 */
#include "engine/ui/layout_element.h"

#include <utility>

namespace engine {

namespace {
// Function-local statics are built on first use, so hooks can be installed even during static
// initialisation.
std::function<void(RectTransform&)>& MarkHook() {
    static std::function<void(RectTransform&)> hook;
    return hook;
}
std::function<void()>& ProcessHook() {
    static std::function<void()> hook;
    return hook;
}
}  // namespace

void LayoutHooks::SetMarkLayoutForRebuild(std::function<void(RectTransform&)> hook) {
    MarkHook() = std::move(hook);
}
void LayoutHooks::SetProcessPending(std::function<void()> hook) {
    ProcessHook() = std::move(hook);
}

void LayoutHooks::MarkLayoutForRebuild(RectTransform& rect) {
    if (MarkHook()) MarkHook()(rect);
}
void LayoutHooks::ProcessPending() {
    if (ProcessHook()) ProcessHook()();
}

}  // namespace engine
