#pragma once
// Attribution milestones. The attribution service is not connected yet: the session milestone
// records the session number it was given (requests()) and sends nothing.
#include "foundation/CallHistory.h"

#include <string>
#include <vector>

class RodezeData {
public:
    // Reports the session milestone for sessions 1, 3, 5, 7, 8, 9, 10 and 11; other sessions have none.
    static void TrackSession(int session);
    // Reports the level milestone of a campaign level index (0-based); recorded like the session.
    static void TrackLevel(int levelIndex);
    static CallHistory& requests();
};
