#pragma once
// Plays one stage from the title to the result with made-up finger input, as a player would:
// taps Play, taps the stage on the menu, and once the count-down is over lifts each stock piece
// and drags it to its region in frames, dropping the first one on a wrong region once. Every
// touch goes through the input system and the UI event system; nothing is shortcut. It also
// pauses once and resumes.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/input/input_injector.h"
#include "engine/input/input_system.h"

namespace game {
class GamePresenter;
class MapPiecePresenter;
class StageScript;
}

namespace quorrel {

class AutoPlayer {
  public:
    // How long a drag takes, in frames, and how long the run may take before it gives up.
    static constexpr int kDragFrames = 12;
    static constexpr long kTimeoutFrames = 60L * 60 * 5;
    // A step that shows no progress for this long ends the run as a failure.
    static constexpr long kStallFrames = 60L * 15;
    // Pieces a study stage taps before it leaves.
    static constexpr int kStudyTaps = 3;
    // Swipes of the stage list before a stage that does not come into view counts as missing.
    static constexpr int kMaxSwipes = 20;

    using Screenshot = std::function<void(const std::string& name)>;

    // Called once when the run ends, with its status; by default the program quits then.
    using OnDone = std::function<void(int status)>;

    AutoPlayer(engine::Engine& engine, engine::InputSystem& input, std::string stage, Screenshot shot,
               OnDone done = {});
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // Plays with the left mouse button instead of a finger.
    void UseMouse(bool mouse) { mouse_ = mouse; }

    // 0 when the stage was played to the result screen, 1 when it failed (with a message).
    int Status() const { return status_; }
    bool Done() const { return done_; }
    // Frame times of the play, in milliseconds (from the first drag to the finish).
    const std::vector<double>& PlayFrameMs() const { return frameMs_; }

    // The names of the stages in the scene that --autoplay accepts.
    static std::vector<std::string> StageNames(engine::Scene& scene);

  private:
    enum class Step { Title, Menu, Play, Finish, Result };
    void OnFrame();
    void Fail(const std::string& message);
    void Finish();
    bool Dragging() const { return dragFrame_ >= 0; }
    void StartNextDrag();
    void ContinueDrag();
    void PauseAndResume(game::GamePresenter& game);
    void Study(game::GamePresenter& game);
    void CloseFullScreenAd();
    bool AnswerConsent();  // true while the consent form is up
    void ContinueSwipe();
    void Down(engine::Vector2 at);
    void Move(engine::Vector2 at);
    void Up(engine::Vector2 at);
    void Tap(engine::Vector2 at);

    engine::Engine& engine_;
    engine::InputInjector in_;
    std::string stageName_;
    Screenshot shot_;
    OnDone onDone_;
    game::StageScript* stage_ = nullptr;
    int hook_ = 0;
    Step step_ = Step::Title;
    long frame_ = 0;
    long waitUntil_ = 0;
    long resultAt_ = 0;  // the frame the result screen appeared
    long progress_ = 0;  // the frame of the last step forward
    int dragFrame_ = -1;
    engine::Vector2 from_, to_;
    float liftUnit_ = 1;
    bool mouse_ = false;
    bool watchMap_ = false;   // the drag keeps away from the edges: the map must not scroll
    engine::Vector2 mapAt_;   // the map's position when the drag began  // pixels per canvas unit under the dragged piece
    game::MapPiecePresenter* target_ = nullptr;  // followed while the map moves under the finger
    bool wrongDone_ = false;
    bool shotPlay_ = false;
    bool shotPause_ = false;
    bool continueSeen_ = false;
    bool paused_ = false;
    int studied_ = 0;
    int swipeFrame_ = -1;
    int swipes_ = 0;
    int status_ = 0;
    bool done_ = false;
    double lastFrame_ = 0;
    std::vector<double> frameMs_;
};

}  // namespace quorrel
