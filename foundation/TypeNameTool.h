#pragma once
// The plain class name of a type ("CTime", not "7CTime" or "ns::CTime"), as singletons name the
// objects they create and trace lines name their class.
#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

class TypeNameTool {
public:
    template <class T>
    static const std::string& Of() {
        static const std::string name = Plain(typeid(T).name());
        return name;
    }

    // Demangles and drops namespace and enclosing-class qualifiers outside template arguments.
    static std::string Plain(const char* mangled) {
        int status = 0;
        char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
        std::string full = (status == 0 && demangled) ? demangled : mangled;
        std::free(demangled);
        int depth = 0;
        std::size_t start = 0;
        for (std::size_t i = 0; i < full.size(); ++i) {
            char c = full[i];
            if (c == '<' || c == '(') ++depth;
            else if (c == '>' || c == ')') --depth;
            else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
                start = i + 2;
                ++i;
            }
        }
        return full.substr(start);
    }
};
