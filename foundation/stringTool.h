#pragma once
// Text and line-list helpers. Every operation returns a new text; inputs are left alone (except
// MakeBraceIndentation, which indents the given list in place).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class stringTool {
public:
    // s with every occurrence of removeString removed, starting over from the front until none is
    // left (a removal that forms a new occurrence removes that too). An empty removeString leaves s.
    static std::string Remove(std::string_view s, std::string_view removeString);
    static std::string RemoveFirstChars(std::string_view s, char c);
    static std::string RemoveLastChars(std::string_view s, char c);
    // The text after `section` (searched after `find`) up to the next `end`, or to the end of s when
    // no `end` follows; none when `find` or `section` is missing.
    static std::optional<std::string> Substring(std::string_view s, std::string_view find,
                                                std::string_view section, std::string_view end);

    // Index of the first line at or after startLineIndex that contains value, or -1.
    static int LineIndexOf(const std::vector<std::string>& list, std::string_view value, int startLineIndex = 0);
    // Index of the last line at or before startLineIndex (default: the last line) containing value, or -1.
    static int LastLineIndexOf(const std::vector<std::string>& list, std::string_view value);
    static int LastLineIndexOf(const std::vector<std::string>& list, std::string_view value, int startLineIndex);

    // Indents the lines by brace depth: a line starting with '{' deepens the following lines, a line
    // starting with '}' is itself one level shallower. Braces elsewhere on a line do not count.
    static void MakeBraceIndentation(std::vector<std::string>& list, int tabSize = 4);

    // s split by the regular expression (empty matches do not split). A pattern that does not compile
    // is logged and s comes back whole.
    static std::vector<std::string> Split(const std::string& s, const std::string& pattern);
};
