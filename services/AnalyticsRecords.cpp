#include "services/AnalyticsRecords.h"

#include <iterator>

namespace Analytics {
namespace {
template <std::size_t N>
const char* pick(const char* const (&names)[N], int i) {
    return i >= 0 && i < static_cast<int>(N) ? names[i] : "NONE";
}
}  // namespace

const char* Feature_CASH::Name(TYPE t) {
    static const char* const names[] = {"NONE", "_in", "_out"};
    return pick(names, static_cast<int>(t));
}

const char* Feature_LEVEL_STATUS::Name(ACTION_NAME a) {
    static const char* const names[] = {"NONE",          "_finish",         "_quit",          "_restart",
                                        "_start",        "_cutscrene_start", "_cutscrene_end", "_check_point"};
    return pick(names, static_cast<int>(a));
}

const char* Feature_LEVEL_STATUS::Name(RESULT r) {
    static const char* const names[] = {"NONE", "_lose", "_win"};
    return pick(names, static_cast<int>(r));
}

const char* Feature_KNOCKOUT_MODE::Name(ACTION_NAME a) {
    static const char* const names[] = {"NONE", "_start", "_finish", "_replay", "_giveup"};
    return pick(names, static_cast<int>(a));
}

const char* Feature_KNOCKOUT_MODE::Name(RESULT r) {
    static const char* const names[] = {"NONE", "_win", "_lose"};
    return pick(names, static_cast<int>(r));
}

}  // namespace Analytics
