#pragma once
// One score entry of an online leaderboard.
#include <cstdint>
#include <string>

namespace engine {
class Sprite;
}

class LeaderboardData {
public:
    std::string ID;        // the player's identifier
    std::string userName;
    const engine::Sprite* userImage = nullptr;
    int rank = 0;          // 1 is the best; 0 or less: none
    float value = 0;       // a lap time in seconds, lower is better
    std::string formattedValue;
    bool friend_ = false;
    std::string metadata;
    std::uint64_t context = 0;

    void Reset() { *this = LeaderboardData{}; }
    // A copy of other, or a reset when there is none.
    void Copy(const LeaderboardData* other) {
        if (other) *this = *other;
        else Reset();
    }
};
