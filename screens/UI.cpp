#include "screens/UI.h"

UI::RootChannel UI::rootChannel = UI::RootChannel::_2D;

CallHistory& UI::requests() {
    static CallHistory list;
    return list;
}

void UI::RecordShow(const std::string& name, engine::Transform* parent) {
    requests().push_back("Show|" + name + "|" + (parent ? "parent" : "root") + "|" +
                         (rootChannel == RootChannel::_3D ? "3D" : "2D"));
}
