// Input scripts: what a script turns into, the errors that name their line, and the player's
// timing in a running engine.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/input_script.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/platform/screen.h"

namespace {

using quorrel::InputScript;
using quorrel::ScriptAction;
using quorrel::ScriptError;
using Kind = ScriptAction::Kind;

// "frame:kind:finger" per action, for compact expectations.
std::vector<std::string> Outline(const InputScript& s) {
    // Indexed by the numeric value of Kind, so the order here must match the enum's. The touch
    // kinds come first, which is why Outline can test a.kind <= Kind::Up to decide whether an
    // action has a finger worth printing.
    static const char* names[] = {"down", "move", "up", "keydown", "keyup", "text", "shot", "print", "quit"};
    std::vector<std::string> out;
    for (const ScriptAction& a : s.Actions())
        out.push_back(std::to_string(a.frame) + ":" + names[static_cast<int>(a.kind)] +
                      (a.kind <= Kind::Up ? ":" + std::to_string(a.finger) : ""));
    return out;
}

// Parsing keeps a current frame that starts at 1. A tap takes two frames, so the next command is
// at 3 and "wait 3" moves it to 6. Bare down, move and up leave the current frame alone, so move
// and up share frame 7 with the screenshot, which then moves on to 8. Key takes two frames, text
// and print one each.
TEST(InputScript, CommandsBecomeTimedActions) {
    const InputScript s = InputScript::Parse(R"(
        # comments and blank lines are skipped
        tap 540 960          # frames 1-2
        wait 3               # now frame 6
        down 2 100 100
        wait 1
        move 2 100 200
        up 2
        screenshot first     # end of frame 7, next command at 8
        at 20
        drag 0 0 1080 1920 2 # 20 down, 21-22 moves, 23 up
        key Back
        text "a \"b\""
        pinch 540 960 100 300 1
        print "Canvas/Main Panel/Coin"
        quit
    )",
                                             "s");
    // Comparing the whole outline also fixes the order of actions within one frame: finger 0
    // before finger 1 in the pinch, and the screenshot after the move and up of frame 7.
    EXPECT_EQ(Outline(s), (std::vector<std::string>{
                              "1:down:0",   "2:up:0",    "6:down:2",  "7:move:2",  "7:up:2",
                              "7:shot",     "20:down:0", "21:move:0", "22:move:0", "23:up:0",
                              "24:keydown", "25:keyup",  "26:text",   "27:down:0", "27:down:1",
                              "28:move:0",  "28:move:1", "29:up:0",   "29:up:1",   "30:print",
                              "31:quit"}));
    const auto& a = s.Actions();
    EXPECT_EQ(a[5].text, "first.png");
    // The drag has two moves after its down, so the first lands on half of (1080, 1920) and the
    // second on the end point.
    EXPECT_EQ(a[7].position.x, 540);  // halfway through the drag
    EXPECT_EQ(a[7].position.y, 960);
    EXPECT_EQ(a[10].key, engine::KeyCode::Escape);
    EXPECT_EQ(a[12].text, "a \"b\"");
    // The two numbers after the centre are the distances between the fingers at the start and the
    // end: 540 - 100/2 = 490 for finger 0 at first, 540 + 300/2 = 690 for finger 1 at last.
    EXPECT_EQ(a[13].position.x, 490);  // pinch fingers either side of the centre
    EXPECT_EQ(a[18].position.x, 690);
    EXPECT_EQ(a[19].text, "Canvas/Main Panel/Coin");
    EXPECT_EQ(a[7].line, 11);
    EXPECT_TRUE(s.HasQuit());
    EXPECT_EQ(s.LastFrame(), 31);
}

TEST(InputScript, ErrorsNameTheLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    // Line numbers point at the cause, not at where parsing noticed it: a finger still down at the
    // end of the script is reported on the line of its down. In the "at 3" case the current frame
    // is 6 because the count starts at 1 and the wait adds 5. A leading byte order mark is skipped
    // without shifting the line count, and valid UTF-8 stays readable beside escaped stray bytes.
    const Case cases[] = {
        {"wait 1\nhop 1 2", "s:2: unknown command 'hop'"},
        {"tap 1", "s:1: expected 'tap X Y', got 1 argument"},
        {"tap 1 two", "s:1: y must be a number, got 'two'"},
        {"tap 1100 10", "s:1: point (1100, 10) is outside the 1080 x 1920 screen"},
        {"wait -1", "s:1: frames must be between 0"},
        {"wait 5\nat 3", "s:2: frame 3 is before the current frame 6"},
        {"move 0 1 1", "s:1: finger 0 is not down"},
        {"down 0 1 1\ndown 0 2 2", "s:2: finger 0 is already down"},
        {"down 0 1 1\nwait 2", "s:1: finger 0 goes down and never up"},
        {"down 0 1 1\ntap 5 5", "s:2: finger 0 is already down"},
        {"key Hyper", "s:1: unknown key 'Hyper'"},
        {"text hello", "s:1: text must be quoted"},
        {"text \"open", "s:1: quoted text is not closed"},
        {"screenshot ../x", "s:1: a screenshot name is a plain file name"},
        {"drag 0 0 10 10 0", "s:1: frames must be between 1"},
        {"pinch 540 960 1200 100 5", "s:1: the fingers of a pinch must stay on the screen"},
        {"quit\nwait 1", "s:2: nothing may follow quit"},
        // What a line may ask for is bounded, and odd bytes are shown, not printed.
        {"pinch 540 960 100 200 9999990", "s:1: frames must be between 1 and 3600, got 9999990"},
        {"drag 0 0 10 10 3601", "s:1: frames must be between 1 and 3600"},
        {"\xEF\xBB\xBFwait 1\nhop", "s:2: unknown command 'hop'"},
        {"ta\x01p 1 2", "s:1: unknown command 'ta\\x01p'"},
        {"\xFF\xFEt\xC3\xA9", "s:1: unknown command '\\xFF\\xFEt\xC3\xA9'"},
        {"text \"a\\\x1B\"", "s:1: unknown escape \\\\x1B"},
    };
    for (const Case& c : cases) {
        try {
            InputScript::Parse(c.script, "s");
            ADD_FAILURE() << "no error for: " << c.script;
        } catch (const ScriptError& e) {
            // A prefix match, since rfind may only start at position 0. The table can therefore
            // leave off the end of a long message, but the name, line number and opening words
            // must be exact.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u)
                << "script: " << c.script << "\nerror: " << e.what();
        }
    }
}

TEST(InputScript, MissingFileOrDirectoryIsAScriptError) {
    EXPECT_THROW(InputScript::Load("/nonexistent/demo.script"), ScriptError);
    // EXPECT_THROW sees only the type of the error. Opening a directory has to give its own
    // reason, so the message is caught and read here.
    try {
        InputScript::Load(::testing::TempDir());
        ADD_FAILURE() << "a directory loaded as a script";
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("it is a directory"), std::string::npos) << e.what();
    }
}

// Scripts are written for a 1080 x 1920 screen with y counted down from the top. For (270, 960) on
// 800 x 600, x is 270 * 800 / 1080 = 200 and y is (1920 - 960) * 600 / 1920 = 300.
TEST(InputScript, ReferencePointsScaleToAnyScreen) {
    struct Case {
        engine::Vector2 ref;
        int w, h;
        engine::Vector2 screen;
    };
    const Case cases[] = {
        {{0, 0}, 540, 960, {0, 960}},           // top-left; screens count y up from the bottom
        {{1080, 1920}, 540, 960, {540, 0}},     // bottom-right
        {{540, 480}, 1080, 1920, {540, 1440}},  // 1:1
        {{270, 960}, 800, 600, {200, 300}},     // another aspect: each axis on its own
    };
    for (const Case& c : cases) {
        const engine::Vector2 p = InputScript::ToScreen(c.ref, c.w, c.h);
        EXPECT_FLOAT_EQ(p.x, c.screen.x);
        EXPECT_FLOAT_EQ(p.y, c.screen.y);
    }
}

// The player queues each frame's input before that frame and takes screenshots at its end.
TEST(ScriptPlayer, InputArrivesInItsFrameAndScreenshotsAtTheEnd) {
    // Input and Screen hold static state shared by the whole test process, so both are put in a
    // known state before the engine is built and reset again at the end.
    engine::Input::ResetForTests();
    engine::Screen::SetSize(540, 960);
    engine::Engine engine;
    engine::InputSystem input(engine);
    std::vector<std::string> log;
    // The wait puts the down on frame 3. The first screenshot ends that frame, so the up falls on
    // frame 4, and the second wait puts the last screenshot on frame 5. There is no quit line, yet
    // the player is expected to end the run after its last action.
    const InputScript script = InputScript::Parse(
        "wait 2\ndown 0 1080 0\nscreenshot held\nup 0\nwait 1\nscreenshot after", "s");
    quorrel::ScriptPlayer player(
        engine, input, script,
        [&](const std::string& name) {
            // The touch count is taken at the moment of the screenshot, so "1 held.png" shows that
            // the down of the same frame had already arrived.
            log.push_back(std::to_string(engine::Input::TouchCount()) + " " + name);
            return std::filesystem::path(name);
        },
        true);
    player.Start();
    std::vector<int> touchesPerFrame;
    // The limit of 10 keeps a player that never asks to quit from hanging the test; the longer
    // touchesPerFrame would then fail the comparison below.
    for (int frame = 1; frame <= 10 && !engine.QuitRequested(); ++frame) {
        engine.Step(1.0 / 60);
        touchesPerFrame.push_back(engine::Input::TouchCount());
        if (frame == 3) {
            ASSERT_EQ(engine::Input::TouchCount(), 1);
            // Reference point (1080, 0) is the top right corner, which is (540, 960) on this
            // half-size screen with y counted up.
            EXPECT_FLOAT_EQ(engine::Input::GetTouch(0).position.x, 540);
            EXPECT_FLOAT_EQ(engine::Input::GetTouch(0).position.y, 960);
        }
    }
    // Down in frame 3, up (reported as ended) in frame 4, gone in 5; quit after frame 5.
    EXPECT_EQ(touchesPerFrame, (std::vector<int>{0, 0, 1, 1, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"1 held.png", "0 after.png"}));
    EXPECT_EQ(player.FramesPlayed(), 5);
    EXPECT_TRUE(player.Finished());
    engine::Screen::ResetForTests();
    engine::Input::ResetForTests();
}

}  // namespace
