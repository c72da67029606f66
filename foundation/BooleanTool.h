/*
 * Converts between bool and int, reading every nonzero integer as true.
 */
#pragma once
class BooleanTool {
public:
    static int ToInteger(bool boolean) { return boolean ? 1 : 0; }
    static bool Parse(int i) { return i != 0; }
};
