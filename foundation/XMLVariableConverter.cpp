/*
 * Writes vectors, quaternions and colours as small XML elements with one child per component, and
 * reads them back. Reading takes two steps: XMLNode::Parse runs a recursive-descent reader that
 * turns the text into a tree, then the FromXML functions pick components out of a node by child
 * name. The reader moves one index through the text; a syntax error ends the whole parse, and its
 * message goes to the log. A component that is absent or not a number is milder: it becomes 0 with
 * a warning, and the others are still read.
 */
#include "foundation/XMLVariableConverter.h"

#include "foundation/Utility.h"

#include "engine/core/Debug.h"

#include <charconv>
#include <limits>

namespace {

// Makes one pass over one text: i_ is not rewound, so a reader serves a single Document call. It
// holds only a view, so the text must outlive it.
class XMLReader {
public:
    explicit XMLReader(std::string_view t) : t_(t) {}

    std::optional<XMLNode> Document() {
        SkipMisc();
        XMLNode root;
        if (!Element(root, 0)) return std::nullopt;
        SkipMisc();
        // A second root or stray characters fail the whole document, while blanks and comments
        // after the root are skipped.
        if (i_ != t_.size()) return Fail("text after the root element");
        return root;
    }

    const std::string& error() const { return error_; }

private:
    // Bounds the recursion of Element, so deep nesting ends in an error before it can exhaust the
    // call stack. The root has depth 0, which allows 201 levels.
    static constexpr int MaxDepth = 200;

    bool AtEnd() const { return i_ >= t_.size(); }
    // substr shortens the piece at the end of the text, so a longer s simply compares unequal. i_
    // must not exceed the size, or substr throws.
    bool StartsWith(std::string_view s) const { return t_.substr(i_, s.size()) == s; }
    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    static bool IsNameChar(char c) {
        // Any byte from 0x80 up passes, which keeps UTF-8 names with other letters whole.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.' || c == ':' || static_cast<unsigned char>(c) >= 0x80;
    }
    void SkipBlanks() {
        while (!AtEnd() && IsBlank(t_[i_])) ++i_;
    }
    // Leaves i_ where it was when the end mark is absent; the caller decides what that means.
    bool SkipPast(std::string_view end) {
        std::size_t at = t_.find(end, i_);
        if (at == std::string_view::npos) return false;
        i_ = at + end.size();
        return true;
    }
    // Blanks, the declaration, comments and a document type between elements.
    void SkipMisc() {
        for (;;) {
            SkipBlanks();
            if (StartsWith("<?")) {
                // An unclosed piece takes the rest of the text with it, so before the root the
                // error reported is that an element was expected.
                if (!SkipPast("?>")) i_ = t_.size();
            } else if (StartsWith("<!--")) {
                if (!SkipPast("-->")) i_ = t_.size();
            } else if (StartsWith("<!") && !StartsWith("<![CDATA[")) {
                if (!SkipPast(">")) i_ = t_.size();
            } else {
                return;
            }
        }
    }
    // Keeps the first message only, which is the innermost cause, as outer calls return after it.
    // The nullopt_t result lets Document return the call directly.
    std::nullopt_t Fail(const std::string& why) {
        if (error_.empty()) error_ = why;
        return std::nullopt;
    }
    bool FailB(const std::string& why) {
        Fail(why);
        return false;
    }
    std::string Name() {
        std::size_t start = i_;
        while (!AtEnd() && IsNameChar(t_[i_])) ++i_;
        return std::string(t_.substr(start, i_ - start));
    }
    // Appends raw to out with its entities decoded. On failure out keeps the part already copied,
    // which does not matter because the whole parse then fails.
    bool AppendText(std::string& out, std::string_view raw) {
        for (std::size_t k = 0; k < raw.size(); ++k) {
            if (raw[k] != '&') {
                out.push_back(raw[k]);
                continue;
            }
            // The name runs to the next semicolon however far away, so a bare ampersand fails
            // either here or as an unknown entity.
            std::size_t semi = raw.find(';', k);
            if (semi == std::string_view::npos) return FailB("unfinished entity");
            std::string_view entity = raw.substr(k + 1, semi - k - 1);
            if (entity == "lt") out.push_back('<');
            else if (entity == "gt") out.push_back('>');
            else if (entity == "amp") out.push_back('&');
            else if (entity == "quot") out.push_back('"');
            else if (entity == "apos") out.push_back('\'');
            else if (!entity.empty() && entity[0] == '#') {
                unsigned code = 0;
                std::string_view digits = entity.substr(1);
                int base = 10;
                if (!digits.empty() && (digits[0] == 'x' || digits[0] == 'X')) {
                    base = 16;
                    digits.remove_prefix(1);
                }
                // from_chars takes no "x" prefix, hence the cut above. Empty, oversized or only
                // partly numeric digits fail, as does a value beyond the last Unicode code point.
                // Decimal 65 and hexadecimal x41 both give "A".
                auto r = std::from_chars(digits.data(), digits.data() + digits.size(), code, base);
                if (r.ec != std::errc() || r.ptr != digits.data() + digits.size() || code > 0x10FFFF)
                    return FailB("bad character reference");
                // UTF-8 encoding of the code point.
                if (code < 0x80) out.push_back(static_cast<char>(code));
                else if (code < 0x800) {
                    // Two bytes hold 5 + 6 bits: 0xE9 becomes C3 A9.
                    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
                    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
                } else if (code < 0x10000) {
                    // Three bytes hold 4 + 6 + 6 bits: 0x20AC becomes E2 82 AC.
                    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
                    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
                    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
                } else {
                    // Four bytes hold 3 + 6 + 6 + 6 bits: 0x1F600 becomes F0 9F 98 80.
                    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
                    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
                    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
                    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
                }
            } else {
                return FailB("unknown entity &" + std::string(entity) + ";");
            }
            // Lands on the semicolon; the loop's ++k then steps past it.
            k = semi;
        }
        return true;
    }
    // Reads one element from its opening bracket to the end of its end tag and calls itself for
    // each child. Text before, between and after children or comments is joined into one string,
    // so "1", a comment and "2" read as "12".
    bool Element(XMLNode& node, int depth) {
        if (depth > MaxDepth) return FailB("elements nested too deeply");
        if (AtEnd() || t_[i_] != '<') return FailB("an element was expected");
        ++i_;
        node.name = Name();
        if (node.name.empty()) return FailB("an element name was expected");
        // Attributes are skipped (the forms read here carry none).
        for (;;) {
            SkipBlanks();
            if (AtEnd()) return FailB("unfinished tag <" + node.name);
            if (StartsWith("/>")) {
                i_ += 2;
                return true;
            }
            if (t_[i_] == '>') {
                ++i_;
                break;
            }
            if (Name().empty()) return FailB("bad attribute in <" + node.name + ">");
            SkipBlanks();
            if (AtEnd() || t_[i_] != '=') return FailB("bad attribute in <" + node.name + ">");
            ++i_;
            SkipBlanks();
            if (AtEnd() || (t_[i_] != '"' && t_[i_] != '\'')) return FailB("bad attribute in <" + node.name + ">");
            // The same quote sign must close the value, so a ">" or the other quote may stand
            // inside it.
            const char quote = t_[i_++];
            std::size_t close = t_.find(quote, i_);
            if (close == std::string_view::npos) return FailB("unfinished attribute in <" + node.name + ">");
            i_ = close + 1;
        }
        // Content up to the matching end tag.
        for (;;) {
            if (AtEnd()) return FailB("no end tag for <" + node.name + ">");
            // Tested before the plain "<" case, which would take an end tag for a child and fail
            // on its empty name.
            if (StartsWith("</")) {
                i_ += 2;
                std::string end = Name();
                SkipBlanks();
                if (end != node.name || AtEnd() || t_[i_] != '>')
                    return FailB("</" + end + "> does not close <" + node.name + ">");
                ++i_;
                return true;
            }
            if (StartsWith("<!--")) {
                if (!SkipPast("-->")) return FailB("unfinished comment");
            } else if (StartsWith("<![CDATA[")) {
                // 9 is the length of the CDATA opening mark. The content is copied as it stands,
                // without decoding entities.
                i_ += 9;
                std::size_t end = t_.find("]]>", i_);
                if (end == std::string_view::npos) return FailB("unfinished CDATA section");
                node.text.append(t_.substr(i_, end - i_));
                i_ = end + 3;
            } else if (t_[i_] == '<') {
                node.children.emplace_back();
                // The reference into children stays valid during the call, because this vector
                // does not grow again until the call returns.
                if (!Element(node.children.back(), depth + 1)) return false;
            } else {
                std::size_t next = t_.find('<', i_);
                // With no further tag the run goes to the end of the text, and the next turn
                // reports the absent end tag.
                if (next == std::string_view::npos) next = t_.size();
                if (!AppendText(node.text, t_.substr(i_, next - i_))) return false;
                i_ = next;
            }
        }
    }

    std::string_view t_;
    std::size_t i_ = 0;
    std::string error_;
};

}  // namespace

// The first match in document order wins. The pointer leads into children, so it holds only while
// that vector is unchanged and alive.
const XMLNode* XMLNode::Child(std::string_view childName) const {
    for (const auto& c : children)
        if (c.name == childName) return &c;
    return nullptr;
}

std::optional<XMLNode> XMLNode::Parse(std::string_view xml) {
    XMLReader reader(xml);
    auto root = reader.Document();
    // The reader and its message end with this function, so the cause is logged here and the
    // caller sees only an empty result.
    if (!root) engine::Debug::LogWarning("[XMLVariableConverter] unreadable XML: " + reader.error());
    return root;
}

float XMLVariableConverter::Component(const XMLNode& node, std::string_view childName) {
    const XMLNode* child = node.Child(childName);
    if (!child) {
        engine::Debug::LogWarning("[XMLVariableConverter] <" + node.name + "> has no <" + std::string(childName) + ">; 0 used.");
        return 0.0f;
    }
    std::string_view t = child->text;
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\r' || t.front() == '\n')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r' || t.back() == '\n')) t.remove_suffix(1);
    // from_chars refuses a leading plus, so "+1.5" needs this cut to read as 1.5.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    float value = 0.0f;
    // Compared after the plus is gone, so "+Infinity" counts as well.
    if (t == "Infinity" || t == "-Infinity") return t.front() == '-' ? -std::numeric_limits<float>::infinity()
                                                                       : std::numeric_limits<float>::infinity();
    auto r = std::from_chars(t.data(), t.data() + t.size(), value);
    // The whole text must be used up: "1.5f" gives 0, not 1.5, and so does a number outside the
    // float range.
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size()) {
        engine::Debug::LogWarning("[XMLVariableConverter] <" + node.name + "><" + std::string(childName) + "> \"" +
                                  child->text + "\" is not a number; 0 used.");
        return 0.0f;
    }
    return value;
}

namespace {

std::string Line(const char* component, float value) {
    // PlainText gives the shortest text that reads back as the same float, so finite components
    // survive the round trip.
    return std::string("<") + component + ">" + Utility::PlainText(value) + "</" + component + ">\n";
}

std::string Wrap(std::string_view name, const std::string& lines) {
    // The name goes in without escaping, so it must be a plain XML name for the result to parse
    // again.
    const std::string n(name);
    // The line breaks between children become part of the outer element's text when read back,
    // which does no harm because the FromXML functions look only at children.
    return "<" + n + ">\n" + lines + "</" + n + ">\n";
}

}  // namespace

std::string XMLVariableConverter::ToXML(engine::Vector2 v, std::string_view name) {
    return Wrap(name, Line("x", v.x) + Line("y", v.y));
}

std::string XMLVariableConverter::ToXML(engine::Vector3 v, std::string_view name) {
    return Wrap(name, Line("x", v.x) + Line("y", v.y) + Line("z", v.z));
}

std::string XMLVariableConverter::ToXML(engine::Quaternion q, std::string_view name) {
    // Reading goes by child name, so FromXMLQuaternion does not depend on this order.
    return Wrap(name, Line("x", q.x) + Line("y", q.y) + Line("z", q.z) + Line("w", q.w));
}

std::string XMLVariableConverter::ToXML(engine::Color c, std::string_view name) {
    return Wrap(name, Line("r", c.r) + Line("g", c.g) + Line("b", c.b) + Line("a", c.a));
}

engine::Vector2 XMLVariableConverter::FromXMLVector2(const XMLNode& node) {
    // Braced values are evaluated left to right, so warnings for absent components appear in the
    // order x, y.
    return {Component(node, "x"), Component(node, "y")};
}

engine::Vector3 XMLVariableConverter::FromXMLVector3(const XMLNode& node) {
    return {Component(node, "x"), Component(node, "y"), Component(node, "z")};
}

engine::Quaternion XMLVariableConverter::FromXMLQuaternion(const XMLNode& node) {
    // The values are taken as written, without normalising; a node with none of them gives 0, 0,
    // 0, 0 and four warnings.
    return {Component(node, "x"), Component(node, "y"), Component(node, "z"), Component(node, "w")};
}

engine::Color XMLVariableConverter::FromXMLtoColour(const XMLNode& node) {
    // a has no default of its own: a node without it gives 0, as for r, g and b.
    return {Component(node, "r"), Component(node, "g"), Component(node, "b"), Component(node, "a")};
}
