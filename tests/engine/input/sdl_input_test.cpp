/*
 * Checks that SDL events and injected ones lead to the same input state, and that a blocked Wait()
 * is woken. Run() plays a list of steps through a new engine from one of the two sources and
 * returns the state after each frame as text, so two runs can be compared. SDL runs with its event
 * part alone, without a window, and the tests push events into its queue themselves. That queue
 * belongs to the process, so it is emptied before each test.
 */
#include <SDL.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <thread>

#include "rx/main_thread_scheduler.h"
#include "tests/engine/input/input_fixture.h"

namespace input_test {
namespace {

// SDL gives finger positions as fractions from 0 to 1, with y down. The touch id names the device;
// SDL_MOUSE_TOUCHID in its place marks a finger that SDL made from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// `which` names the mouse; SDL_TOUCH_MOUSEID there marks a button event that SDL made from a
// touch.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event TextInput(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
    return e;
}

// Sets just the precise fields, so a step such as 1.5 shows whether the fraction gets through.
SDL_Event WheelEvent(float x, float y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseX = x;
    e.wheel.preciseY = y;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return e;
}

SDL_Event Window(Uint8 event, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

// Everything the frame's state says, as text, to compare two runs.
std::string Describe(const Engine& engine) {
    std::ostringstream s;
    for (const Touch& t : Input::Touches())
        s << "touch " << t.fingerId << " " << static_cast<int>(t.phase) << " " << t.position.x
          << "," << t.position.y << " d " << t.deltaPosition.x << "," << t.deltaPosition.y << "\n";
    s << "mouse " << Input::MousePresent() << " " << Input::MousePosition().x << ","
      << Input::MousePosition().y;
    // Three digits per button: held, pressed in this frame, released in this frame.
    for (int b = 0; b < 3; ++b)
        s << " " << Input::GetMouseButton(b) << Input::GetMouseButtonDown(b)
          << Input::GetMouseButtonUp(b);
    s << "\nkeys";
    for (int k = 1; k < kKeyCodeCount; ++k) {
        auto key = static_cast<KeyCode>(k);
        // Keys with nothing to report are left out. The four digits after a name are held, down,
        // up and repeat: "Escape1101" is a key pressed in this frame, with repeat set as well.
        if (Input::GetKey(key) || Input::GetKeyDown(key) || Input::GetKeyUp(key))
            s << " " << KeyCodeName(key) << Input::GetKey(key) << Input::GetKeyDown(key)
              << Input::GetKeyUp(key) << Input::GetKeyRepeat(key);
    }
    s << "\ntext '" << Input::InputString() << "' wheel " << Input::MouseScrollDelta().x << ","
      << Input::MouseScrollDelta().y << "\nscreen " << Screen::Width() << "x" << Screen::Height()
      << " paused " << engine.Paused() << " quit " << engine.QuitRequested() << "\n";
    return s.str();
}

// One frame's input in both forms. The two have to describe the same thing, as the comparison is
// between them.
struct Step {
    std::vector<SDL_Event> sdl;
    std::function<void(InputInjector&)> inject;
};

class SdlInputTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    static void TearDownTestSuite() { SDL_Quit(); }
    SdlInputTest() {
        Time::ResetForTests();
        Screen::ResetForTests();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    // One frame per step, from SDL events or from the injector; the state after each frame.
    static std::vector<std::string> Run(const std::vector<Step>& steps, bool fromSdl) {
        // The steps change the screen size, and finger positions are scaled by it, so the second
        // run must not start at 800 x 600.
        Screen::ResetForTests();
        Engine engine;
        InputSystem input(engine, fromSdl);
        InputInjector in(&input);
        std::vector<std::string> out;
        for (const Step& step : steps) {
            // SDL copies the event into its queue but takes a pointer that is not const, hence the
            // copy in the loop. A result of 1 means it was queued.
            if (fromSdl)
                for (SDL_Event e : step.sdl) EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
            else
                step.inject(in);
            engine.Step(1.0 / 60);
            out.push_back(Describe(engine));
        }
        return out;
    }
};

// Screen 1080 x 1920 (the default): normalized finger (0.25, 0.75) is pixel (270, 480) with y up,
// and window point (100, 200) is pixel (100, 1720).
TEST_F(SdlInputTest, SdlEventsBecomeTheSameStateAsInjectedOnes) {
    // A step holds at most one change per finger, button or key, since a second would wait for the
    // next frame and shift what follows.
    const std::vector<Step> steps = {
        {{Finger(SDL_FINGERDOWN, 1001, 0.25f, 0.75f)},
         [](InputInjector& in) {
             in.TouchDown(0, {270, 480});
         }},
        {{Finger(SDL_FINGERDOWN, 2002, 0.5f, 0.5f), Finger(SDL_FINGERMOTION, 1001, 0.5f, 0.75f)},
         [](InputInjector& in) {
             // SDL's finger ids can be large, the state's are small ones given in order: 1001
             // became 0, so 2002 becomes 1.
             in.TouchDown(1, {540, 960}).TouchMove(0, {540, 480});
         }},
        {{Finger(SDL_FINGERUP, 1001, 0.5f, 0.75f)},
         [](InputInjector& in) {
             in.TouchUp(0, {540, 480});
         }},
        // The lifted finger's id is free again.
        {{Finger(SDL_FINGERDOWN, 3003, 0, 1)},
         [](InputInjector& in) {
             in.TouchDown(0, {0, 0});
         }},
        {{MouseMotion(100, 200), MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 200)},
         [](InputInjector& in) {
             in.MouseMove({100, 1720}).MouseDown(1, {100, 1720});
         }},
        {{MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 100, 200), Key(SDL_KEYDOWN, SDLK_ESCAPE),
          TextInput("h\xC3\xA9"), WheelEvent(0, 1.5f)},
         [](InputInjector& in) {
             in.MouseUp(1, {100, 1720}).KeyDown(KeyCode::Escape).Text("h\xC3\xA9").Wheel({0, 1.5f});
         }},
        {{Key(SDL_KEYDOWN, SDLK_ESCAPE, true), Key(SDL_KEYDOWN, SDLK_a)},
         [](InputInjector& in) { in.KeyDown(KeyCode::Escape, true).KeyDown(KeyCode::A); }},
        {{Key(SDL_KEYUP, SDLK_ESCAPE), Key(SDL_KEYUP, SDLK_a)},
         [](InputInjector& in) { in.KeyUp(KeyCode::Escape).KeyUp(KeyCode::A); }},
        // The device's back key is Escape.
        {{Key(SDL_KEYDOWN, SDLK_AC_BACK)}, [](InputInjector& in) { in.KeyDown(KeyCode::Escape); }},
        // Made up by SDL from the other device: dropped.
        {{MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID),
          Finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f, SDL_MOUSE_TOUCHID)},
         [](InputInjector&) {}},
        {{Window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600), Window(SDL_WINDOWEVENT_FOCUS_LOST)},
         [](InputInjector& in) { in.Resize(800, 600).FocusLost(); }},
        {{Window(SDL_WINDOWEVENT_FOCUS_GAINED), Window(SDL_WINDOWEVENT_LEAVE)},
         [](InputInjector& in) { in.FocusGained().MouseLeave(); }},
        {{[] {
             SDL_Event e{};
             e.type = SDL_QUIT;
             return e;
         }()},
         [](InputInjector& in) { in.Quit(); }},
    };
    std::vector<std::string> injected = Run(steps, false);
    std::vector<std::string> sdl = Run(steps, true);
    ASSERT_EQ(injected.size(), sdl.size());
    for (std::size_t i = 0; i < sdl.size(); ++i) EXPECT_EQ(sdl[i], injected[i]) << "frame " << i;

    // And the injected run is what it should be.
    EXPECT_NE(injected[0].find("touch 0 0 270,480"), std::string::npos) << injected[0];
    // Finger 3003 has id 0, and its point (0, 1), the bottom left in SDL, is (0, 0) with y up.
    EXPECT_NE(injected[3].find("touch 0 0 0,0"), std::string::npos) << injected[3];
    EXPECT_NE(injected[5].find("Escape1101"), std::string::npos) << injected[5];
    EXPECT_NE(injected[8].find("Escape1101"), std::string::npos) << injected[8];
    EXPECT_NE(injected[10].find("screen 800x600 paused 1"), std::string::npos) << injected[10];
    EXPECT_NE(injected[12].find("quit 1"), std::string::npos) << injected[12];
}

TEST_F(SdlInputTest, WakeUpEndsTheWaitAndIsCoalesced) {
    for (bool sdl : {true, false}) {
        Engine engine;
        InputSystem input(engine, sdl);
        if (sdl) {
            for (int i = 0; i < 100; ++i) InputSystem::WakeUp();
            SDL_PumpEvents();
            // With no buffer, peeking returns how many events are queued. The range covers each
            // type, so anything else left in the queue would fail the test too.
            EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 1)
                << "one wake-up in the queue however often it is asked";
            engine.Step(1.0 / 60);  // the pump takes it away
            EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
        }
        // Directly, and through work posted to the scheduler from another thread.
        for (bool post : {false, true}) {
            auto start = std::chrono::steady_clock::now();
            // The pause gives the main thread time to get into Wait(), so that the wake-up has a
            // wait to end.
            std::thread waker([post] {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                if (post)
                    rx::MainThreadScheduler::Instance().Post([] {});
                else
                    InputSystem::WakeUp();
            });
            input.Wait(60);
            waker.join();
            // A lost wake-up would use up the full 60 seconds; half of that leaves plenty of room
            // for a slow machine.
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30))
                << (sdl ? "SDL" : "no SDL") << (post ? ", posted" : "")
                << ": woken long before the time-out";
            engine.Step(1.0 / 60);  // runs the posted work, takes the wake-up event
        }
    }
}

TEST_F(SdlInputTest, AnEventDuringTheWaitAsksForAFrame) {
    Engine engine;
    InputSystem input(engine, true);
    // The first frame is requested anyway and has to be out of the way, or the check after Wait()
    // would prove nothing.
    engine.Step(1.0 / 60);
    ASSERT_FALSE(engine.NeedsFrame());
    // Pushed straight into SDL's queue, past the injector, so it is Wait() that has to notice it.
    SDL_Event e = Key(SDL_KEYDOWN, SDLK_RETURN);
    SDL_PushEvent(&e);
    input.Wait(1);
    EXPECT_TRUE(engine.NeedsFrame());
    // The event that ended the wait is not used up by it and still arrives with the next frame.
    engine.Step(1.0 / 60);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
}

}  // namespace
}  // namespace input_test
