// The XML variable texts (foundation/XMLVariableConverter).
// Holds: no crash or hang; a vector, rotation or colour read from a document writes back to XML that
// reads as the same element name and the same floats.
#include "FuzzSupport.h"

#include "foundation/XMLVariableConverter.h"

namespace {

constexpr std::string_view kTarget = "xml_variable";

XMLNode reparse(const std::string& xml) {
    auto node = XMLNode::Parse(xml);
    FUZZ_CHECK(kTarget, node.has_value(), "the converter's own XML does not read: " + xml);
    return *node;
}

void check(bool same, const std::string& xml) { FUZZ_CHECK(kTarget, same, "the floats changed on the way back: " + xml); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Start();
    auto root = XMLNode::Parse(fuzz::Text(data, size));
    if (!root) return 0;
    using C = XMLVariableConverter;
    using fuzz::SameFloat;

    const auto v2 = C::FromXMLVector2(*root);
    const auto v3 = C::FromXMLVector3(*root);
    const auto q = C::FromXMLQuaternion(*root);
    const auto c = C::FromXMLtoColour(*root);

    std::string xml = C::ToXML(v2, root->name);
    XMLNode back = reparse(xml);
    FUZZ_CHECK(kTarget, back.name == root->name, "the element name changed on the way back");
    auto b2 = C::FromXMLVector2(back);
    check(SameFloat(b2.x, v2.x) && SameFloat(b2.y, v2.y), xml);

    xml = C::ToXML(v3, root->name);
    auto b3 = C::FromXMLVector3(reparse(xml));
    check(SameFloat(b3.x, v3.x) && SameFloat(b3.y, v3.y) && SameFloat(b3.z, v3.z), xml);

    xml = C::ToXML(q, root->name);
    auto bq = C::FromXMLQuaternion(reparse(xml));
    check(SameFloat(bq.x, q.x) && SameFloat(bq.y, q.y) && SameFloat(bq.z, q.z) && SameFloat(bq.w, q.w), xml);

    xml = C::ToXML(c, root->name);
    auto bc = C::FromXMLtoColour(reparse(xml));
    check(SameFloat(bc.r, c.r) && SameFloat(bc.g, c.g) && SameFloat(bc.b, c.b) && SameFloat(bc.a, c.a), xml);
    return 0;
}
