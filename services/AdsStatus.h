/*
 * Defines the states and formats of an ad slot and maps a state to a constant text that the caller
 * must not free.
 */
#pragma once
// The status of an ad slot; the debug table prints the names.
namespace InAppAdvertising {

enum class AdsStatus { NONE = 0, LOADING = 1, READY = 2, SHOWING = 3, WAIT_LOADING = 4, LOAD_FAILED = 5, FAILED_TO_DISPLAY = 6, HIDING = 7 };

inline const char* ToString(AdsStatus status) {
    switch (status) {
        case AdsStatus::NONE: return "NONE";
        case AdsStatus::LOADING: return "LOADING";
        case AdsStatus::READY: return "READY";
        case AdsStatus::SHOWING: return "SHOWING";
        case AdsStatus::WAIT_LOADING: return "WAIT_LOADING";
        case AdsStatus::LOAD_FAILED: return "LOAD_FAILED";
        case AdsStatus::FAILED_TO_DISPLAY: return "FAILED_TO_DISPLAY";
        case AdsStatus::HIDING: return "HIDING";
    }
    // Reached only by a value outside the enumerators, such as a cast from 9. With no default
    // case, compilers can warn when a new status lacks its text.
    return "NONE";
}

enum class AdFormat { AppOpen = 0, Interstitial = 1, Reward = 2, Banner = 3 };

}  // namespace InAppAdvertising
