#pragma once
// The front door of the shared engine helpers, under the names the game's code calls. Each
// forwards to the code of its concern: platform_facts.h (screen, operating system),
// scene_queries.h (destroyed objects, scene-wide searches), rect_geometry.h (layout
// rectangles) and language_codes.h (device languages and their cultures).

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/platform/culture.h"
#include "game/util/device_language.h"
#include "game/util/language_codes.h"
#include "game/util/platform_facts.h"
#include "game/util/rect_geometry.h"
#include "game/util/scene_queries.h"

namespace game {

class EngineExtension {
  public:
    // The screen the game draws on, in pixels.
    static int ScreenWidth() { return platform_facts::ScreenWidth(); }
    static int ScreenHeight() { return platform_facts::ScreenHeight(); }
    static engine::Vector2 ScreenSize() { return platform_facts::ScreenSize(); }
    static int ScreenNarrow() { return platform_facts::ScreenNarrowSide(); }

    // The operating system's major version ("iOS 12.1" gives 12); 0 when unreadable.
    static int OSVersionMajor() { return platform_facts::OsVersionMajor(); }
    static int OSVersionMajor(std::string_view description) {
        return platform_facts::OsVersionMajor(description);
    }

    // The object, or null once it has been destroyed.
    template <class T>
    static T* NullCast(T* object) {
        return AliveOrNull(object);
    }
    template <class T>
    static T* NullCast(const engine::Ref<T>& object) {
        return AliveOrNull(object);
    }

    // Every component of type T in the active scene, inactive ones included, in scene order.
    template <class T>
    static std::vector<T*> GetComponentsInScene() {
        return ComponentsInActiveScene<T>();
    }

    // Bounds of the rectangles in `root`'s local space; see rect_geometry.h.
    static engine::Bounds CalculateRelativeRectTransformBounds(
        const engine::Transform* root, std::span<engine::RectTransform* const> children) {
        return rect_geometry::RelativeBounds(root, children);
    }
    static engine::Bounds CalculateRelativeRectTransformBounds(
        const engine::Transform* root,
        const std::vector<engine::Ref<engine::RectTransform>>& children) {
        return rect_geometry::RelativeBounds(root, children);
    }
    // The rectangle's centre in its parent's anchor space.
    static engine::Vector2 GetCenter(const engine::RectTransform& rect) {
        return rect_geometry::Center(rect);
    }
    // The scroll position that centres `rect` in the viewport; see rect_geometry.h.
    static engine::Vector2 GetCenterNormalizedPosition(const engine::ScrollRect& scroll,
                                                       const engine::RectTransform& rect) {
        return rect_geometry::CenteringScrollPosition(scroll, rect);
    }

    // Language codes of the localized elements; see language_codes.h.
    static std::string GetLanguageCode(DeviceLanguage systemLanguage) {
        return language_codes::CodeOf(systemLanguage);
    }
    static DeviceLanguage GetSystemLanguage(std::optional<std::string_view> languageCode) {
        return language_codes::LanguageOf(languageCode);
    }
    static std::string GetCurrentLanguageCode() { return language_codes::CurrentCode(); }
    static engine::Culture GetCurrentCultureInfo() { return language_codes::CurrentCulture(); }
    static std::optional<engine::Culture> GetCultureDefualt(DeviceLanguage language) {
        return language_codes::CultureNamedLike(language);
    }
};

}  // namespace game
