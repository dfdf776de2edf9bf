#pragma once
// A header and footer for overlay screen tests: fixed heights, a close stream the test fires,
// a footer height the test changes; and a setter that records the states it was set to.

#include <functional>
#include <vector>

#include "game/app/screen_frame.h"
#include "game/binding/setter_base.h"
#include "rx/reactive_property.h"
#include "rx/subject.h"

namespace game::testing {

class FakeScreenHeader : public ScreenHeader {
    ENGINE_COMPONENT(FakeScreenHeader)
  public:
    float HeightLow() const override { return 200; }
    float HeightHigh() const override { return 600; }
    rx::Observable<rx::Unit> OnTapCloseButton() const override { return close.AsObservable(); }
    void SetAndroidButton(bool enable) override { androidButton.push_back(enable); }
    rx::Subject<rx::Unit> close;
    std::vector<bool> androidButton;  // every switch of the device back key, in order
};

class FakeScreenFooter : public ScreenFooter {
    ENGINE_COMPONENT(FakeScreenFooter)
  public:
    rx::Observable<float> HeightAsObservable() const override { return height; }
    void ShowAd() override { ++showAd; }
    rx::ReactiveProperty<float> height{150};
    int showAd = 0;  // times the overlay state was asked for
};

class StateRecorder : public SetterBase {
    ENGINE_COMPONENT(StateRecorder)
  public:
    std::vector<int> states;
    // Called as each state is set, to look at the screen at that moment.
    std::function<void(int)> onSet;

  protected:
    void Set_(int index, int, bool) override {
        states.push_back(index);
        if (onSet) onSet(index);
    }
};

}  // namespace game::testing
