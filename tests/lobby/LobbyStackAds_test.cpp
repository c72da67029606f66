// The interstitial a panel asks for after it closes, through the ad layer's simulated network.
#include "lobby/ui_lobby_kid.h"
#include "lobby/ui_lobby_processor.h"

#include "services/AdTestRig.h"

#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;

ui_lobby_kid* Panel(GameObject* root, const char* name, bool active) {
    GameObject* go = GameObject::Create(name, root->transform());
    go->SetActive(active);
    auto* kid = go->AddComponent<ui_lobby_kid>();
    kid->ui_name = name;
    return kid;
}

TEST(LobbyStackAds, BackShowsTheInterstitialOfAPanelThatAsksForOneAndOnlyThen) {
    adtest::AdRig rig({"", "inter-unit-0001", ""});
    rig.Tick(2);
    GameObject* root = GameObject::Create("UI_Lobby");
    root->SetActive(false);
    auto* p = root->AddComponent<ui_lobby_processor>();
    p->lobby = Panel(root, "lobby", true);
    p->garage = Panel(root, "garage", false);
    p->upgrade = Panel(root, "upgrade", false);
    p->upgrade->showInterWhenClose = true;
    root->SetActive(true);
    const auto shows = [&] { return rig.CountCalls(0, "ShowAd|inter-unit-0001"); };

    // Opening over a panel that asks for one closes it without the ad.
    p->OpenUpgrade();
    rig.Tick(0.5f);
    p->OpenGarage();
    rig.Tick(0.5f);
    EXPECT_EQ(shows(), 0);
    // Back from the garage: none; Back from the upgrade panel: its interstitial.
    p->Back();
    rig.Tick(0.5f);
    EXPECT_EQ(shows(), 0);
    EXPECT_EQ(p->top(), p->upgrade.get());
    p->Back();
    rig.Tick(0.5f);
    EXPECT_EQ(shows(), 1);
    EXPECT_EQ(p->top(), p->lobby.get());
}

}  // namespace
