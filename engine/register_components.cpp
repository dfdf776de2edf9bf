#include "engine/register_components.h"

#include <memory>

#include "engine/audio/audio_mixer_component.h"
#include "engine/audio/audio_source_component.h"
#include "engine/platform/ads_sdk.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/ad_scene_surface.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_element_component.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/mesh_modifier.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/render_texture.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/vector_image.h"
#include "engine/ui/vertical_layout_group.h"

// Every component a scene file may name is listed here, by folder. A new component of the engine
// goes into its folder's group below (Register for a class scenes create, RegisterAbstract for a
// base that references name, like ":Graphic"); a game component goes into
// game/register_components.cpp instead. An unlisted component loads as "unknown type".

namespace engine {

void RegisterComponents() {
    static const bool done = [] {
        ComponentRegistry& r = ComponentRegistry::Instance();
        // engine/audio
        r.Register<AudioMixerComponent>();
        r.Register<AudioSource>();
        // engine/ui
        r.RegisterAbstract<Graphic>();
        r.RegisterAbstract<HorizontalOrVerticalLayoutGroup>();
        r.RegisterAbstract<LayoutGroup>();
        r.RegisterAbstract<MeshEffect>();
        r.Register<AspectRatioFitter>();
        r.Register<Button>();
        r.Register<Camera>();
        r.Register<Canvas>();
        r.Register<CanvasGroup>();
        r.Register<CanvasScaler>();
        r.Register<ContentSizeFitter>();
        r.Register<Dropdown>();
        r.Register<GraphicRaycaster>();
        r.Register<GridLayoutGroup>();
        r.Register<HorizontalLayoutGroup>();
        r.Register<InputField>();
        r.Register<LayoutElement>();
        r.Register<Mask>();
        r.Register<RectMask2D>();
        r.Register<RenderTexture>();
        r.Register<ScrollRect>();
        r.Register<Selectable>();
        r.Register<Slider>();
        r.Register<Text>();
        r.Register<Toggle>();
        r.Register<ToggleGroup>();
        r.Register<UiImage>();
        r.Register<VectorImage>();
        r.Register<VerticalLayoutGroup>();
        // Not a component, but set up at the same moment: the stand-in ad network draws its
        // creatives in the scene, which the platform layer cannot reach by itself.
        ads::AdsSdk::SetDefaultSurfaceFactory([]() -> std::shared_ptr<ads::AdSurface> {
            return std::make_shared<ads::SceneAdSurface>();
        });
        return true;
    }();
    (void)done;
}

}  // namespace engine
