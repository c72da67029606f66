#pragma once
// A small XML form of vectors, rotations and colours:
//   <position>
//   <x>1.5</x>
//   <y>0</y>
//   </position>
// Floats are written as the shortest invariant text that reads back to the same float.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One parsed XML element: its name, its own text and its child elements. Enough XML for the forms
// above (attributes are skipped, comments and declarations ignored, the five standard entities read).
class XMLNode {
public:
    std::string name;
    std::string text;
    std::vector<XMLNode> children;

    // The first child element of that name, or null.
    const XMLNode* Child(std::string_view childName) const;

    // The document's root element; none (and a warning) when the text is not well-formed.
    static std::optional<XMLNode> Parse(std::string_view xml);
};

class XMLVariableConverter {
public:
    // Lines "<name>", one "<c>value</c>" per component, "</name>", each ending in "\n". Components are
    // x, y (, z, w) for vectors and rotations, r, g, b, a for colours.
    template <class V>
    static std::string ToXML(const V& variable, std::string_view variableName) {
        std::string out = Open(variableName);
        if constexpr (requires { variable.r; variable.g; variable.b; variable.a; }) {
            out += Line("r", variable.r) + Line("g", variable.g) + Line("b", variable.b) + Line("a", variable.a);
        } else {
            out += Line("x", variable.x) + Line("y", variable.y);
            if constexpr (requires { variable.z; }) out += Line("z", variable.z);
            if constexpr (requires { variable.w; }) out += Line("w", variable.w);
        }
        return out + Close(variableName);
    }

    // Reads the child elements "x", "y" (, "z", "w") or "r", "g", "b", "a" of the element as floats
    // into a value of type V. A missing element or one that is not a number reads as 0, with a warning.
    template <class V>
    static V FromXMLVector2(const XMLNode& node) {
        V v{};
        v.x = Component(node, "x");
        v.y = Component(node, "y");
        return v;
    }
    template <class V>
    static V FromXMLVector3(const XMLNode& node) {
        V v{};
        v.x = Component(node, "x");
        v.y = Component(node, "y");
        v.z = Component(node, "z");
        return v;
    }
    template <class Q>
    static Q FromXMLQuaternion(const XMLNode& node) {
        Q q{};
        q.x = Component(node, "x");
        q.y = Component(node, "y");
        q.z = Component(node, "z");
        q.w = Component(node, "w");
        return q;
    }
    template <class C>
    static C FromXMLtoColour(const XMLNode& node) {
        C c{};
        c.r = Component(node, "r");
        c.g = Component(node, "g");
        c.b = Component(node, "b");
        c.a = Component(node, "a");
        return c;
    }

    // The float text of the named child element; 0 with a warning when it is missing or not a number.
    static float Component(const XMLNode& node, std::string_view childName);

private:
    static std::string Open(std::string_view name);
    static std::string Close(std::string_view name);
    static std::string Line(std::string_view component, float value);
};
