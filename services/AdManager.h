#pragma once
// The game side's start of the ad layer, on the lobby: when it starts it creates the audio-ad
// wrapper and starts the ad controller (which ignores later start requests). The lobby's panel
// routing calls ShowAudio.
#include "foundation/SingletonComponent.h"
#include "services/AdsAudio.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

class ZoreAdsBreak;

class AdManager : public SingletonComponent<AdManager> {
public:
    AdManager() { keepAcrossScenes = false; }  // a lobby object

    std::unique_ptr<AdsAudio> adsAudio;
    engine::Ref<engine::RectTransform> iconAnchor;
    engine::Ref<ZoreAdsBreak> zoreAdsBreak;
    // Fields nothing reads.
    bool doneAdsInterval = true;
    bool adsEnable = true;
    std::vector<std::string> Network_Admob{"Google AdMob", "Google AdMob Native", "AdMob Native", "AdMob"};
    static inline std::vector<std::string> IdsAdmobBidding;
    static std::vector<std::string> ID_Admob_Bidding();  // the setting "ads.admob.biddingUnits", "|"-separated

    // For the lobby scene's builder: the manager's object under `parent` (the scene root when null).
    static AdManager* AddToScene(engine::Transform* parent = nullptr);

    // "home_to_upgrade", "home_to_garage": an audio ad when the wrapper exists and its SDK started.
    static void ShowAudio(const std::string& position);

    void Start() override;
    void OnApplicationPause(bool paused) override;
};
