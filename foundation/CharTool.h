#pragma once
class CharTool {
public:
    // '0'..'9' give 0..9, '-' gives -1, anything else 0 (the campaign star string).
    static int ToInteger(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        return c == '-' ? -1 : 0;
    }
};
