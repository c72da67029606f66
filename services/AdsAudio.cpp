#include "services/AdsAudio.h"

#include "engine/ui/RectTransform.h"
#include "platform/settings/Settings.h"

AdsAudio::AdsAudio()
    : APP_KEY(platform::Settings::GetString("ads.audio.appKey")), PLACEMENT_ID(platform::Settings::GetString("ads.audio.placementId")) {}

// The audio SDK is not part of this game: start, show and pause have nothing to talk to.
void AdsAudio::Init(engine::RectTransform* anchor) { iconAnchor = anchor; }
void AdsAudio::Show(const std::string&) {}
void AdsAudio::SetPause(bool) {}
