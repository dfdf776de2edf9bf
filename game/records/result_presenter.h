#pragma once
// The result screen after a clear: stage name, stars popping one by one, the time counting up,
// the star times, a new-best badge and the coin balloons. Coins are credited here, once, when the
// player leaves by the exit button (the stage's coins) or through a rewarded advertisement
// (twice as many); the amount is kept pending in the preferences until then (pending_credit.h).
// The time can be sent to the online ranking under a chosen name.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "game/app/initializable.h"
#include "rx/composite_disposable.h"

namespace engine {
struct ShareResult;
class Node;
class RectTransform;
class Text;
class UiImage;
}  // namespace engine

namespace game {

class AdReward;
class BindingIntBase;
class ButtonBase;
class CanvasTransition;
class DialogPresenter;
class MenuPresenter;
class PhotoModel;
class Scene;
class ScreenHeader;
class SetterBase;
class Share;
class StageScript;

class ResultPresenter : public engine::Component, public IInitializable {
    ENGINE_COMPONENT(ResultPresenter)

  public:
    enum class SendState { Idle, Dialog, Sending, Succeeded, Failed };

    void Reflect(engine::Reflector& r) override;
    // Subscribes to the screens and settles coins left pending by an earlier run.
    void Initialize() override;
    void SendScore();
    void OnEnableScene();
    SendState GetSendState() const { return SendState_; }

    // "+{0}" from 10 up, "+ {0}" below.
    static std::string BalloonText(std::int32_t coin);

    struct Parts {
        Scene* scene = nullptr;
        MenuPresenter* menu = nullptr;
        AdReward* adReward = nullptr;
        ScreenHeader* header = nullptr;
        PhotoModel* photo = nullptr;
        DialogPresenter* dialog = nullptr;
        Share* share = nullptr;
        BindingIntBase* coin = nullptr;
        BindingIntBase* totalCoin = nullptr;
        engine::Text* stageName = nullptr;
        std::vector<engine::UiImage*> stars;
        std::vector<engine::Text*> starsText;
        engine::Text* timeText = nullptr;
        engine::Node* timeBadge = nullptr;
        CanvasTransition* transition = nullptr;
        ButtonBase* exit = nullptr;
        ButtonBase* shareButton = nullptr;
        ButtonBase* submit = nullptr;
        ButtonBase* reward = nullptr;
        engine::Node* exitLayer = nullptr;
        engine::Node* rewardLayer = nullptr;
        engine::Node* sending = nullptr;
        engine::Node* succeeded = nullptr;
        engine::Node* failed = nullptr;
        engine::RectTransform* balloonExit = nullptr;
        engine::RectTransform* balloonReward = nullptr;
        engine::Text* balloonExitText = nullptr;
        engine::Text* balloonRewardText = nullptr;
        engine::Node* shareSaved = nullptr;
        engine::Node* shareFailed = nullptr;
    };
    void SetParts(const Parts& p);

  protected:
    void OnDestroy() override;

  private:
    void ShowStar(int n, float delay);
    void ShowTime(float time, float delay);
    void Balloon(engine::RectTransform* balloon, float delay);
    void SetSendState(SendState state);
    void EnableSubmit();
    void Leave(std::int32_t amount);
    StageScript* Stage() const;
    void ShowShareResult(const engine::ShareResult& result);

    engine::Ref<Scene> Scene_;
    engine::Ref<MenuPresenter> Menu_;
    engine::Ref<AdReward> AdReward_;
    engine::Ref<ScreenHeader> Header_;
    engine::Ref<PhotoModel> Photo_;
    engine::Ref<DialogPresenter> Dialog_;
    engine::Ref<Share> Share_;
    engine::Ref<BindingIntBase> Coin_;
    engine::Ref<BindingIntBase> TotalCoin_;
    engine::Ref<engine::Text> StageName_;
    std::vector<engine::Ref<SetterBase>> Setters_;
    std::vector<engine::Ref<engine::UiImage>> Stars_;
    std::vector<engine::Ref<engine::Text>> StarsText_;
    engine::Ref<engine::Text> TimeText_;
    engine::Ref<engine::Node> TimeBadge_;
    engine::Ref<CanvasTransition> Transition_;
    engine::Ref<ButtonBase> Exit_;
    engine::Ref<ButtonBase> ShareButton_;
    engine::Ref<ButtonBase> Submit_;
    engine::Ref<ButtonBase> Reward_;
    engine::Ref<engine::Node> ExitLayer_;
    engine::Ref<engine::Node> RewardLayer_;
    engine::Ref<engine::Node> SubmitStatusSending_;
    engine::Ref<engine::Node> SubmitStatusSucceeded_;
    engine::Ref<engine::Node> SubmitStatusFailed_;
    engine::Ref<engine::RectTransform> BalloonExit_;
    engine::Ref<engine::RectTransform> BalloonReward_;
    engine::Ref<engine::Text> BallonExitText_;
    engine::Ref<engine::Text> BallonRewardText_;
    // Where the shared picture went: a line whose texts (one per language) hold "{0}" for the
    // saved file, shown when the platform saved it; and a line for a share that failed.
    engine::Ref<engine::Node> ShareSaved_;
    engine::Ref<engine::Node> ShareFailed_;
    std::vector<std::pair<engine::Ref<engine::Text>, std::string>> shareSavedTemplates_;
    rx::CompositeDisposable Disposer;
    rx::CompositeDisposable screen_;  // the screen state, for the application's life
    SendState SendState_ = SendState::Idle;
    bool Leaving_ = false;            // a leave is under way: later taps credit nothing
    std::uint64_t Showing_ = 0;       // a send answer of an earlier showing is dropped
    std::shared_ptr<bool> Alive_ = std::make_shared<bool>(true);
};

}  // namespace game
