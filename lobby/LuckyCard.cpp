/*
 * Turns a lucky card over once and shows the face of its reward. A click passes the owner's
 * canTurn check and goes through the free-or-ad step to Turn, which locks the card, reports the
 * start and runs the flip routine; the finish is reported when that routine ends. SetupReward
 * stores the reward and picks the face, and must come before the finish, where the reward's type
 * decides the check mark. The owner supplies the callbacks, and unset ones are skipped.
 */
#include "lobby/LuckyCard.h"

#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/SceneBehaviours.h"
#include "lobby/RewardIcons.h"
#include "lobby/RewardTurns.h"

#include <algorithm>
#include <cmath>
#include <string>

const char* CardTypeName(CardType type) {
    switch (type) {
        case CardType::CASH: return "CASH";
        case CardType::DECAL: return "DECAL";
        case CardType::SUIT: return "SUIT";
        case CardType::HELMET: return "HELMET";
    }
    // Reached only by a value outside the enum, such as one cast from an int.
    return "CASH";
}

namespace {

void SetActive(engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

}  // namespace

// ---- turning ----------------------------------------------------------------------------------------

engine::Routine CardController::FlipCard() {
    const bool wasUncovered = uncovered;
    // Switched before the turn begins, so Uncovered() already tells the final state while the card
    // is still moving.
    uncovered = !uncovered;
    const float start = wasUncovered ? 180.0f : 0.0f;
    const float end = wasUncovered ? 0.0f : 180.0f;
    // Both directions come to +180: from 0 to 180 directly, and from 180 to 0 as -180 + 360. The
    // card therefore keeps turning the same way, the second time from 180 up to 360.
    float d = std::fmod(end - start + 360.0f, 360.0f);
    if (d > 180) d -= 360;
    engine::Transform* tr = transform();
    float t = 0;
    const float length = flippingTime > 0 ? flippingTime : 0.0f;
    do {
        t += engine::Time::deltaTime();
        const float fraction = length > 0 ? std::clamp(t / length, 0.0f, 1.0f) : 1.0f;
        const float angle = start + d * fraction;
        tr->SetEulerAngles(engine::Vector3(0, angle, 0));
        const float a = std::fmod(angle + 360.0f, 360.0f);
        // The faces swap once the card has passed its edge, at 90 on the way to 180 or at 270 on
        // the way to 360. The end angles 180 and 0 lie outside both ranges, so the fraction test
        // sets the faces there, also when a long frame jumps straight to the end.
        if ((a >= 90 && a < 180) || (a >= 270 && a < 360) || fraction >= 1) {
            SetActive(frontFaceGO.get(), !uncovered);
            SetActive(backFaceGO.get(), uncovered);
        }
        // Tested before the wait, so a flipping time of zero finishes in the first pass without
        // losing a frame.
        if (t >= length) break;
        co_await engine::WaitForNextFrame();
    } while (true);
}

// ---- faces -----------------------------------------------------------------------------------------

void GreyCard::SetGrey(bool grey) {
    for (const auto& graphic : greyableGraphics)
        if (engine::Image* image = graphic.get()) image->color = grey ? greyMat : engine::Color::white();
}

void CashCard::Init(int cash) {
    if (engine::Text* text = cashText.get()) text->text = std::to_string(cash);
}

void DecalCard::Init(int bike, int decal) {
    GameData* data = GameData::instance();
    const GameData::DecalStoreData* store = data ? data->GetDecalStoreData(bike) : nullptr;
    RewardIcons::Show(decalBanner.get(), store ? store->GetRewardBanner(decal) : std::string());
}

void SuitCard::Init(int id) {
    const GameData* data = GameData::instance();
    // Icons are listed from the default suit on: if its id were 100, id 102 would take the icon at
    // index 2. Helmets follow the same rule.
    if (data) RewardIcons::Show(suitIcon.get(), RewardIcons::NameAt(data->suitIcons, id - data->defaultSuitID));
}

void HelmetCard::Init(int id) {
    const GameData* data = GameData::instance();
    if (data) RewardIcons::Show(helmetIcon.get(), RewardIcons::NameAt(data->helmetIcons, id - data->defaultHelmetID));
}

// ---- the card ---------------------------------------------------------------------------------------

void LuckyCard::Awake() {
    if (engine::Button* button = cardButton.get())
        button->onClick += [self = engine::Ref<LuckyCard>(this)] {
            if (self) self->OnClickCard();
        };
}

void LuckyCard::SetupReward(const LuckyCardReward& r) {
    reward = r;
    EnableCard(r.type);
    switch (r.type) {
        case CardType::CASH: if (cashCard) cashCard->Init(r.amount); break;
        case CardType::DECAL: if (decalCard) decalCard->Init(r.bike, r.itemID); break;
        case CardType::SUIT: if (suitCard) suitCard->Init(r.itemID); break;
        case CardType::HELMET: if (helmetCard) helmetCard->Init(r.itemID); break;
    }
}

void LuckyCard::EnableCard(CardType type) {
    SetActive(cashCardGO.get(), type == CardType::CASH);
    SetActive(decalCardGO.get(), type == CardType::DECAL);
    SetActive(suitCardGO.get(), type == CardType::SUIT);
    SetActive(helmetCardGO.get(), type == CardType::HELMET);
}

void LuckyCard::OnClickCard() {
    if (isFlipped || (canTurn && !canTurn(*this))) return;
    TurnFreeOrForAd(
        isFree && (!freeTurnOpen || freeTurnOpen()), requestPending, setRequestPending,
        [self = engine::Ref<LuckyCard>(this)] {
            if (self) self->Turn();
        },
        "lucky_card");
}

void LuckyCard::Turn() {
    // Tested again because a rewarded request can return after the card has turned or the owner
    // has stopped allowing turns.
    if (isFlipped || (canTurn && !canTurn(*this))) return;
    // Set before the callback and the coroutine, so a second call during either one returns above.
    isFlipped = true;
    _turning = true;
    SetActive(rootButton.get(), false);
    if (onCardStartFlip) onCardStartFlip(*this);
    StartCoroutine(CoFlipCard());
}

engine::Routine LuckyCard::CoFlipCard() {
    if (CardController* controller = cardController.get()) co_await controller->FlipCard();
    // Cleared before the finish callback, so the owner sees this card as done. Without a
    // controller this happens at once.
    _turning = false;
    if (onCardFinishFlip) onCardFinishFlip(*this);
    SetActive(checkGO.get(), reward.type == CardType::CASH);
}

void LuckyCard::NotFreeAnymore() {
    isFree = false;
    SetActive(freeButtonGO.get(), false);
    SetActive(adsButtonGO.get(), true);
}

void LuckyCard::SetGrey() {
    // The casts give the four face types one common pointer type; a missing face stays null and is
    // skipped. Hidden faces are tinted too, so the grey doesn't depend on which one is shown.
    for (GreyCard* face : {static_cast<GreyCard*>(cashCard.get()), static_cast<GreyCard*>(decalCard.get()),
                           static_cast<GreyCard*>(suitCard.get()), static_cast<GreyCard*>(helmetCard.get())})
        if (face) face->SetGrey(true);
}
