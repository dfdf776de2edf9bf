#pragma once
// Lets a child of the safe rectangle (a background, say) reach back to the full screen on
// chosen sides: its offsets become the safe area's margins, kept up to date for its life.
// Its anchors should stretch over the safe rectangle.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/ui/safe_area_script.h"
#include "rx/composite_disposable.h"

namespace game {

class SafeAreaCanceller : public engine::Component {
    ENGINE_COMPONENT(SafeAreaCanceller)

  public:
    void Reflect(engine::Reflector& r) override;

    SafeAreaScript* SafeArea() const { return SafeArea_.Get(); }
    void SetSafeArea(SafeAreaScript* safeArea) { SafeArea_ = safeArea; }
    bool Top() const { return Top_; }
    void SetTop(bool value) { Top_ = value; }
    bool Bottom() const { return Bottom_; }
    void SetBottom(bool value) { Bottom_ = value; }
    bool Left() const { return Left_; }
    void SetLeft(bool value) { Left_ = value; }
    bool Right() const { return Right_; }
    void SetRight(bool value) { Right_ = value; }

    // Sets the offsets from the current margins.
    void Apply();

  protected:
    void Start() override;

  private:
    engine::Ref<SafeAreaScript> SafeArea_;
    bool Top_ = true;
    bool Bottom_ = true;
    bool Left_ = true;
    bool Right_ = true;
    rx::CompositeDisposable disposer_;
};

}  // namespace game
