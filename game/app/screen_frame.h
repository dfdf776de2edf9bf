#pragma once
// What overlay screens need of the header and footer around them: the header's heights,
// its close stream (close button or device back key) and the device back key switch; the
// footer's height and its overlay state. The header and footer components implement these, so a screen is wired to
// them in the scene without knowing how they lay themselves out.

#include "engine/core/component.h"
#include "rx/observable.h"
#include "rx/unit.h"

namespace game {

class ScreenHeader : public engine::Component {
  public:
    virtual float HeightLow() const = 0;
    virtual float HeightHigh() const = 0;
    virtual rx::Observable<rx::Unit> OnTapCloseButton() const = 0;
    virtual void SetAndroidButton(bool enable) = 0;
};

class ScreenFooter : public engine::Component {
  public:
    // The current height at subscription, then every change.
    virtual rx::Observable<float> HeightAsObservable() const = 0;
    // Puts the footer in its overlay state (thin bar with the banner); a footer that has no
    // such state ignores it.
    virtual void ShowAd() {}
};

}  // namespace game
