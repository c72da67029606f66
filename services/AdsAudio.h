#pragma once
// The wrapper of the audio-ad SDK (ads that play sound with a small icon on screen). The SDK is
// not connected, so it never reports itself started and no audio ad plays.
#include "engine/core/Object.h"

#include <string>

namespace engine {
class RectTransform;
}

class AdsAudio {
public:
    // Deployment settings: "ads.audio.appKey" (secret) and "ads.audio.placementId".
    const std::string APP_KEY;
    const std::string PLACEMENT_ID;
    std::string adPosition;
    engine::Ref<engine::RectTransform> iconAnchor;

    AdsAudio();
    bool IsInitialized() const { return _initialized; }
    void Init(engine::RectTransform* anchor);
    void Show(const std::string& position);
    void SetPause(bool pause);

private:
    bool _initialized = false;
};
