/*
 * Checks the way from engine values to XML text and back: ToXML writes the text, XMLNode::Parse
 * builds a node from it, and the FromXML functions read the floats out of the node. Trouble is
 * reported by a log warning next to an empty result: a document that can't be parsed gives no
 * node, and a component that can't be read gives zero. The fixture counts those warnings, so tests
 * can check that good input stays quiet.
 */
#include "foundation/XMLVariableConverter.h"

#include "engine/core/Debug.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using V2 = engine::Vector2;
using V3 = engine::Vector3;
using Q4 = engine::Quaternion;
using Rgba = engine::Color;

class XMLTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetEchoToStderr(false);
        // The comparison adds 1 for a warning and 0 for other log types.
        id_ = engine::Debug::AddListener([this](engine::LogType t, const std::string&) { warnings += t == engine::LogType::Warning; });
    }
    void TearDown() override {
        // The listener holds `this`, so it must go before the fixture does; a later log call would
        // otherwise reach a destroyed object. The echo setting is shared too and is switched back
        // on for other tests.
        engine::Debug::RemoveListener(id_);
        engine::Debug::SetEchoToStderr(true);
    }
    XMLNode ParseOk(const std::string& xml) {
        auto node = XMLNode::Parse(xml);
        EXPECT_TRUE(node.has_value()) << xml;
        // A failed parse is recorded above, and the empty node lets the test run on instead of
        // reading an empty optional.
        return node.value_or(XMLNode{});
    }
    int warnings = 0;
    int id_ = 0;
};

}  // namespace

TEST_F(XMLTest, WritesOneLinePerComponent) {
    EXPECT_EQ(XMLVariableConverter::ToXML(V2{1.5f, 0}, "offset"), "<offset>\n<x>1.5</x>\n<y>0</y>\n</offset>\n");
    EXPECT_EQ(XMLVariableConverter::ToXML(V3{1, -2, 0.25f}, "pos"), "<pos>\n<x>1</x>\n<y>-2</y>\n<z>0.25</z>\n</pos>\n");
    EXPECT_EQ(XMLVariableConverter::ToXML(Q4{0, 0, 0, 1}, "rot"), "<rot>\n<x>0</x>\n<y>0</y>\n<z>0</z>\n<w>1</w>\n</rot>\n");
    EXPECT_EQ(XMLVariableConverter::ToXML(Rgba{1, 0.5f, 0, 1}, "tint"),
              "<tint>\n<r>1</r>\n<g>0.5</g>\n<b>0</b>\n<a>1</a>\n</tint>\n");
}

TEST_F(XMLTest, ReadsBackTheSameFloats) {
    // The list includes the largest finite float and the smallest normal one, where too few
    // written digits would change the value. Results are compared exactly, without a tolerance.
    const float values[] = {0.1f, -1e-7f, 3.4028235e38f, 123456.789f, 1.17549435e-38f, -0.0f};
    for (float v : values) {
        const V3 in{v, -v, v / 3};
        V3 out = XMLVariableConverter::FromXMLVector3(ParseOk(XMLVariableConverter::ToXML(in, "p")));
        EXPECT_EQ(out.x, in.x);
        EXPECT_EQ(out.y, in.y);
        EXPECT_EQ(out.z, in.z);
    }
    const Q4 q{0.1f, 0.2f, 0.3f, 0.9f};
    Q4 q2 = XMLVariableConverter::FromXMLQuaternion(ParseOk(XMLVariableConverter::ToXML(q, "q")));
    EXPECT_EQ(q2.w, q.w);
    EXPECT_EQ(q2.x, q.x);
    const Rgba c{0.2f, 0.4f, 0.6f, 0.8f};
    Rgba c2 = XMLVariableConverter::FromXMLtoColour(ParseOk(XMLVariableConverter::ToXML(c, "c")));
    EXPECT_EQ(c2.b, c.b);
    EXPECT_EQ(c2.a, c.a);
    EXPECT_EQ(warnings, 0);
}

TEST_F(XMLTest, ToleratesLayoutOfHandWrittenFiles) {
    // Here y stands before x, so components must be found by name and not by position. Spaces, a
    // plus sign and an exponent are accepted in numbers.
    XMLNode n = ParseOk("<?xml version=\"1.0\"?>\n<!-- saved -->\n<v kind='2d'>\n  <y> 2.5 </y>\n  <x>+1e2</x><!-- x -->\n</v>");
    V2 v = XMLVariableConverter::FromXMLVector2(n);
    EXPECT_EQ(v.x, 100.0f);
    EXPECT_EQ(v.y, 2.5f);
    // The character references are hexadecimal 41 and decimal 66, A and B. Text inside CDATA is
    // taken as it stands, so its angle brackets do not open an element.
    XMLNode e = ParseOk("<name>a &lt;b&gt; &amp; &#x41;&#66;<![CDATA[<raw>]]></name>");
    EXPECT_EQ(e.text, "a <b> & AB<raw>");
    EXPECT_EQ(warnings, 0);
}

TEST_F(XMLTest, MissingOrBadComponentsReadAsZeroWithAWarning) {
    V3 v = XMLVariableConverter::FromXMLVector3(ParseOk("<p><x>1</x><y>abc</y></p>"));
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(v.z, 0.0f);
    // One warning is for the unreadable y and one for the absent z; x is still read.
    EXPECT_EQ(warnings, 2);
}

TEST_F(XMLTest, MalformedDocumentsAreRefused) {
    for (const char* bad : {"", "<a>", "<a></b>", "<a><b></a>", "text", "<a/><b/>", "<a>&bogus;</a>", "<a x=1/>"}) {
        // The count starts afresh for each text, so each must cause exactly one warning.
        warnings = 0;
        EXPECT_FALSE(XMLNode::Parse(bad).has_value()) << bad;
        EXPECT_EQ(warnings, 1) << bad;
    }
    // Deep nesting is refused, not followed down the stack.
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    EXPECT_FALSE(XMLNode::Parse(deep).has_value());
}
