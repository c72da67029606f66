/*
 * Scans an expression's text backwards from its end and returns the trailing run of letters,
 * digits and underscores.
 */
#include "foundation/VariableTool.h"

#include <cctype>

std::string VariableTool::GetVariableName(std::string_view e) {
    // Trim, then drop a trailing call "()" of a property-style accessor.
    while (!e.empty() && std::isspace(static_cast<unsigned char>(e.back()))) e.remove_suffix(1);
    while (!e.empty() && std::isspace(static_cast<unsigned char>(e.front()))) e.remove_prefix(1);
    // "a.Speed()" gives "Speed"; a call with arguments such as "f(x)" stops at once on the ")" and
    // gives an empty text.
    if (e.size() >= 2 && e.substr(e.size() - 2) == "()") e.remove_suffix(2);
    size_t end = e.size();
    size_t start = end;
    while (start > 0) {
        char c = e[start - 1];
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') --start;
        else break;
    }
    return std::string(e.substr(start, end - start));
}
