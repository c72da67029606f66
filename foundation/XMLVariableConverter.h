#pragma once
// A small XML form of vectors, rotations and colours:
//   <position>
//   <x>1.5</x>
//   <y>0</y>
//   </position>
// Floats are written as the shortest invariant text that reads back to the same float.
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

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
    static std::string ToXML(engine::Vector2 variable, std::string_view variableName);
    static std::string ToXML(engine::Vector3 variable, std::string_view variableName);
    static std::string ToXML(engine::Quaternion variable, std::string_view variableName);
    static std::string ToXML(engine::Color variable, std::string_view variableName);

    // Read the child elements "x", "y" (, "z", "w") or "r", "g", "b", "a" of the element as floats.
    // A missing element, or one that is not a number, reads as 0 with a warning.
    static engine::Vector2 FromXMLVector2(const XMLNode& node);
    static engine::Vector3 FromXMLVector3(const XMLNode& node);
    static engine::Quaternion FromXMLQuaternion(const XMLNode& node);
    static engine::Color FromXMLtoColour(const XMLNode& node);

    // The float text of the named child element; 0 with a warning when it is missing or not a number.
    static float Component(const XMLNode& node, std::string_view childName);
};
