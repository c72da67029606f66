#include "foundation/SystemTool.h"

#include <random>

engine::PerRun<std::string> SystemTool::_deviceUniqueID;

const std::string& SystemTool::deviceUniqueID() {
    if (_deviceUniqueID.get().empty()) {
        // Drawn from the system's entropy, not the engine's seeded generator: the id must differ
        // between devices, and drawing it must not shift a reproducible run's random sequence.
        std::random_device entropy;
        std::uniform_int_distribution<int> pick(0, 61);
        std::string id;
        id.reserve(Length);
        for (int i = 0; i < Length; ++i) id.push_back(Alphabet[pick(entropy)]);
        _deviceUniqueID = std::move(id);
    }
    return _deviceUniqueID.get();
}
