#pragma once
// The online ranking screen (an overlay): one stage's weekly or all-time list, from the top or
// around the player, with one list request in flight at most. While it is, the tabs and the
// stage chooser take no input.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "game/app/initializable.h"
#include "rx/composite_disposable.h"
#include "rx/disposable.h"

namespace game {

class CanvasTransition;
class RankingMode;
class RankingStage;
class RankingView;
class SafeAreaScript;
class Scene;
class ScreenFooter;
class ScreenHeader;
class StageScript;

class RankingPresenter : public engine::Component, public IInitializable {
    ENGINE_COMPONENT(RankingPresenter)

  public:
    ~RankingPresenter() override;
    void Reflect(engine::Reflector& r) override;
    void Initialize() override;

    // Read each time the panel opens; empty opens on the chooser's first stage.
    StageScript* InitialStage() const { return InitialStage_.Get(); }
    void SetInitialStage(StageScript* stage) { InitialStage_ = stage; }
    // Fetches the current stage's list in the current mode; nothing while one is in flight.
    void Request();
    bool RequestBlock() const { return RequestBlock_; }

    struct Parts {
        Scene* scene = nullptr;
        ScreenHeader* header = nullptr;
        ScreenFooter* footer = nullptr;
        SafeAreaScript* safeArea = nullptr;
        RankingStage* stageSelector = nullptr;
        RankingMode* modeSelector = nullptr;
        RankingView* scrollView = nullptr;
        CanvasTransition* transition = nullptr;
    };
    void SetParts(const Parts& parts);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void SetInputBlock(bool block);

    engine::Ref<Scene> Scene_;
    engine::Ref<ScreenHeader> Header_;
    engine::Ref<ScreenFooter> Footer_;
    engine::Ref<SafeAreaScript> SafeArea_;
    engine::Ref<RankingStage> StageSelector_;
    engine::Ref<RankingMode> ModeSelector_;
    engine::Ref<RankingView> ScrollView_;
    engine::Ref<CanvasTransition> Transition_;
    engine::Ref<StageScript> InitialStage_;
    rx::CompositeDisposable Disposer_;
    rx::CompositeDisposable screen_;  // the screen state, for the application's life
    rx::Disposable request_;          // the list in flight, dropped when the panel goes
    bool RequestBlock_ = false;
};

}  // namespace game
