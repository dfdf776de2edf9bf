#pragma once
// Feeds made-up input into an input system, for tests and for the game's input scripts. The
// events join the same queue as the platform's and are applied at the next frame; NextFrame()
// makes the events after it wait one more frame, so a gesture can be laid out frame by frame
// before any frame runs:
//
//   InputInjector in;
//   in.TouchDown(0, {100, 200}).NextFrame().TouchMove(0, {100, 260}).NextFrame().TouchUp(0);
//
// Positions are screen pixels, y up. Mouse buttons: 0 left, 1 right, 2 middle.

#include <map>
#include <string>

#include "engine/core/math.h"
#include "engine/input/input_event.h"
#include "engine/input/key_code.h"

namespace engine {

class InputSystem;

class InputInjector {
  public:
    // Into `system`, or InputSystem::Current(); std::logic_error when there is none.
    explicit InputInjector(InputSystem* system = nullptr);

    InputInjector& TouchDown(int fingerId, Vector2 position);
    InputInjector& TouchMove(int fingerId, Vector2 position);
    InputInjector& TouchUp(int fingerId, Vector2 position);
    InputInjector& TouchUp(int fingerId);  // where the finger last was
    InputInjector& TouchCancel(int fingerId, Vector2 position);
    InputInjector& TouchCancel(int fingerId);

    InputInjector& MouseMove(Vector2 position);
    InputInjector& MouseDown(int button, Vector2 position);
    InputInjector& MouseUp(int button, Vector2 position);
    InputInjector& MouseLeave();
    InputInjector& Wheel(Vector2 delta);

    InputInjector& KeyDown(KeyCode key, bool repeat = false);
    InputInjector& KeyUp(KeyCode key);
    InputInjector& Text(std::string utf8);

    InputInjector& Resize(int width, int height);
    InputInjector& FocusLost();
    InputInjector& FocusGained();
    InputInjector& Quit();

    // Events after this wait for the frame after the one that takes the events before it.
    InputInjector& NextFrame();

    // Gestures, each step in a frame of its own.
    InputInjector& Tap(int fingerId, Vector2 position);
    // Down at `from`, `steps` even moves ending at `to`, then up at `to`.
    InputInjector& Drag(int fingerId, Vector2 from, Vector2 to, int steps);
    InputInjector& Click(int button, Vector2 position);
    InputInjector& KeyPress(KeyCode key);

    // Any event, queued as it is.
    InputInjector& Push(InputEvent event);

  private:
    InputSystem* system_;
    std::map<int, Vector2> fingers_;  // last injected position per finger
};

}  // namespace engine
