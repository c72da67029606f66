#include "services/RodezeData.h"

CallHistory& RodezeData::requests() {
    static CallHistory list;
    return list;
}

void RodezeData::TrackSession(int session) { requests().push_back("TrackSession|" + std::to_string(session)); }

void RodezeData::TrackLevel(int levelIndex) { requests().push_back("TrackLevel|" + std::to_string(levelIndex)); }
