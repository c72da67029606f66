#pragma once
// The lobby toast explains a locked season, page or level (its one button reads "GO"); without a
// toast, a log line.
#include <string>

void ShowLockToast(const std::string& title, const std::string& content);
