#pragma once
// The phone platform's short message ("toast"): a line of text near the bottom of the screen on the
// top UI layer, gone after a moment; duration code 0 is short (2 s), 1 long (3.5 s). Main thread.
// Every toast is recorded for tests; a headless run records without building the view.
#include <string>
#include <vector>

namespace platform {

class Toast {
public:
    // The canvas order of the layer above every game screen (the ad overlay uses it too).
    static constexpr int TOP_LAYER_ORDER = 30000;

    static void Show(const std::string& text, int durationCode);
    static const std::vector<std::string>& history();
    static void ClearHistory();
};

}  // namespace platform
