#pragma once
// The result's offer of a won round's extra item: a suit or helmet the player does not own yet,
// claimed for a rewarded ad. The result screen asks CanShow once per won round (its answer also
// picks the round's cash table); the reward panel calls Show and waits until the popup is hidden.
//
// One offer at a time: a later CanShow replaces the earlier offer instead of adding a second claim,
// and the ad's reward adds the item once, however often the ad layer calls it.
#include "data/TournamentGameData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Sprite;
class Text;
}  // namespace engine

class TournamentItemRewardPopup : public engine::Behaviour {
public:
    using RewardType = TournamentRoundData::RewardType;
    static constexpr const char* SUIT_NAME = "Outfit";
    static constexpr const char* HELMET_NAME = "Helmet";
    static constexpr const char* CLAIM_SUIT_PLACEMENT = "tournament_claim_suit";
    static constexpr const char* CLAIM_HELMET_PLACEMENT = "tournament_claim_helmet";
    static constexpr float FADE_TIME = 0.5f;

    engine::Ref<engine::Image> itemIcon;
    engine::Ref<engine::Text> itemName;
    engine::Ref<engine::Button> claimBtn;
    engine::Ref<engine::Button> loseBtn;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Vector2 suitIconSize{260, 300};
    engine::Vector2 helmetIconSize{260, 260};
    bool canShow = false;
    // The picture of a catalogue item by its kind, id and icon name (set by the content).
    std::function<std::shared_ptr<engine::Sprite>(RewardType, int id, const std::string& iconName)> iconFor;

    // Whether the round's item can be offered (the round has one and the player lacks it, or a
    // later number of its group); remembered for Show.
    bool CanShow(const TournamentRoundData& round);
    bool TryShowSuit(int GID, int CID);
    bool TryShowHelmet(int GID, int CID);
    // Fades the popup in when CanShow said so.
    void Show();
    // The rewarded ad for the item; its reward adds the item and wears it (one store write).
    void ClaimSuit(int id);
    void ClaimHelmet(int id);

    // The item on offer (-1 for none) and its kind.
    int offeredId() const { return _offerId; }
    RewardType offeredType() const { return _offerType; }

    void Awake() override;

private:
    bool TryShow(RewardType type, int GID, int CID);
    void Claim(RewardType type, int id);
    void Hide();

    bool _bound = false;
    int _offerId = -1;
    RewardType _offerType = RewardType::Suit;
};
