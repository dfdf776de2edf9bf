/*
 * Passes pointer ids unchanged to the engine's input and returns its answers, keeping no pointer
 * state between calls.
 */
#include "game/util/input_extension.h"

#include "engine/input/input.h"

namespace game {

bool InputExtension::IsTouch(int pointerId) {
    return engine::Input::IsPointerHeld(pointerId);
}

bool InputExtension::IsTouchUp(int pointerId) {
    return engine::Input::IsPointerReleased(pointerId);
}

engine::Vector2 InputExtension::GetPosition(int pointerId) {
    return engine::Input::GetPointerPosition(pointerId);
}

}  // namespace game
