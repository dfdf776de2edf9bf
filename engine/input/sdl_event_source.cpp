/*
 * Polls SDL's queue and turns each event into at most one InputEvent, with positions in screen
 * pixels, y up, and small reusable touch ids. Waiting leaves the event in SDL's queue, so a Pump
 * must follow to take it out. Other threads end a wait by pushing a registered user event; an
 * atomic flag keeps a second one from being pushed until Convert has consumed the first.
 */
#include "engine/input/sdl_event_source.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/log.h"
#include "engine/platform/screen.h"

namespace engine {

namespace {

// Registered once per process; 0 until a source exists.
std::atomic<Uint32> g_wakeType{0};
// Live sources; WakeUp pushes nothing while this is 0, since no one would pump the event.
std::atomic<int> g_sources{0};
// One wake-up event in SDL's queue is enough, however many threads ask.
std::atomic<bool> g_wakePending{false};

// Translates SDL's layout-dependent key codes, not scancodes. The range cases rely on both enums
// listing letters, digits and function keys without gaps: SDLK_c is 2 past SDLK_a, so it becomes A
// + 2, which is C. A key without a counterpart gives None, and Convert drops it.
KeyCode ToKeyCode(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // the device's back key
            return KeyCode::Escape;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_MINUS:
            return KeyCode::Minus;
        case SDLK_EQUALS:
            return KeyCode::Equals;
        case SDLK_LEFTBRACKET:
            return KeyCode::LeftBracket;
        case SDLK_RIGHTBRACKET:
            return KeyCode::RightBracket;
        case SDLK_BACKSLASH:
            return KeyCode::Backslash;
        case SDLK_SEMICOLON:
            return KeyCode::Semicolon;
        case SDLK_QUOTE:
            return KeyCode::Quote;
        case SDLK_COMMA:
            return KeyCode::Comma;
        case SDLK_PERIOD:
            return KeyCode::Period;
        case SDLK_SLASH:
            return KeyCode::Slash;
        case SDLK_BACKQUOTE:
            return KeyCode::BackQuote;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_MENU:
        case SDLK_APPLICATION:
            return KeyCode::Menu;
        default:
            return KeyCode::None;
    }
}

// Gives the numbering of PointerEventData::Button. SDL counts left, middle, right from 1, so a
// plain subtraction would swap right and middle. Other buttons give -1, which Convert drops.
int MouseButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Window coordinates (points, y down) to screen pixels (y up). Without a window (events pushed
// by tests) a point is a pixel.
Vector2 WindowToScreen(Uint32 windowId, float x, float y) {
    float scale = 1;
    // Looking up a window needs SDL's video subsystem; if it is not running or the id is unknown,
    // the scale stays 1.
    if (SDL_WasInit(SDL_INIT_VIDEO))
        if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
            int ww = 0, wh = 0, pw = 0, ph = 0;
            SDL_GetWindowSize(w, &ww, &wh);
            SDL_GetWindowSizeInPixels(w, &pw, &ph);
            // On a high-density display a window 400 points wide may have 800 pixels, a scale of
            // 2. With a screen height of 600, the point (10, 20) then becomes (20, 560). The
            // horizontal ratio serves both axes.
            if (ww > 0 && pw > 0) scale = static_cast<float>(pw) / static_cast<float>(ww);
        }
    return {x * scale, static_cast<float>(Screen::Height()) - y * scale};
}

}  // namespace

struct SdlEventSource::Impl {
    // A finger is identified by device and finger id together, because finger ids need only be
    // unique within one touch device.
    struct Finger {
        SDL_TouchID touch;
        SDL_FingerID finger;
        int id;
    };
    std::vector<Finger> fingers;

    // The lowest id no finger holds.
    int FingerDown(SDL_TouchID touch, SDL_FingerID finger) {
        // A repeated down of a finger already held keeps its id instead of adding a second entry.
        if (int id = FingerId(touch, finger); id >= 0) return id;
        int id = 0;
        // Fills the first gap: with ids 0 and 2 held, the new finger gets 1. The list is short, so
        // scanning it for each candidate is cheap.
        while (std::any_of(fingers.begin(), fingers.end(),
                           [&](const Finger& f) { return f.id == id; }))
            ++id;
        fingers.push_back({touch, finger, id});
        return id;
    }
    int FingerId(SDL_TouchID touch, SDL_FingerID finger) const {
        for (const Finger& f : fingers)
            if (f.touch == touch && f.finger == finger) return f.id;
        return -1;
    }
    // Frees the id for the next finger; an unknown finger changes nothing.
    void FingerUp(SDL_TouchID touch, SDL_FingerID finger) {
        fingers.erase(
            std::remove_if(fingers.begin(), fingers.end(),
                           [&](const Finger& f) { return f.touch == touch && f.finger == finger; }),
            fingers.end());
    }

    void Convert(const SDL_Event& e, std::vector<InputEvent>& out);
};

// Each case fills the fields of ev it needs and then calls add, which copies ev into the output,
// so a field set after add would be lost. Returning without add drops the event.
void SdlEventSource::Impl::Convert(const SDL_Event& e, std::vector<InputEvent>& out) {
    InputEvent ev;
    auto add = [&](InputEventType type) {
        ev.type = type;
        out.push_back(ev);
    };
    // The wake type is assigned by SDL at run time, so it cannot be a case label and is tested
    // before the switch.
    if (e.type == g_wakeType.load()) {
        // Clearing the flag lets the next WakeUp push again; without it, only the first wake-up
        // would ever reach SDL's queue.
        g_wakePending = false;
        return;
    }
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            // SDL reports touches as fractions of the window with y down. On a screen 1000 pixels
            // high, a y of 0.25 becomes 750.
            ev.position = {e.tfinger.x * static_cast<float>(Screen::Width()),
                           (1.0f - e.tfinger.y) * static_cast<float>(Screen::Height())};
            if (e.type == SDL_FINGERDOWN) {
                ev.id = FingerDown(e.tfinger.touchId, e.tfinger.fingerId);
                add(InputEventType::TouchDown);
                return;
            }
            ev.id = FingerId(e.tfinger.touchId, e.tfinger.fingerId);
            // A move or lift of a finger whose down was not seen, for example one already touching
            // when the source was created, has no id and is dropped.
            if (ev.id < 0) return;
            if (e.type == SDL_FINGERMOTION) {
                add(InputEventType::TouchMove);
            } else {
                // ev.id was looked up above, so the lift still carries the id that is released
                // here.
                FingerUp(e.tfinger.touchId, e.tfinger.fingerId);
                add(InputEventType::TouchUp);
            }
            return;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            ev.position = WindowToScreen(e.motion.windowID, static_cast<float>(e.motion.x),
                                         static_cast<float>(e.motion.y));
            add(InputEventType::MouseMove);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            ev.button = MouseButton(e.button.button);
            if (ev.button < 0) return;
            ev.position = WindowToScreen(e.button.windowID, static_cast<float>(e.button.x),
                                         static_cast<float>(e.button.y));
            add(e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::MouseDown
                                              : InputEventType::MouseUp);
            return;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            // With flipped ("natural") scrolling SDL reports the opposite sign, so a preciseY of
            // -1.5 becomes 1.5 and handlers see one convention.
            float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            ev.delta = {e.wheel.preciseX * flip, e.wheel.preciseY * flip};
            add(InputEventType::Wheel);
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            ev.key = ToKeyCode(e.key.keysym.sym);
            if (ev.key == KeyCode::None) return;
            ev.repeat = e.key.repeat != 0;
            add(e.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp);
            return;
        // Typed text comes as its own event, after the layout and any input method have been
        // applied, and is independent of the key events.
        case SDL_TEXTINPUT:
            ev.text = e.text.text;
            add(InputEventType::Text);
            return;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    // The event carries the size in window points. It is only the fallback: when
                    // the window can be found, both values are replaced by its size in pixels, the
                    // unit Screen uses.
                    ev.width = e.window.data1;
                    ev.height = e.window.data2;
                    if (SDL_WasInit(SDL_INIT_VIDEO))
                        if (SDL_Window* w = SDL_GetWindowFromID(e.window.windowID))
                            SDL_GetWindowSizeInPixels(w, &ev.width, &ev.height);
                    add(InputEventType::Resize);
                    return;
                }
                // Minimising can send both of these events, so one trip to the background may
                // queue FocusLost twice.
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    add(InputEventType::FocusLost);
                    return;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    add(InputEventType::FocusGained);
                    return;
                case SDL_WINDOWEVENT_EXPOSED:
                    add(InputEventType::Exposed);
                    return;
                case SDL_WINDOWEVENT_LEAVE:
                    add(InputEventType::MouseLeave);
                    return;
                default:
                    return;
            }
        // Mobile systems report the trip to the background as application events, which map to the
        // same pair as the window's focus events.
        case SDL_APP_WILLENTERBACKGROUND:
            add(InputEventType::FocusLost);
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            add(InputEventType::FocusGained);
            return;
        // After a reset the contents of render targets are gone, so it is treated like an exposed
        // window and leads to a redraw.
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            add(InputEventType::Exposed);
            return;
        case SDL_QUIT:
            add(InputEventType::Quit);
            return;
        default:
            return;
    }
}

SdlEventSource::SdlEventSource() : impl_(std::make_unique<Impl>()) {
    // A failure is logged and construction goes on. The call is counted by SDL and paired with
    // SDL_QuitSubSystem in the destructor.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
        Log::Error(std::string("SDL events could not start: ") + SDL_GetError());
    if (g_wakeType.load() == 0) {
        // SDL answers with the largest Uint32 when no user events are left. g_wakeType then stays
        // 0 and WakeUp does nothing.
        Uint32 type = SDL_RegisterEvents(1);
        if (type != static_cast<Uint32>(-1)) g_wakeType = type;
    }
    // A wake-up left in the queue of an earlier source must not silence the next ones.
    g_wakePending = false;
    ++g_sources;
}

SdlEventSource::~SdlEventSource() {
    // The count drops first, so a WakeUp that starts after this no longer pushes into a queue that
    // is shutting down.
    --g_sources;
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void SdlEventSource::Pump(std::vector<InputEvent>& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) impl_->Convert(e, out);
}

// Passing null makes SDL report an event without removing it. For a time-out, 0.0004 s is 0.4 ms
// and rounds up to 1, while the cap of 2.0e9 keeps the conversion within an int.
bool SdlEventSource::Wait(double seconds) {
    if (seconds < 0) return SDL_WaitEvent(nullptr) == 1;
    // Rounded up: waking a little late is harmless, waking early spins.
    int ms = static_cast<int>(std::min(std::ceil(seconds * 1000.0), 2.0e9));
    return SDL_WaitEventTimeout(nullptr, ms) == 1;
}

void SdlEventSource::WakeUp() {
    Uint32 type = g_wakeType.load();
    // The exchange comes last, so the flag is taken only when a push will follow. Of several
    // threads asking at once, one sees false and pushes; the rest return.
    if (type == 0 || g_sources.load() == 0 || g_wakePending.exchange(true)) return;
    SDL_Event e{};
    e.type = type;
    // When the push fails or is filtered out, no event will come to clear the flag, so it is
    // cleared here to let a later call try again.
    if (SDL_PushEvent(&e) != 1) g_wakePending = false;
}

}  // namespace engine
