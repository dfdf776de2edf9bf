#pragma once
// Keys of the keyboard, by meaning rather than by position on the board. The device's back key
// arrives as Escape.

#include <cstdint>
#include <string_view>

namespace engine {

enum class KeyCode : std::uint8_t {
    None = 0,
    // clang-format off
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Escape, Return, Backspace, Tab, Space, Delete, Insert,
    Home, End, PageUp, PageDown,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Quote, Comma, Period, Slash,
    BackQuote, KeypadEnter, Menu,
    // clang-format on
    Count
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

// The key's name as written in input scripts ("A", "Alpha1", "Escape"); "None" for None.
std::string_view KeyCodeName(KeyCode key);
// The key with that name (case-insensitive), None when there is none.
KeyCode KeyCodeFromName(std::string_view name);

}  // namespace engine
