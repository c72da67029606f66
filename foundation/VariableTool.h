#pragma once
// The name of the field or property a member-access expression reads, for keys named after
// fields: VARIABLE_NAME(data.speed) is "speed". The expression is compiled (not evaluated), so a
// renamed field breaks the build instead of the key.
#include <string>
#include <string_view>

class VariableTool {
public:
    // The last member name of an expression's text: "a.b" -> "b", "p->q.r" -> "r", "x" -> "x".
    static std::string GetVariableName(std::string_view expression);
};

#define VARIABLE_NAME(expression) ((void)sizeof(expression), VariableTool::GetVariableName(#expression))
