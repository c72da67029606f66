#pragma once
// Two shared text builders for the many small texts built while saving and in the race HUD (store
// keys, saved values, lap times), so no new buffer is made each time. Main thread only: take one,
// append, turn it into a string before anything else takes the same builder. The second builder lets
// one text be built while the first is in use.
#include <string>
#include <string_view>

class StringBuilderTool {
public:
    // The first shared builder, emptied.
    static std::string& empty() { return Empty(); }
    static std::string& Empty();
    // The second shared builder, emptied.
    static std::string& empty2() { return Empty2(); }
    static std::string& Empty2();
    // The given builder, emptied (its capacity is kept).
    static std::string& Empty(std::string& sb);

    static std::string sb;
    static std::string sb2;
};

class ZoreFast {
public:
    // The builder's current text without copying it. Valid until the builder changes.
    static std::string_view GarbageFreeString(const std::string& sb) { return sb; }
};
