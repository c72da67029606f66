#pragma once
// Names of the connected game controllers. The input layer installs the query; without one (headless
// runs, tests) no controller is connected.
#include <functional>
#include <string>
#include <vector>

class InputTool {
public:
    using JoystickNamesQuery = std::function<std::vector<std::string>()>;

    // The names of the connected controllers, without the empty names of unplugged slots.
    static std::vector<std::string> GetJoystickNames();

    static void SetJoystickNamesQuery(JoystickNamesQuery query);
};
