#pragma once
// The message box that explains a locked season, page or level (its one button reads "GO").
#include <string>

void ShowLockToast(const std::string& title, const std::string& content);
