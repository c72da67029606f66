/*
 * Makes the lobby's ad object on demand, creates the audio wrapper and starts the ad controller
 * when that object starts, and passes show and resume calls on to the wrapper.
 */
#include "services/AdManager.h"

#include "engine/core/GameObject.h"
#include "platform/settings/Settings.h"
#include "services/IAAController.h"

#include <sstream>

std::vector<std::string> AdManager::ID_Admob_Bidding() {
    std::vector<std::string> ids;
    std::stringstream in(platform::Settings::GetString("ads.admob.biddingUnits"));
    std::string piece;
    // Empty pieces are dropped, so "a||b" gives two ids, a and b.
    while (std::getline(in, piece, '|'))
        if (!piece.empty()) ids.push_back(piece);
    return ids;
}

AdManager* AdManager::AddToScene(engine::Transform* parent) {
    // With a live instance the `parent` argument is ignored: the object stays where it is.
    if (AdManager::IsInstanceExisting()) return AdManager::Instance();
    engine::GameObject* go = engine::GameObject::Create("AdManager");
    if (parent) go->transform()->SetParent(parent);
    return go->AddComponent<AdManager>();
}

void AdManager::ShowAudio(const std::string& position) {
    if (!AdManager::IsInstanceExisting()) return;
    AdManager* self = AdManager::Instance();
    if (self->adsAudio && self->adsAudio->IsInitialized()) self->adsAudio->Show(position);
}

void AdManager::Start() {
    adsAudio = std::make_unique<AdsAudio>();
    adsAudio->Init(iconAnchor.get());
    InAppAdvertising::IAAController::Initialization();
}

void AdManager::OnApplicationPause(bool paused) {
    // Only the return from a pause is passed on; the null test covers a call that comes before
    // Start has made the wrapper.
    if (!paused && adsAudio) adsAudio->SetPause(false);
}
