#pragma once
// A random identifier of this device, drawn once per run (the saved player record keeps it).
#include "engine/core/PerRun.h"

#include <string>

class SystemTool {
public:
    // 40 characters from 0-9, A-Z, a-z, drawn on the first read; the same text for the rest of the run.
    static const std::string& deviceUniqueID();

    static constexpr const char* Alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    static constexpr int Length = 40;

private:
    static engine::PerRun<std::string> _deviceUniqueID;
};
