#pragma once
// Roman numerals for tournament names.
#include <string>

class DumbConverting {
public:
    // The Roman numeral of num; 0 (and any negative number) gives the empty text.
    static std::string ToRoman(int num);
};
