#pragma once
// Cameras say what a drawing surface is cleared with. The main camera (the first enabled one in
// hierarchy order without a target texture) clears the screen with its background colour. A
// camera with a target texture draws, into that texture, the root canvases that name it as
// their WorldCamera, after clearing it with its background colour; cameras draw in order of
// Depth, then the screen last. Field of view is kept for scene data; the UI does not use it.

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"

namespace engine {

class RenderTexture;

class Camera : public Component {
    ENGINE_COMPONENT(Camera)

  public:
    void Reflect(Reflector& r) override;

    engine::Color BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(engine::Color color);
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float Depth() const { return depth_; }
    void SetDepth(float depth);
    RenderTexture* TargetTexture() const;
    void SetTargetTexture(RenderTexture* texture);

    static Camera* Main();
    // Enabled cameras on active nodes.
    static const std::vector<Camera*>& AllCameras();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Color backgroundColor_{0, 0, 0, 1};
    float fieldOfView_ = 60;
    float depth_ = 0;
    Ref<RenderTexture> targetTexture_;
};

}  // namespace engine
