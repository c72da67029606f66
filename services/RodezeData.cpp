#include "services/RodezeData.h"

std::vector<std::string>& RodezeData::requests() {
    static std::vector<std::string> list;
    return list;
}

void RodezeData::TrackSession(int session) { requests().push_back("TrackSession|" + std::to_string(session)); }
