#pragma once
// Fits its rectangle to the screen's safe area (the part not covered by notches and rounded
// corners) by its anchors, follows changes of the screen size and of the safe area, and tells
// others the unsafe margins. The header, footer and trays read the margins and the size.
//
// It applies forced on its first frame (after activating ActiveNodes) and when the
// application comes back from the background, and unforced every frame after, which does
// nothing while the screen and the safe area stay the same. OnChange emits when an applied
// screen size or safe area differs from the previous one (so once on the first frame of a
// device with any safe area).

#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "rx/observable.h"
#include "rx/subject.h"
#include "rx/unit.h"

namespace game {

class SafeAreaScript : public engine::Component {
    ENGINE_COMPONENT(SafeAreaScript)

  public:
    void Reflect(engine::Reflector& r) override;

    // Nodes activated on the first frame (panels kept inactive while editing).
    const std::vector<engine::Ref<engine::Node>>& ActiveNodes() const { return ActiveNodes_; }
    void SetActiveNodes(std::vector<engine::Ref<engine::Node>> value) {
        ActiveNodes_ = std::move(value);
    }

    rx::Observable<rx::Unit> OnChange() const { return ChangeSubject_.AsObservable(); }

    // The unsafe band on each side, in this rectangle's units; 0 without a notch. Read before
    // the first frame, they apply the safe area first.
    float MarginTop();
    float MarginBottom();
    float MarginLeft();
    float MarginRight();
    // The safe rectangle's width and height.
    engine::Vector2 Size();

    // Anchors the rectangle to the safe area; unless `forced`, only after a change.
    void ApplySafeArea(bool forced);
    bool ApplySafeAreaFlag() const { return ApplySafeAreaFlag_; }

  protected:
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

  private:
    engine::RectTransform* Rt();
    // The band beyond the anchors on one axis, scaled from the safe extent to the rectangle.
    float Margin(int axis, bool high);

    std::vector<engine::Ref<engine::Node>> ActiveNodes_;
    rx::Subject<rx::Unit> ChangeSubject_;
    engine::RectTransform* rt_ = nullptr;
    engine::Vector2 screenSize_;
    engine::Rect safeareaRect_;
    bool ApplySafeAreaFlag_ = false;
};

}  // namespace game
