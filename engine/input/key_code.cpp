/*
 * Maps keys to their script names and back through one table indexed by the enum's value, so the
 * table and the enum must change together.
 */
#include "engine/input/key_code.h"

#include <array>

#include "engine/core/utf8.h"

namespace engine {

namespace {

// In enum order; checked against the enum's size below.
constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
    "None",        "A",
    "B",           "C",
    "D",           "E",
    "F",           "G",
    "H",           "I",
    "J",           "K",
    "L",           "M",
    "N",           "O",
    "P",           "Q",
    "R",           "S",
    "T",           "U",
    "V",           "W",
    "X",           "Y",
    "Z",           "Alpha0",
    "Alpha1",      "Alpha2",
    "Alpha3",      "Alpha4",
    "Alpha5",      "Alpha6",
    "Alpha7",      "Alpha8",
    "Alpha9",      "Escape",
    "Return",      "Backspace",
    "Tab",         "Space",
    "Delete",      "Insert",
    "Home",        "End",
    "PageUp",      "PageDown",
    "UpArrow",     "DownArrow",
    "LeftArrow",   "RightArrow",
    "LeftShift",   "RightShift",
    "LeftControl", "RightControl",
    "LeftAlt",     "RightAlt",
    "F1",          "F2",
    "F3",          "F4",
    "F5",          "F6",
    "F7",          "F8",
    "F9",          "F10",
    "F11",         "F12",
    "Minus",       "Equals",
    "LeftBracket", "RightBracket",
    "Backslash",   "Semicolon",
    "Quote",       "Comma",
    "Period",      "Slash",
    "BackQuote",   "KeypadEnter",
    "Menu",
};
// A table with too few names would end in empty entries and fail here, while too many would not
// fit the array. Two names swapped in the middle would still pass.
static_assert(kNames.back() == "Menu" && !kNames[kKeyCodeCount - 1].empty());

}  // namespace

// A value outside the table, such as Count, gives "None" instead of reading past the end.
std::string_view KeyCodeName(KeyCode key) {
    auto i = static_cast<std::size_t>(key);
    return i < kNames.size() ? kNames[i] : kNames[0];
}

// The search starts at 1 because "None" and an unknown name give the same result. "escape" matches
// index 37, which casts to KeyCode::Escape.
KeyCode KeyCodeFromName(std::string_view name) {
    for (std::size_t i = 1; i < kNames.size(); ++i)
        if (ascii::EqualsIgnoreCase(kNames[i], name)) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

}  // namespace engine
