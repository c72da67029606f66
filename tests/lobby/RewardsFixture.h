#pragma once
// The reward popups and panels in a lobby-like world: the player state of a fresh store, the game
// manager with its blocker and cash blast, the simulated ad network (its rewarded unit scripted per
// test), analytics, a local clock the test sets, and the daily reward popup, the lucky cards and the
// loot box as the game builds them.
#include "services/AdTestRig.h"
#include "support/AnalyticsCapture.h"
#include "support/TopBarRig.h"

#include "content/lobby/DailyRewardContent.h"
#include "content/screens/ResultPanelTemplates.h"
#include "data/GameData.h"
#include "data/VorPlayerPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/testing/UIDriver.h"
#include "engine/ui/RectTransform.h"
#include "lobby/DailyRewardPopup.h"
#include "lobby/LootBoxPanel.h"
#include "lobby/LuckyCardPanel.h"
#include "services/RemoteConfigControl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace rewardtest {

constexpr const char* REWARD_UNIT = "reward-unit-0002";

// What the rewarded ad does once shown.
enum class Ad { NoFill, CloseOnly, RewardThenClose, CloseThenReward };

inline platform::AdUnitScript ScriptFor(Ad ad) {
    platform::AdUnitScript s;
    s.loadDelay = 0.5;
    s.showSeconds = 2;
    switch (ad) {
        case Ad::NoFill: s.loads = {platform::AdLoadOutcome::NoFill}; break;
        case Ad::CloseOnly: s.rewardAt = -1; break;
        case Ad::RewardThenClose: s.rewardAt = 1; break;
        case Ad::CloseThenReward: s.rewardAt = 2; break;  // reaches the game after the close
    }
    return s;
}

class RewardsRig {
public:
    explicit RewardsRig(Ad ad = Ad::RewardThenClose) : ads(adtest::Units{"", "", REWARD_UNIT}) {
        ads.Script(0, REWARD_UNIT, ScriptFor(ad));
        SetTime(2026, 6, 15, 12, 0, 0);
        lobby = std::make_unique<testsupport::TopBarRig>(ads.world);
        analytics = std::make_unique<testsupport::AnalyticsCapture>(ads.world);
        data = lobby->data;
        saved = {data->numLevelUnlock, data->_decalStoreDatas};
        daily = content::BuildDailyRewardPopup(lobby->screen->transform());
        ads.Tick(2);  // the rewarded ad loads
    }
    ~RewardsRig() {
        data->numLevelUnlock = saved.unlocked;
        data->_decalStoreDatas = saved.stores;
    }

    void SetTime(int year, unsigned month, unsigned day, int hour, int minute, int second) {
        using namespace std::chrono;
        const auto days = sys_days{std::chrono::year{year} / month / day}.time_since_epoch().count();
        ads.world.clock().Set(engine::Clock::UnixEpochTicks + days * engine::Clock::TicksPerDay +
                              (hour * 3600LL + minute * 60LL + second) * engine::Clock::TicksPerSecond);
    }
    void OpenDaily() {
        daily->Show();
        ads.Tick(0.8f);  // the entrance and its input block
    }
    // Presses a node through the input path; false (with the reason) when the press would not land.
    ::testing::AssertionResult Press(const std::string& path) {
        const auto r = ui.press(path);
        if (!r) return ::testing::AssertionFailure() << path << ": " << r.describe();
        return ::testing::AssertionSuccess();
    }
    bool Shown(const std::string& path) const { return ui.shown(path); }

    // The finish canvas's lucky cards or loot box, built as the result screen builds them and shown.
    LuckyCardPanel* OpenLuckyCards() {
        engine::GameObject* go = content::BuildLuckyCardPanel(lobby->screen->transform());
        go->SetActive(true);
        ads.Tick(1);
        return go->GetComponent<LuckyCardPanel>();
    }
    LootBoxPanel* OpenLootBox() {
        engine::GameObject* go = content::BuildLootBoxPanel(lobby->screen->transform());
        go->SetActive(true);
        ads.Tick(3.5f);  // the chests enter after 2 s, one after another
        return go->GetComponent<LootBoxPanel>();
    }
    // Gives the bike a decal store of `size` decals (restored when the rig goes).
    void DecalStore(int bikeID, int size) {
        GameData::DecalStoreData* store = data->GetDecalStoreData(bikeID);
        ASSERT_NE(store, nullptr);
        store->storeDatas.resize(static_cast<std::size_t>(size));
    }

    int Coin() const { return data->coin.value(); }
    int Count(const std::string& prefix) {
        int n = 0;
        for (const auto& e : analytics->EventTexts())
            if (e.rfind(prefix, 0) == 0) ++n;
        return n;
    }
    int RewardShows() const { return ads.CountCalls(0, "ShowAd|" + std::string(REWARD_UNIT)); }

    adtest::AdRig ads;
    std::unique_ptr<testsupport::TopBarRig> lobby;
    std::unique_ptr<testsupport::AnalyticsCapture> analytics;
    engine::testing::UIDriver ui{ads.world};
    GameData* data = nullptr;
    DailyRewardPopup* daily = nullptr;

private:
    struct Saved {
        int unlocked;
        std::vector<GameData::DecalStoreData> stores;
    } saved;
};

}  // namespace rewardtest
