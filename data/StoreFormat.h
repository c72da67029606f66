#pragma once
// Number and boolean texts of the save store, in the invariant culture and in the forms the store file
// has always used (.NET-style: "True"/"False", floats in the general format with "E+07"/"E-05").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace StoreFormat {

// Shortest text that reads back to the same float, laid out as the general format: plain digits for
// exponents from -5 to 6 (or up to the digit count), scientific with a two-digit exponent otherwise.
std::string FormatFloat(float value);
// Same layout for a double (15 digits before the scientific form).
std::string FormatDouble(double value);
std::string FormatInt(std::int64_t value);
const char* FormatBool(bool value);

// Parsers accept surrounding blanks and a leading sign; anything else, or a number out of range,
// gives nothing.
std::optional<std::int32_t> ParseInt32(std::string_view text);
std::optional<std::int64_t> ParseInt64(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
// "True" or "False" in any letter case.
std::optional<bool> ParseBool(std::string_view text);

}  // namespace StoreFormat
