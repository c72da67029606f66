#include "foundation/SystemTool.h"

#include <random>

std::string SystemTool::_deviceUniqueID;

const std::string& SystemTool::deviceUniqueID() {
    if (_deviceUniqueID.empty()) {
        std::random_device seed;
        std::mt19937 draw(seed());
        std::uniform_int_distribution<int> pick(0, 61);
        std::string id;
        id.reserve(Length);
        for (int i = 0; i < Length; ++i) id.push_back(Alphabet[pick(draw)]);
        _deviceUniqueID = std::move(id);
    }
    return _deviceUniqueID;
}
