#include "foundation/InputTool.h"

#include <algorithm>

namespace {

InputTool::JoystickNamesQuery& query() {
    static InputTool::JoystickNamesQuery q;
    return q;
}

}  // namespace

std::vector<std::string> InputTool::GetJoystickNames() {
    if (!query()) return {};
    std::vector<std::string> names = query()();
    std::erase_if(names, [](const std::string& n) { return n.empty(); });
    return names;
}

void InputTool::SetJoystickNamesQuery(JoystickNamesQuery q) { query() = std::move(q); }
