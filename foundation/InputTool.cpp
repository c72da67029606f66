#include "foundation/InputTool.h"

#include "engine/input/Input.h"

std::vector<std::string> InputTool::GetJoystickNames() {
    // The engine serves one gamepad; a connected one that gave no name counts as an empty slot.
    if (!engine::Input::gamepadConnected() || engine::Input::gamepadName().empty()) return {};
    return {engine::Input::gamepadName()};
}
