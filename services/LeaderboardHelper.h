#pragma once
// The online game service's leaderboards. A world-record race holds one leaderboard object; the
// service facade defines it.
class LeaderboardHelper {
public:
    class Leaderboard;
};
