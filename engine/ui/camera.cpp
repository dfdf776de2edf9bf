/*
 * Keeps a shared list of the enabled cameras and picks from it the one that stands for the screen.
 * Setters for drawing state skip unchanged values and otherwise mark the engine dirty.
 */
#include "engine/ui/camera.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/render_texture.h"

namespace engine {
namespace {
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

void Camera::Reflect(Reflector& r) {
    Component::Reflect(r);
    r.Field("BackgroundColor", backgroundColor_);
    r.Field("FieldOfView", fieldOfView_);
    r.Field("Depth", depth_);
    r.Field("TargetTexture", targetTexture_);
}

void Camera::SetBackgroundColor(engine::Color color) {
    if (backgroundColor_.Exact(color)) return;
    backgroundColor_ = color;
    Engine::MarkDirty();
}

void Camera::SetDepth(float depth) {
    if (depth_ == depth) return;
    depth_ = depth;
    Engine::MarkDirty();
}

RenderTexture* Camera::TargetTexture() const {
    return targetTexture_.Get();
}

void Camera::SetTargetTexture(RenderTexture* texture) {
    if (targetTexture_ == texture) return;
    targetTexture_ = texture;
    Engine::MarkDirty();
}

Camera* Camera::Main() {
    Camera* best = nullptr;
    // The list is in enabling order, so hierarchy order has to be compared here. Cameras with a
    // target texture are passed over, and the result is null when no other camera is enabled.
    for (Camera* c : Registry()) {
        if (c->TargetTexture()) continue;
        if (!best || Canvas::HierarchyBefore(c->GetNode(), best->GetNode())) best = c;
    }
    return best;
}

const std::vector<Camera*>& Camera::AllCameras() {
    return Registry();
}

void Camera::OnEnable() {
    Registry().push_back(this);
    Engine::MarkDirty();
}

void Camera::OnDisable() {
    auto& all = Registry();
    // Removing in place keeps the remaining cameras in the order they were enabled.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    Engine::MarkDirty();
}

}  // namespace engine
