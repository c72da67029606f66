#pragma once
// Names of the connected game controllers, from the engine's gamepad.
#include <string>
#include <vector>

class InputTool {
public:
    // The names of the connected controllers, without the empty names of unplugged slots.
    static std::vector<std::string> GetJoystickNames();
};
