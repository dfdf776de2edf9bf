#pragma once
// Input scripts: touches, keys and text at given frames, plus screenshots, printed texts and quit, for demos,
// tests and checking a screen by eye. The format is in docs/input-scripts.md. Positions are in
// the 1080 x 1920 reference space, origin top-left, y down, and become screen pixels when they
// are sent, so a script works at any window size.

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/key_code.h"

namespace engine {
class Engine;
class InputSystem;
}  // namespace engine

namespace quorrel {

// "demo.script:12: drag needs 5 numbers, got 4".
class ScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct ScriptAction {
    enum class Kind { Down, Move, Up, KeyDown, KeyUp, Text, Screenshot, Print, Quit };
    Kind kind = Kind::Down;
    long frame = 1;  // 1 is the first frame the program runs
    int line = 0;
    int finger = 0;
    engine::Vector2 position;  // reference space
    engine::KeyCode key = engine::KeyCode::None;
    std::string text;  // typed text, the screenshot's file name, or the printed node's path
};

class InputScript {
  public:
    static constexpr float kReferenceWidth = 1080, kReferenceHeight = 1920;

    // Throws ScriptError naming `name` and the line.
    static InputScript Parse(std::string_view text, std::string name);
    static InputScript Load(const std::filesystem::path& file);

    // In frame order; within a frame, in script order.
    const std::vector<ScriptAction>& Actions() const { return actions_; }
    // The last frame anything happens in (0 for an empty script).
    long LastFrame() const { return actions_.empty() ? 0 : actions_.back().frame; }
    bool HasQuit() const;

    // A reference-space point in screen pixels (origin bottom-left, y up) for that screen.
    static engine::Vector2 ToScreen(engine::Vector2 reference, int screenWidth, int screenHeight);

  private:
    std::vector<ScriptAction> actions_;
};

// Plays a script into an engine: each frame's input is queued before that frame runs, and
// screenshots and quit happen at the end of their frame. Works under Engine::Run and under a
// loop of Engine::Step alike.
class ScriptPlayer {
  public:
    // Saves the current picture as `fileName`; returns the path written.
    using Screenshot = std::function<std::filesystem::path(const std::string& fileName)>;

    // `quitAtEnd`: quit after the last frame of the script even without a quit line.
    ScriptPlayer(engine::Engine& engine, engine::InputSystem& input, InputScript script,
                 Screenshot screenshot, bool quitAtEnd);
    ~ScriptPlayer();
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;

    // Queues the first frame's input; call before the first frame.
    void Start();
    bool Finished() const { return next_ >= script_.Actions().size() && atEnd_.empty(); }
    long FramesPlayed() const { return frame_; }
    const std::vector<std::filesystem::path>& Screenshots() const { return shots_; }

  private:
    // Queues frame `frame`'s input and keeps its end-of-frame actions for later.
    void Prepare(long frame);
    void EndOfFrame();
    void PrintText(const std::string& path);

    engine::Engine& engine_;
    engine::InputSystem& input_;
    InputScript script_;
    Screenshot screenshot_;
    bool quitAtEnd_;
    long frame_ = 0;        // frames finished
    std::size_t next_ = 0;  // the first action not yet queued or kept
    std::vector<const ScriptAction*> atEnd_;
    std::vector<std::filesystem::path> shots_;
    // End-of-frame callbacks hold it weakly: a player gone ends its chain.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorrel
