#pragma once
// Opening a link outside the game: the desktop's browser for http and https, its mail program for
// mailto. Nothing else is opened (a file, a program or a custom scheme could be made to run
// something), and nothing is opened in a headless run or under CI, where the link is only logged.
// Every link asked for is recorded for tests. Main thread.
#include <string>
#include <vector>

namespace platform {

class Url {
public:
    // True when the link was handed to the desktop (or, headless, would have been).
    static bool Open(const std::string& url);
    // An http, https or mailto link with something after the scheme and no blanks or control
    // characters in it.
    static bool IsAllowed(const std::string& url);
    // The links asked for, opened or not, in order.
    static const std::vector<std::string>& history();
    static void ClearHistory();
};

}  // namespace platform
