/*
 * Turns an integer into Roman numerals by greedy subtraction over a fixed table.
 */
#include "foundation/DumbConverting.h"

#include <array>
#include <utility>

std::string DumbConverting::ToRoman(int num) {
    // The order must stay descending, with subtractive pairs such as 900 and 4 ahead of the
    // smaller values, or 4 would come out as IIII. For 1994: M leaves 994, CM leaves 94, XC leaves
    // 4 and IV leaves 0, giving MCMXCIV.
    static constexpr std::array<std::pair<int, const char*>, 13> table{{{1000, "M"},
                                                                         {900, "CM"},
                                                                         {500, "D"},
                                                                         {400, "CD"},
                                                                         {100, "C"},
                                                                         {90, "XC"},
                                                                         {50, "L"},
                                                                         {40, "XL"},
                                                                         {10, "X"},
                                                                         {9, "IX"},
                                                                         {5, "V"},
                                                                         {4, "IV"},
                                                                         {1, "I"}}};
    std::string text;
    for (const auto& [value, numeral] : table) {
        // Once nothing is left the remaining rows are skipped; zero or a negative number stops
        // here at once.
        if (num <= 0) break;
        while (num >= value) {
            text += numeral;
            num -= value;
        }
    }
    return text;
}
