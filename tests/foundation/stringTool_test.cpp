/*
 * Checks shared string builders and a set of functions that search, trim, indent and split text.
 * The builders are static strings that are cleared and handed out again, so a text in one lasts
 * only until the next call that empties it, and a nested text needs the second builder. The search
 * functions report a failed search by -1 or an empty optional. MakeBraceIndentation changes the
 * caller's list in place, while the trimming and splitting functions return their results.
 */
#include "foundation/StringBuilderTool.h"
#include "foundation/stringTool.h"

#include "engine/core/Debug.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

TEST(StringBuilderTool, SharedBuildersComeBackEmptied) {
    // The call returns a reference to `sb` itself, so the next line continues the same text:
    // "key_" and "1" make "key_1".
    StringBuilderTool::empty() += "key_";
    StringBuilderTool::sb += "1";
    EXPECT_EQ(StringBuilderTool::sb, "key_1");

    std::string& first = StringBuilderTool::Empty();
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(&first, &StringBuilderTool::sb);

    // The second builder is a different one, so a text can be built while the first is in use.
    first += "outer";
    std::string& second = StringBuilderTool::empty2();
    EXPECT_NE(&second, &first);
    second += "inner";
    EXPECT_EQ(StringBuilderTool::sb, "outer");
    // Emptying the second builder also clears the text seen through `second`, since both are the
    // same string.
    EXPECT_EQ(StringBuilderTool::Empty2(), "");

    std::string own = "abc";
    // With an argument, the caller's own string is cleared and returned, and the shared builders
    // are not involved.
    EXPECT_EQ(&StringBuilderTool::Empty(own), &own);
    EXPECT_TRUE(own.empty());
    StringBuilderTool::sb = "view";
    EXPECT_EQ(ZoreFast::GarbageFreeString(StringBuilderTool::sb), "view");
    // Equal data pointers show that no copy is made. The result reads the builder's memory, so it
    // must be used before the builder changes.
    EXPECT_EQ(ZoreFast::GarbageFreeString(StringBuilderTool::sb).data(), StringBuilderTool::sb.data());
}

TEST(stringToolRemove, RemovesUntilNoneIsLeft) {
    struct Case {
        const char* s;
        const char* remove;
        const char* result;
    };
    const Case cases[] = {
        {"hello world", "o", "hell wrld"},
        {"aabb", "ab", ""},           // removing "ab" forms a new "ab"
        {"xaabby", "ab", "xy"},
        {"abcabc", "abc", ""},
        {"aaa", "aa", "a"},
        {"nothing", "zz", "nothing"},
        {"", "a", ""},
        {"keep", "", "keep"},         // an empty text to remove leaves the text alone
    };
    // In "xaabby" the first pass leaves "xaby" and the second "xy". An empty text to remove needs
    // its own treatment, because it is found in any string and the search would never run out.
    for (const auto& c : cases) EXPECT_EQ(stringTool::Remove(c.s, c.remove), c.result) << c.s << " - " << c.remove;
}

TEST(stringToolTrim, LeadingAndTrailingCharacters) {
    // Removal stops at the first other character, so the x inside "abx" stays. The trailing
    // version keeps the inner comma of "a,b" in the same way.
    EXPECT_EQ(stringTool::RemoveFirstChars("xxabx", 'x'), "abx");
    EXPECT_EQ(stringTool::RemoveFirstChars("abc", 'x'), "abc");
    EXPECT_EQ(stringTool::RemoveLastChars("a,b,,", ','), "a,b");
    EXPECT_EQ(stringTool::RemoveLastChars("line\n\n", '\n'), "line");
    EXPECT_EQ(stringTool::RemoveLastChars("\n\n\n", '\n'), "");
    EXPECT_EQ(stringTool::RemoveFirstChars("", 'x'), "");
}

TEST(stringToolSubstring, SectionAfterKey) {
    EXPECT_EQ(stringTool::Substring("key=[abc]x", "key", "[", "]"), std::optional<std::string>("abc"));
    // Without a closing mark the section runs to the end of the text. A missing key or opening
    // mark gives no result at all.
    EXPECT_EQ(stringTool::Substring("key=[abcx", "key", "[", "]"), std::optional<std::string>("abcx"));
    EXPECT_EQ(stringTool::Substring("[abc]", "key", "[", "]"), std::nullopt);
    EXPECT_EQ(stringTool::Substring("key=abc", "key", "[", "]"), std::nullopt);
    // The section is looked for after the key, not before it.
    EXPECT_EQ(stringTool::Substring("[no] key=[yes]", "key", "[", "]"), std::optional<std::string>("yes"));
    // An empty section was found, so the result holds an empty string, which is not the same as
    // nullopt.
    EXPECT_EQ(stringTool::Substring("key[]", "key", "[", "]"), std::optional<std::string>(""));
}

TEST(stringToolLineIndex, SearchesUpAndDown) {
    const Lines list = {"alpha", "beta", "gamma", "beta two"};
    EXPECT_EQ(stringTool::LineIndexOf(list, "beta"), 1);
    // The search starts at index 2 and accepts "beta two", so a line may hold more than the text
    // looked for.
    EXPECT_EQ(stringTool::LineIndexOf(list, "beta", 2), 3);
    EXPECT_EQ(stringTool::LineIndexOf(list, "delta"), -1);
    // A negative start is treated as 0, while a start past the end finds nothing.
    EXPECT_EQ(stringTool::LineIndexOf(list, "alpha", -5), 0);
    EXPECT_EQ(stringTool::LineIndexOf(list, "alpha", 10), -1);
    EXPECT_EQ(stringTool::LastLineIndexOf(list, "beta"), 3);
    // The backward search begins at index 2 and goes down, so "beta two" at 3 is out of reach and
    // 1 is the answer.
    EXPECT_EQ(stringTool::LastLineIndexOf(list, "beta", 2), 1);
    EXPECT_EQ(stringTool::LastLineIndexOf(list, "alpha", 0), 0);
    EXPECT_EQ(stringTool::LastLineIndexOf(list, "alpha", 4), -1);  // outside the list: nothing searched
    EXPECT_EQ(stringTool::LastLineIndexOf(Lines{}, "a"), -1);
}

TEST(stringToolBraces, IndentsByDepth) {
    Lines lines = {"{", "a", "{", "b", "}", "}"};
    // An opening brace is indented at the current depth and then raises it; a closing brace lowers
    // the depth first. That way both braces of a pair line up, with the lines between them one
    // level deeper.
    stringTool::MakeBraceIndentation(lines);
    EXPECT_EQ(lines, (Lines{"{", "    a", "    {", "        b", "    }", "}"}));

    // Indentation is added to what a line already has: "  }" is not counted as a brace, so at
    // depth 1 it gets two more spaces and ends up with four.
    Lines other = {"f() {", "x", "{", "y", "  }", "}", "}", "z"};
    stringTool::MakeBraceIndentation(other, 2);
    // Braces not in the first column do not count; a closing brace at depth 0 stays put.
    EXPECT_EQ(other, (Lines{"f() {", "x", "{", "  y", "    }", "}", "}", "z"}));

    Lines flat = {"{", "a", "}"};
    // A width of zero or less leaves the lines as they are.
    stringTool::MakeBraceIndentation(flat, 0);
    EXPECT_EQ(flat, (Lines{"{", "a", "}"}));
    stringTool::MakeBraceIndentation(flat, -3);
    EXPECT_EQ(flat, (Lines{"{", "a", "}"}));
}

TEST(stringToolSplit, ByPattern) {
    EXPECT_EQ(stringTool::Split("a, b,c", ",\\s*"), (Lines{"a", "b", "c"}));
    // A separator at the end yields a last empty piece, and an empty text yields one empty piece,
    // so the result is not an empty list in either case.
    EXPECT_EQ(stringTool::Split("a,b,", ","), (Lines{"a", "b", ""}));
    EXPECT_EQ(stringTool::Split("", ","), (Lines{""}));
    EXPECT_EQ(stringTool::Split("abc", "x*"), (Lines{"abc"}));  // empty matches do not split

    engine::Debug::SetEchoToStderr(false);
    int warnings = 0;
    int id = engine::Debug::AddListener([&](engine::LogType type, const std::string&) {
        if (type == engine::LogType::Warning) ++warnings;
    });
    // A lone "(" is not a valid pattern. The text then comes back whole as a single piece, with
    // one warning.
    EXPECT_EQ(stringTool::Split("a(b", "("), (Lines{"a(b"}));
    // The listener refers to the local counter, so it has to be removed before the test returns.
    engine::Debug::RemoveListener(id);
    EXPECT_EQ(warnings, 1);
}
