#pragma once
// The common part of the ad units: the consent flow and SDK start (once per process), the unit
// id (release, scrambled in the scene, or the network's test ids), loading when enabled with a
// launch delay, and the loaded state.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "rx/composite_disposable.h"
#include "rx/observable.h"
#include "rx/reactive_property.h"

namespace game {

enum class IdType { Release = 0, TestBanner = 1, TestInterstitial = 2, TestInterstitialVideo = 3, TestReward = 4 };

class AdUnitBase : public engine::Component {
    ENGINE_COMPONENT(AdUnitBase)

  public:
    static const std::array<std::string, 5> IDTest;

    void Reflect(engine::Reflector& r) override;

    IdType ID_Type() const { return ID_Type_; }
    void SetID_Type(IdType type) { ID_Type_ = type; }
    const std::string& ID_Android() const { return ID_Android_; }
    void SetID_Android(std::string id) { ID_Android_ = std::move(id); }
    float LaunchDelaySec() const { return LaunchDelaySec_; }
    void SetLaunchDelaySec(float seconds) { LaunchDelaySec_ = seconds; }

    bool IsLoaded() const { return Loaded_.Value(); }
    rx::Observable<bool> LoadedAsObservable() const { return Loaded_.AsReadOnly(); }

    // The id this unit requests with (logs a warning for test ids).
    std::string GetID() const;
    // ID_Android as a plain id: empty, unchanged with the network's prefix, else descrambled.
    static std::string GetPlaneID(const std::string& id);

    // Whether the consent flow has been started in this process.
    static bool Initialized();
    static void ResetForTests();

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    virtual void Request() = 0;
    virtual void Release() = 0;
    virtual void OnEnabled();
    virtual void OnDisabled();

    // Requests again after a delay drawn from [minSeconds, maxSeconds].
    void RetryAfter(float minSeconds, float maxSeconds);
    // Pauses or resumes every sound of the game while a full-screen ad is open.
    static void PauseAudio(bool paused);
    // Runs `fn` on the next frame, held in Disposer.
    void NextFrame(std::function<void()> fn);

    rx::ReactiveProperty<bool> Loaded_{false};
    rx::CompositeDisposable Disposer;

  private:
    static void InitializeConsent();
    void RequestDelay(float delay);

    IdType ID_Type_ = IdType::Release;
    std::string ID_Android_;
    float LaunchDelaySec_ = 0;
};

}  // namespace game

template <>
struct engine::EnumNames<game::IdType> {
    static std::vector<std::string_view> Get() {
        return {"Release", "TestBanner", "TestInterstitial", "TestInterstitialVideo", "TestReward"};
    }
};
