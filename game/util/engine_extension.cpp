/*
 * Static helpers over the engine for screen and system facts, layout rectangles and language
 * codes. They hold no state and ask the engine afresh on each call. The rectangle helpers build on
 * each other, the scroll position on GetCenter, and the culture lookups start from the device
 * language table. Missing input yields a neutral answer such as 0, empty bounds, Unknown or the
 * invariant culture.
 */
#include "game/util/engine_extension.h"

#include <algorithm>
#include <limits>

#include "engine/core/rect_transform.h"
#include "engine/core/transform.h"
#include "engine/platform/application.h"
#include "engine/platform/format.h"
#include "engine/platform/screen.h"
#include "engine/ui/scroll_rect.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

int EngineExtension::ScreenWidth() {
    return engine::Screen::Width();
}

int EngineExtension::ScreenHeight() {
    return engine::Screen::Height();
}

Vector2 EngineExtension::ScreenSize() {
    return {static_cast<float>(ScreenWidth()), static_cast<float>(ScreenHeight())};
}

int EngineExtension::ScreenNarrow() {
    return std::min(ScreenWidth(), ScreenHeight());
}

int EngineExtension::OSVersionMajor() {
    return OSVersionMajor(engine::Application::OperatingSystem());
}

int EngineExtension::OSVersionMajor(std::string_view description) {
    // Without a dot, find gives npos and substr keeps the whole text. "iOS 12.1" becomes "iOS 12",
    // then "12" after the last blank; a word that does not parse ends as 0.
    const std::string_view head = description.substr(0, description.find('.'));
    const std::size_t blank = head.find_last_of(' ');
    const std::string_view word = blank == std::string_view::npos ? head : head.substr(blank + 1);
    return engine::ParseInt(word, engine::Culture::Invariant()).value_or(0);
}

engine::Bounds EngineExtension::CalculateRelativeRectTransformBounds(
    const engine::Transform* root, std::span<engine::RectTransform* const> children) {
    constexpr float kMax = std::numeric_limits<float>::max();
    // Starts inside out, so the first corner replaces both limits.
    Vector3 mn(kMax, kMax, kMax);
    Vector3 mx(-kMax, -kMax, -kMax);
    bool any = false;
    for (engine::RectTransform* child : children) {
        if (!EngineExtension::NullCast(child)) continue;
        any = true;
        for (const Vector3& world : child->GetWorldCorners()) {
            // Corners are converted one by one before the limits are taken, so under a rotated
            // root the box is aligned to the root's axes, not the world's.
            const Vector3 p = root ? root->InverseTransformPoint(world) : world;
            mn = Vector3::Min(mn, p);
            mx = Vector3::Max(mx, p);
        }
    }
    // Without this, the untouched limits would give extents of minus infinity.
    if (!any) return {};
    // Centre and half size: limits 2 and 10 on an axis give centre 6 and extent 4.
    return {(mn + mx) * 0.5f, (mx - mn) * 0.5f};
}

engine::Bounds EngineExtension::CalculateRelativeRectTransformBounds(
    const engine::Transform* root,
    const std::vector<engine::Ref<engine::RectTransform>>& children) {
    // Drops empty references here; objects being destroyed are dropped by the span overload, which
    // the call below selects because this vector holds plain pointers.
    std::vector<engine::RectTransform*> present;
    present.reserve(children.size());
    for (const auto& c : children)
        if (c) present.push_back(c.Get());
    return CalculateRelativeRectTransformBounds(root, present);
}

Vector2 EngineExtension::GetCenter(const engine::RectTransform& rect) {
    const Vector2 pos = rect.AnchoredPosition();
    const Vector2 pivot = rect.Pivot();
    const Vector2 size = rect.SizeDelta();
    // Shifts from the pivot to the middle: y -200 with pivot 1 and height 100 gives -200 - 0.5 *
    // 100 = -250. SizeDelta serves as the size, which holds while the anchors coincide.
    return {pos.x - (pivot.x - 0.5f) * size.x, pos.y - (pivot.y - 0.5f) * size.y};
}

Vector2 EngineExtension::GetCenterNormalizedPosition(const engine::ScrollRect& scroll,
                                                     const engine::RectTransform& rect) {
    const float horizontal = scroll.HorizontalNormalizedPosition();
    const engine::RectTransform* view = scroll.ViewRect();
    const engine::RectTransform* content = scroll.Content();
    if (!view || !content) return {horizontal, 1};
    const float viewHeight = view->GetRect().height;
    const float range = content->GetRect().height - viewHeight;
    // Nothing to scroll: the formula would divide by zero.
    if (!(range > 0)) return {horizontal, 1};
    // Distance from the content's top to the wanted viewport top, as a share of the scrollable
    // range. With content 1000, viewport 400 and centre y -500, n is (500 - 200) / 600 = 0.5.
    const float n = (-GetCenter(rect).y - viewHeight / 2) / range;
    // Flips the direction, since 1 is the top, and clamps: a centre at -100 gives n below 0 and so
    // 1, one at -950 gives n 1.25 and so 0.
    return {horizontal, n < 0 ? 1.0f : 1.0f - std::min(n, 1.0f)};
}

std::string EngineExtension::GetLanguageCode(DeviceLanguage systemLanguage) {
    return std::string(DeviceLanguageCode(systemLanguage));
}

DeviceLanguage EngineExtension::GetSystemLanguage(std::optional<std::string_view> languageCode) {
    // An empty code must stop here, or it would match Hindi, whose code in the table is empty.
    if (!languageCode || languageCode->empty()) return DeviceLanguage::Unknown;
    for (int i = 0; i < kDeviceLanguageCount; ++i) {
        const auto language = static_cast<DeviceLanguage>(i);
        if (DeviceLanguageCode(language) == *languageCode) return language;
    }
    return DeviceLanguage::Unknown;
}

std::string EngineExtension::GetCurrentLanguageCode() {
    return GetLanguageCode(engine::Application::SystemLanguage());
}

engine::Culture EngineExtension::GetCurrentCultureInfo() {
    const std::string code = GetCurrentLanguageCode();
    // No code (Hindi, Unknown) means no language to ask for.
    if (code.empty()) return engine::Culture::Invariant();
    try {
        if (auto culture = engine::Culture::FindSpecific(code)) return *culture;
    } catch (const std::exception&) {
        // A culture the platform cannot build counts as none.
    }
    return engine::Culture::Invariant();
}

// Matches by name, not code, so Hindi can be found here although it has no code.
std::optional<engine::Culture> EngineExtension::GetCultureDefualt(DeviceLanguage language) {
    const std::string_view name = DeviceLanguageName(language);
    if (name.empty()) return std::nullopt;
    for (const engine::Culture& culture : engine::Culture::All())
        if (culture.EnglishName() == name) return culture;
    return std::nullopt;
}

}  // namespace game
