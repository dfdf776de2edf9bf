#pragma once
// Engine queries shared by the game: screen metrics, the operating-system version, scene-wide
// component searches, rectangle geometry and the device-language helpers.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/platform/culture.h"
#include "game/util/device_language.h"

namespace engine {
class RectTransform;
class ScrollRect;
class Transform;
}  // namespace engine

namespace game {

class EngineExtension {
  public:
    // The screen the game draws on, in pixels.
    static int ScreenWidth();
    static int ScreenHeight();
    static engine::Vector2 ScreenSize();
    static int ScreenNarrow();

    // The major number of the operating system: its description up to the first ".", last
    // blank-separated word, as a decimal integer ("iOS 12.1" gives 12); 0 when that fails.
    static int OSVersionMajor();
    static int OSVersionMajor(std::string_view description);

    // The object, or null once it has been destroyed (a Ref still reads its object until the
    // end of the frame in which Destroy was called).
    template <class T>
    static T* NullCast(T* object) {
        return object && !static_cast<const engine::Object*>(object)->IsDestroying() ? object
                                                                                     : nullptr;
    }
    template <class T>
    static T* NullCast(const engine::Ref<T>& object) {
        return NullCast(object.Get());
    }

    // Every component of type T (any class or interface) in the active scene, inactive ones
    // included: root by root, each node's components before its children's, depth first.
    template <class T>
    static std::vector<T*> GetComponentsInScene() {
        engine::Scene* scene = engine::Scene::Active();
        return scene ? scene->GetComponentsInScene<T>() : std::vector<T*>{};
    }

    // Bounds in `root`'s local space (world space without a root) of the world corners of
    // every present rectangle among `children`; zero centre and extents when there is none.
    static engine::Bounds CalculateRelativeRectTransformBounds(
        const engine::Transform* root, std::span<engine::RectTransform* const> children);
    static engine::Bounds CalculateRelativeRectTransformBounds(
        const engine::Transform* root,
        const std::vector<engine::Ref<engine::RectTransform>>& children);

    // The rectangle's centre in its parent's anchor space.
    static engine::Vector2 GetCenter(const engine::RectTransform& rect);
    // The scroll position that centres `rect` (a child of the content, laid out downward from
    // its top) in the viewport: y is the vertical normalized position (1 = top), x the view's
    // current horizontal position, so assigning the result only scrolls vertically. A content
    // no taller than its viewport cannot scroll and gives the top.
    static engine::Vector2 GetCenterNormalizedPosition(const engine::ScrollRect& scroll,
                                                       const engine::RectTransform& rect);

    // Language codes of the localized elements.
    // The code of a device language; "" for Hindi, Unknown and values outside the table.
    static std::string GetLanguageCode(DeviceLanguage systemLanguage);
    // The device language whose code is exactly `languageCode`; Unknown for anything else,
    // absent and "" included.
    static DeviceLanguage GetSystemLanguage(std::optional<std::string_view> languageCode);
    // The code of the device's current language.
    static std::string GetCurrentLanguageCode();
    // The specific culture of that code ("ja" gives ja-JP), or the invariant culture when
    // there is none. Never fails.
    static engine::Culture GetCurrentCultureInfo();
    // The first known culture whose English name is the language's name ("Japanese");
    // absent when none is.
    static std::optional<engine::Culture> GetCultureDefualt(DeviceLanguage language);
};

}  // namespace game
