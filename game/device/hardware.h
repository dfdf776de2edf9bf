#pragma once
// The screen brightness of the game's window. On Android the activity's window attributes are
// changed on the UI thread; elsewhere the engine applies it to the window where it can.
// Brightness 0 or below is applied as 0.1, so the screen never goes black.

namespace game {

class Hardware {
  public:
    // The engine's reading of the window brightness.
    static float ScreenBrightness();
    static void SetScreenBrightness(float value);

    // The last brightness asked for (0.5 before the first).
    static float Brightness() { return brightness_; }
    static void ResetForTests() { brightness_ = 0.5f; }

  private:
    // Read by the UI-thread task when it runs, so the latest value wins.
    static inline float brightness_ = 0.5f;
};

}  // namespace game
