#pragma once
// One lucky card: a face-down card that turns over once, showing the face of the reward it was
// given as it turned (cash, a decal banner, a suit or a helmet), and the controller that turns it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/time/Routine.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class Scaler;

enum class CardType { CASH = 0, DECAL = 1, SUIT = 2, HELMET = 3 };
const char* CardTypeName(CardType type);

class LuckyCardReward {
public:
    CardType type = CardType::CASH;
    int bike = 0;
    int itemID = 0;
    int amount = 0;
    bool free = false;
};

// Turns the card's transform half a turn about its y axis, swapping the faces at the edge.
class CardController : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> frontFaceGO;
    engine::Ref<engine::GameObject> backFaceGO;
    float flippingTime = 3;
    bool uncovered = true;

    bool Uncovered() const { return uncovered; }
    engine::Routine FlipCard();
};

// The faces. A grey face tints its graphics (the grey material of the art).
class GreyCard : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Image>> greyableGraphics;
    engine::Color greyMat = engine::Color(0.45f, 0.45f, 0.45f, 1);
    void SetGrey(bool grey);
};
class CashCard : public GreyCard {
public:
    engine::Ref<engine::Text> cashText;
    void Init(int cash);
};
class DecalCard : public GreyCard {
public:
    engine::Ref<engine::Image> decalBanner;
    void Init(int bike, int decal);
};
class SuitCard : public GreyCard {
public:
    engine::Ref<engine::Image> suitIcon;
    void Init(int id);
};
class HelmetCard : public GreyCard {
public:
    engine::Ref<engine::Image> helmetIcon;
    void Init(int id);
};

class LuckyCard : public engine::Behaviour {
public:
    using CardAction = std::function<void(LuckyCard&)>;
    CardAction onCardStartFlip, onCardFinishFlip;
    // Asked before a turn starts: whether this card may turn now, and whether for free.
    std::function<bool(LuckyCard&)> canTurn;
    std::function<bool()> freeTurnOpen;
    // A rewarded request for a card of the panel is on its way.
    std::function<bool()> requestPending;
    std::function<void(bool)> setRequestPending;

    engine::Ref<CardController> cardController;
    engine::Ref<engine::Button> cardButton;
    engine::Ref<engine::GameObject> rootButton;
    engine::Ref<engine::GameObject> freeButtonGO, adsButtonGO, checkGO;
    engine::Ref<engine::GameObject> cashCardGO, decalCardGO, suitCardGO, helmetCardGO;
    engine::Ref<CashCard> cashCard;
    engine::Ref<DecalCard> decalCard;
    engine::Ref<SuitCard> suitCard;
    engine::Ref<HelmetCard> helmetCard;
    engine::Ref<Scaler> scaler;
    LuckyCardReward reward;
    bool isFree = true;
    bool isFlipped = false;
    // The reward was granted (set by the panel).
    bool paid = false;

    const LuckyCardReward& RewardData() const { return reward; }
    bool IsFree() const { return isFree; }
    bool IsFlipped() const { return isFlipped; }
    // Turning, from the start of the turn to the end of its routine.
    bool turning() const { return _turning; }

    void Awake() override;
    void SetupReward(const LuckyCardReward& r);
    void EnableCard(CardType type);
    void OnClickCard();
    void NotFreeAnymore();
    void SetGrey();

private:
    // Starts the turn once: a second call (a second reward, a double tap) does nothing.
    void Turn();
    engine::Routine CoFlipCard();
    bool _turning = false;
};
