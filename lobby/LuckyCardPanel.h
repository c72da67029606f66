#pragma once
// The lucky cards after some won campaign races: three face-down cards turned one at a time, the
// first free and each further one for a rewarded ad. Two pay cash from tables indexed by campaign
// progress, one an item the player lacks (a decal of the best owned bike, else one of its suits,
// else one of its helmets). What a card pays depends only on the order of the turns: the first
// turned pays the free cash.
//
// A card turns once and is paid when its turn ends; the closing buttons take no presses while one
// turns, and a panel hidden or gone mid-turn pays the card at once, so a watched ad is never lost.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tween.h"
#include "foundation/ListQueue.h"
#include "lobby/LuckyCard.h"

#include <array>
#include <random>
#include <vector>

namespace engine {
class Animator;
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

class GameData;

class LuckyCardPanel : public engine::Behaviour {
public:
    static constexpr const char* OPEN_STATE = "OPEN";
    static constexpr std::array<int, 7> CASH_POOL_1{240, 480, 1080, 1500, 1920, 2340, 2760};
    static constexpr std::array<int, 7> CASH_POOL_2{1000, 1100, 1900, 2200, 2500, 2800, 3000};

    std::vector<engine::Ref<LuckyCard>> luckyCards;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::RectTransform> cashFrame;
    engine::Ref<engine::Transform> cashTarget;
    engine::Ref<engine::Text> cashText;
    float cashFrameTargetY = 1000;
    engine::Ref<engine::GameObject> rewardItemGO;
    engine::Ref<engine::CanvasGroup> rewardItemCG;
    engine::Ref<engine::Button> claimBtn;
    engine::Ref<engine::Button> loseItBtn;
    engine::TweenPtr cashFrameTween;
    engine::Ref<LuckyCard> currentCard;

    // The rewards in the order the turns hand them out; refilled at every enable.
    ListQueue<LuckyCardReward> rewards;
    // [0] the free cash, [1] the second cash, [2] the item.
    std::array<LuckyCardReward, 3> REWARD_POOL;

    // The item a won card gives, searched from the best owned bike down; false when no bike
    // yields one.
    static bool ChooseItem(GameData& data, LuckyCardReward& item);
    // The lowest decal of 1 or more that the owned bike lacks and can wear (within its store and
    // its model's decals); -1 when none is left or the bike has no decal store.
    static int MissingDecal(GameData& data, int bikeID);
    static bool TryShowSuit(int gid, int& id);
    static bool TryShowHelmet(int gid, int& id);
    // The progress step of the cash tables: (unlocked levels - the lucky-card start) / 7, in 0..6.
    static int CashStep();
    // Seeds the draw of the order of the last two rewards (the run's own seed otherwise).
    static void SeedOrder(unsigned seed);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void CheckForReward();
    void PopulateReward();
    engine::Routine PlayAnim();
    engine::Routine CoGetCashReward();
    engine::Routine CoSpecialItemAnimation();
    void CrossFadeLoseIt();
    void Claim();
    void LoseIt();

    // A card is turning, or a rewarded request for one is on its way.
    bool anyTurning() const;
    bool requestPending() const { return _requestPending; }
    int turnedCount() const { return _turned; }
    // Cards whose reward has been granted.
    int paidCount() const;

private:
    void OnCardStartFlip(LuckyCard& card);
    void OnCardFlipped(LuckyCard& card);
    // Grants the card's reward once (cash through the game manager's blast, items saved).
    void Pay(LuckyCard& card, bool withEffects);
    void SetBlocker(bool on);
    void Leave(const char* button);

    bool _requestPending = false;
    bool _loseItReady = false;
    bool _blocking = false;
    int _turned = 0;
};
