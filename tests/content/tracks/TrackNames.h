#pragma once
// The track list of the race records, in map-ID order (IDs 1 to 19), written out here so the
// tests check the authored circuits against it rather than against the code under test.
#include <cctype>
#include <string>
#include <vector>

inline const std::vector<std::string> kTrackNames = {
    "Training RaceWay", "Devil Energy Circuit", "The Forest Ring", "The Spruce Ring", "Dust Raceway",
    "Central Park Circuit", "Lightning Speedway", "Hilary Desert Raceway", "Major Speedway",
    "Tropic Thunder Raceway", "Rising Sun Grand Prix Circuit", "Aloha Apex Speedway", "Osaka Grand Loop",
    "Big Island Blitz Track", "Nagano Nitro Speedway", "Roman Rush Circuit", "Lombardy Loop",
    "Island Drift Circuit", "Bali Coastal Circuit"};

// A test-name form of a track name: its letters and digits.
struct TrackTestName {
    template <class Info>
    std::string operator()(const Info& info) const {
        std::string s;
        for (char c : info.param)
            if (std::isalnum(static_cast<unsigned char>(c))) s += c;
        return s;
    }
};
