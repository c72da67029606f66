#include "screens/UI.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

UI::RootChannel UI::rootChannel = UI::RootChannel::_2D;

std::vector<std::string>& UI::requests() {
    static std::vector<std::string> list;
    return list;
}

std::string UI::ClassName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

void UI::RecordShow(const std::string& name, engine::Transform* parent) {
    requests().push_back("Show|" + name + "|" + (parent ? "parent" : "root") + "|" +
                         (rootChannel == RootChannel::_3D ? "3D" : "2D"));
}
