/*
 * Copies typed values out of a JSON object into the caller's variables and logs the ones that do
 * not fit. The readers share one path: Find settles presence and kind, the reader then checks what
 * the kind alone cannot show, and `out` is written once the whole value has been accepted. A false
 * result therefore means that `out` is untouched, whether the key was missing (silent) or its
 * value was refused (logged). Callers set their defaults before reading; no state is kept between
 * calls.
 */
#include "data/DataJsonTool.h"

#include "engine/core/Debug.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// The wording matches `wanted` in Find, article included, so both fit into one sentence of the
// log.
const char* kindName(const engine::Json& v) {
    if (v.is_number()) return "a number";
    if (v.is_boolean()) return "a bool";
    if (v.is_string()) return "a text";
    if (v.is_array()) return "an array";
    if (v.is_object()) return "an object";
    return "null";
}
}  // namespace

void DataJsonTool::Complain(const std::string& where, std::string_view what) {
    engine::Debug::LogError(fmt::format("[GameData] {} {}", where, what));
}

// Returns null silently when `j` is not an object or lacks the key, and null with a log line when
// the kind is wrong. An explicit JSON null counts as present, so it is logged unless `kind` is
// Any. The pointer leads into `j` and is valid only while `j` lives unchanged.
const DataJsonTool::Json* DataJsonTool::Find(const Json& j, const char* key, const std::string& where, Kind kind) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    if (it == j.end()) return nullptr;
    const Json& v = *it;
    bool ok = false;
    const char* wanted = "";
    switch (kind) {
        case Kind::Number: ok = v.is_number(); wanted = "a number"; break;
        case Kind::Bool: ok = v.is_boolean(); wanted = "a bool"; break;
        case Kind::String: ok = v.is_string(); wanted = "a text"; break;
        case Kind::Array: ok = v.is_array(); wanted = "an array"; break;
        case Kind::Object: ok = v.is_object(); wanted = "an object"; break;
        // The caller judges the value itself; `wanted` can stay empty because the message below is
        // not reached.
        case Kind::Any: ok = true; break;
    }
    if (!ok) {
        // With `where` "bikes[2]" and `key` "coin", a text value is logged as "bikes[2].coin
        // should be a number but is a text".
        Complain(where + "." + key, fmt::format("should be {} but is {}; the default is kept", wanted, kindName(v)));
        return nullptr;
    }
    return &v;
}

bool DataJsonTool::Read(const Json& j, const char* key, int& out, const std::string& where) {
    const Json* v = Find(j, key, where, Kind::Number);
    if (!v) return false;
    if (v->is_number_integer()) {
        // Read in the wider type so that the range can be tested before narrowing: 2147483648 is
        // refused here instead of turning into another number.
        const auto n = v->get<long long>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
            Complain(where + "." + key, "is out of the 32-bit range; the default is kept");
            return false;
        }
        out = static_cast<int>(n);
        return true;
    }
    const double d = v->get<double>();
    // Numbers written with a fraction or exponent come here: 3.0 is taken as 3, 3.5 is refused.
    // The size test must precede the cast, since converting a double outside the range of int is
    // undefined.
    if (std::floor(d) != d || std::abs(d) > std::numeric_limits<int>::max()) {
        Complain(where + "." + key, "should be a whole number; the default is kept");
        return false;
    }
    out = static_cast<int>(d);
    return true;
}

bool DataJsonTool::Read(const Json& j, const char* key, float& out, const std::string& where) {
    const Json* v = Find(j, key, where, Kind::Number);
    if (!v) return false;
    // Whole numbers pass the Number check too, so 80 is read as 80.0f; no range is checked.
    out = v->get<float>();
    return true;
}

bool DataJsonTool::Read(const Json& j, const char* key, bool& out, const std::string& where) {
    // Numbers do not stand in for bools: 0 or 1 is logged and refused.
    const Json* v = Find(j, key, where, Kind::Bool);
    if (!v) return false;
    out = v->get<bool>();
    return true;
}

bool DataJsonTool::Read(const Json& j, const char* key, std::string& out, const std::string& where) {
    const Json* v = Find(j, key, where, Kind::String);
    if (!v) return false;
    out = v->get<std::string>();
    return true;
}

bool DataJsonTool::Read(const Json& j, const char* key, engine::Color& out, const std::string& where) {
    const Json* v = Find(j, key, where, Kind::Array);
    if (!v) return false;
    // The size is tested first, which also refuses an empty array, on which all_of would be true.
    if ((v->size() != 3 && v->size() != 4) || !std::all_of(v->begin(), v->end(), [](const Json& c) { return c.is_number(); })) {
        Complain(where + "." + key, "should be [r, g, b] or [r, g, b, a]; the default is kept");
        return false;
    }
    // A three-part colour gets alpha 1. The parts are passed on as written, without a range check.
    out = engine::Color((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(),
                        v->size() == 4 ? (*v)[3].get<float>() : 1.0f);
    return true;
}

bool DataJsonTool::Read(const Json& j, const char* key, engine::AnimationCurve& out, const std::string& where) {
    const Json* v = Find(j, key, where, Kind::Array);
    if (!v) return false;
    // FromJson reports a malformed curve by throwing; catching it here keeps one bad curve from
    // ending the read of the whole asset.
    try {
        out = engine::AnimationCurve::FromJson(*v);
    } catch (const std::exception& e) {
        Complain(where + "." + key, fmt::format("is not a curve ({}); the default is kept", e.what()));
        return false;
    }
    return true;
}

bool DataJsonTool::Read(const Json& j, const char* key, std::vector<int>& out, const std::string& where) {
    const Json* v = Find(j, key, where, Kind::Array);
    if (!v) return false;
    // Collected apart from `out` so that a bad element cannot leave half a list: [1, 2, "x"] logs
    // index 2 and keeps the old list. An accepted list replaces the old one, and an empty array
    // gives an empty list and true.
    std::vector<int> values;
    for (std::size_t i = 0; i < v->size(); ++i) {
        const Json& e = (*v)[i];
        // Same rule as for a single int. is_number() has to come before get<double>(), which
        // throws on a text.
        const bool whole = e.is_number_integer()
                               ? e.get<long long>() >= std::numeric_limits<int>::min() &&
                                     e.get<long long>() <= std::numeric_limits<int>::max()
                               : e.is_number() && std::floor(e.get<double>()) == e.get<double>() &&
                                     std::abs(e.get<double>()) <= std::numeric_limits<int>::max();
        if (!whole) {
            Complain(where + "." + key + "[" + std::to_string(i) + "]",
                     "should be a 32-bit whole number; the list keeps its default");
            return false;
        }
        values.push_back(e.is_number_integer() ? static_cast<int>(e.get<long long>()) : static_cast<int>(e.get<double>()));
    }
    out = std::move(values);
    return true;
}

bool DataJsonTool::Read(const Json& j, const char* key, std::vector<std::string>& out, const std::string& where) {
    const Json* v = Find(j, key, where, Kind::Array);
    if (!v) return false;
    // All or nothing, as for the int list: one element that is not a text keeps the old list.
    std::vector<std::string> values;
    for (std::size_t i = 0; i < v->size(); ++i) {
        if (!(*v)[i].is_string()) {
            Complain(where + "." + key + "[" + std::to_string(i) + "]", "should be a text; the list keeps its default");
            return false;
        }
        values.push_back((*v)[i].get<std::string>());
    }
    out = std::move(values);
    return true;
}

// Works on plain ints so that ReadEnum can serve any enumeration through it. `names`, and
// `numbers` when given, must hold `count` entries in the same order; null `numbers` makes the
// index the value.
bool DataJsonTool::ReadEnumValue(const Json& j, const char* key, int& out, const char* const* names,
                                 const int* numbers, std::size_t count, const std::string& where) {
    const Json* v = Find(j, key, where, Kind::Any);
    if (!v) return false;
    auto numberOf = [&](std::size_t i) { return numbers ? numbers[i] : static_cast<int>(i); };
    if (v->is_string()) {
        const auto text = v->get<std::string>();
        for (std::size_t i = 0; i < count; ++i) {
            // The match is exact, including case; with a repeated name the first entry wins.
            if (text == names[i]) {
                out = numberOf(i);
                return true;
            }
        }
    } else if (v->is_number_integer()) {
        const auto n = v->get<long long>();
        for (std::size_t i = 0; i < count; ++i) {
            // Compared with the listed numbers, not the index: for numbers 0, 1, 100 the value 100
            // is accepted and 2 is refused.
            if (n == numberOf(i)) {
                out = numberOf(i);
                return true;
            }
        }
    }
    // Unknown names, unlisted numbers and other kinds, such as 1.0 or null, all end here. That is
    // why Find was asked for Any: one message can then list the accepted names.
    std::string known;
    for (std::size_t i = 0; i < count; ++i) known += (i ? ", " : "") + std::string(names[i]);
    Complain(where + "." + key, fmt::format("holds {} which is none of {}; the default is kept", v->dump(), known));
    return false;
}
