/*
 * Finds an item to offer for a won round and grants it when a rewarded ad pays. CanShow picks the
 * item through TryShow, which stores the offer and dresses the popup; Show relies on that answer.
 * A claim passes the kind and id by value into the ad's reward callback, so the grant no longer
 * depends on the popup or on a later offer. GrantItem then changes GameData inside a single
 * PlayerPrefsTool save.
 */
#include "lobby/TournamentItemRewardPopup.h"

#include "data/GameData.h"
#include "data/PlayerPrefsTool.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "lobby/ClickBinding.h"
#include "services/IAAController.h"

namespace {

using RewardType = TournamentRoundData::RewardType;

// The item becomes owned (unless it already is) and worn; the owned list and the selection reach
// the store in one write.
void GrantItem(RewardType type, int id) {
    GameData* data = GameData::instance();
    if (!data) return;
    PlayerPrefsTool::Save([&] {
        if (type == RewardType::Suit) {
            // An id that came to be owned before the reward arrived leaves here, ahead of
            // AddPurchaseSuit, so it is not added twice.
            if (data->ContainsPurchaseSuit(id)) {
                data->SavePurchaseSuitByID(id);
                return true;
            }
            const int index = data->AddPurchaseSuit(id);
            // Passing through -1 makes the next assignment a change of value even if the same
            // index was selected before.
            data->selectPurchaseSuitIndex(-1);
            data->selectPurchaseSuitIndex(index);
            data->SavePurchaseSuits();
            data->SaveSelectPurchaseSuitIndex();
        } else {
            if (data->ContainsPurchaseHelmet(id)) {
                data->SavePurchaseHelmetByID(id);
                return true;
            }
            const int index = data->AddPurchaseHelmet(id);
            data->selectPurchaseHelmetIndex(-1);
            data->selectPurchaseHelmetIndex(index);
            data->SavePurchaseHelmets();
            data->SaveSelectPurchaseHelmetIndex();
        }
        return true;
    });
    engine::Debug::LogFormat("[TournamentItemRewardPopup] {} {} claimed and worn.", type == RewardType::Suit ? "suit" : "helmet",
                             id);
}

}  // namespace

void TournamentItemRewardPopup::Awake() {
    if (_bound) return;
    _bound = true;
    // Both buttons hide the popup; the claim then asks for the ad of the item on offer.
    BindClick<TournamentItemRewardPopup>(loseBtn.get(), this, [](TournamentItemRewardPopup& p) { p.Hide(); });
    BindClick<TournamentItemRewardPopup>(claimBtn.get(), this, [](TournamentItemRewardPopup& p) {
        p.Hide();
        // Hiding leaves the offer fields as they are; -1 means none was found or it has been
        // claimed already.
        if (p._offerId >= 0) p.Claim(p._offerType, p._offerId);
    });
}

bool TournamentItemRewardPopup::CanShow(const TournamentRoundData& round) {
    // Cleared first, so a round without an item, or a search that finds none, leaves no earlier
    // offer behind.
    _offerId = -1;
    if (!round.hasExtraReward) {
        canShow = false;
    } else if (round.extraReward.type == RewardType::Suit) {
        canShow = TryShowSuit(round.extraReward.GID, round.extraReward.CID);
    } else {
        canShow = TryShowHelmet(round.extraReward.GID, round.extraReward.CID);
    }
    return canShow;
}

bool TournamentItemRewardPopup::TryShowSuit(int GID, int CID) { return TryShow(RewardType::Suit, GID, CID); }

bool TournamentItemRewardPopup::TryShowHelmet(int GID, int CID) { return TryShow(RewardType::Helmet, GID, CID); }

// The round's item, or the next number of its group the player does not own yet.
bool TournamentItemRewardPopup::TryShow(RewardType type, int GID, int CID) {
    GameData* data = GameData::instance();
    if (!data) return false;
    const bool suit = type == RewardType::Suit;
    // Starts at CID and counts up: with 2 and 3 owned, a start at 2 offers 4 if it exists. The
    // first number without an id ends the search, which does not look past a gap in the numbering.
    for (int cid = CID;; ++cid) {
        const int id = suit ? data->GetSuitIDByGIDAndCID(GID, cid) : data->GetHelmetIDByGIDAndCID(GID, cid);
        if (id < 0) return false;
        if (suit ? data->ContainsPurchaseSuit(id) : data->ContainsPurchaseHelmet(id)) continue;
        _offerId = id;
        _offerType = type;
        if (engine::Text* name = itemName.get()) name->text = suit ? SUIT_NAME : HELMET_NAME;
        if (engine::Image* icon = itemIcon.get()) {
            const auto& names = suit ? data->SuitIcons() : data->HelmetIcons();
            // An id past the end of the icon list still makes an offer, with an empty icon name.
            const std::string iconName = id < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(id)] : std::string();
            icon->sprite = iconFor ? iconFor(type, id, iconName) : nullptr;
            icon->rectTransform()->SetSizeDelta(suit ? suitIconSize : helmetIconSize);
        }
        return true;
    }
}

void TournamentItemRewardPopup::Show() {
    if (!canShow) return;
    // Set before activation, so the popup does not flash at the alpha its last fade reached.
    if (engine::CanvasGroup* group = canvasGroup.get()) group->alpha = 0;
    gameObject()->SetActive(true);
    if (engine::CanvasGroup* group = canvasGroup.get()) engine::UITweens::Fade(group, 1, FADE_TIME);
}

void TournamentItemRewardPopup::Hide() { gameObject()->SetActive(false); }

void TournamentItemRewardPopup::ClaimSuit(int id) { Claim(RewardType::Suit, id); }

void TournamentItemRewardPopup::ClaimHelmet(int id) { Claim(RewardType::Helmet, id); }

void TournamentItemRewardPopup::Claim(RewardType type, int id) {
    // The offer is used by this request: a second press of a shown popup asks for nothing more.
    if (_offerId == id && _offerType == type) _offerId = -1;
    // Shared by the copies of this claim's reward callback, while another claim gets a flag of its
    // own.
    auto granted = std::make_shared<bool>(false);
    InAppAdvertising::IAAController::ShowRewardAds(
        nullptr,
        [type, id, granted] {
            if (*granted) return;
            *granted = true;
            GrantItem(type, id);
        },
        type == RewardType::Suit ? CLAIM_SUIT_PLACEMENT : CLAIM_HELMET_PLACEMENT);
}
