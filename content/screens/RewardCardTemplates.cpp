// The finish canvas's lucky cards and loot box: three cards with backs and four faces, FREE and AD
// button faces, the cash counter, CLAIM and LOSE IT; three chests whose entrance, opening and final
// animations are keyed clips, with their FREE and AD buttons and the "+n" over an opened chest.
#include "content/screens/ResultPanelTemplates.h"
#include "content/ui/UiBits.h"

#include "content/lobby/RewardPictures.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/SceneBehaviours.h"
#include "lobby/LootBoxPanel.h"
#include "lobby/LuckyCardPanel.h"
#include "lobby/RewardPanel.h"
#include "lobby/UIAnimationAnchoredPos.h"
#include "lobby/UIAnimationAnchoredPosTwoWay.h"
#include "lobby/UIAnimationCanvasGroup.h"

#include <memory>
#include <string>

namespace content {

namespace {

const Color kCardBack(0.55f, 0.12f, 0.16f, 1);
const Color kCardFace(0.95f, 0.93f, 0.88f, 1);
const Color kGold(1.0f, 0.8f, 0.2f, 1);
// Shared by the AD faces of the cards and the chests; the FREE faces of both use kGoButton, so the
// two offers stay told apart by the same colours in each panel.
const Color kAd(0.55f, 0.3f, 0.85f, 1);
const Color kWood(0.5f, 0.3f, 0.14f, 1);

engine::Button* BigButton(const char* name, engine::Transform* parent, UIPlace place, const char* label, Color color) {
    engine::Button* button = UIFactory::NewButton(name, parent, place, label, color);
    // The label is looked up among the button's children, and a button without one is left as it
    // is.
    if (auto* text = button->GetComponentInChildren<engine::Text>(true)) text->fontSize = 36;
    return button;
}

// The cash counter that slides down from above the top edge.
engine::Image* CashFrame(engine::Transform* parent, engine::Text*& counter, engine::Transform*& coin) {
    // Placed 120 above the top edge and only 90 high, so the whole frame starts out of view. The
    // counter text and the coin's transform go back through the reference parameters, for the
    // panel that owns the frame to store.
    engine::Image* frame = UIFactory::NewImage("CashFrame", parent, UIPlace::At({0.5f, 1}, {0, 120}, {420, 90}), kPopupFrame);
    frame->raycastTarget = false;
    engine::Image* icon = Picture("Coin", frame->transform(), UIPlace::At({0, 0.5f}, {55, 0}, {64, 64}), kGold);
    icon->sprite = RewardPicture("cash");
    coin = icon->transform();
    counter = Caption("CashText", frame->transform(), UIPlace::At({0.5f, 0.5f}, {30, 0}, {300, 70}), "0", 46, kGold);
    return frame;
}

// ---- cards ----------------------------------------------------------------------------------------

template <class Face>
Face* CardFace(const char* name, engine::Transform* front, engine::GameObject*& go, const char* caption) {
    // Makes one hidden face that fills the card's front. The caller gets the node through go and
    // the typed component as the result, and adds the face's own picture under that node.
    engine::RectTransform* node = UIFactory::NewNode(name, front, UIPlace::Fill());
    go = Hidden(node->gameObject());
    Caption("Caption", node->transform(), UIPlace::At({0.5f, 0}, {0, 50}, {260, 50}), caption, 32, Color(0.2f, 0.2f, 0.25f, 1));
    return node->gameObject()->AddComponent<Face>();
}

// A card has its back and its front in the same place, and the four possible faces are stacked
// under the front. All of them are built in advance and stored in LuckyCard, so showing a prize
// needs only the right face switched on and its fields filled.
LuckyCard* BuildCard(int index, engine::Transform* parent, float x) {
    engine::RectTransform* root = UIFactory::NewNode("Card" + std::to_string(index + 1), parent,
                                                     UIPlace::At({0.5f, 0.5f}, {x, -10}, {300, 420}));
    engine::GameObject* go = root->gameObject();
    auto* card = go->AddComponent<LuckyCard>();
    auto* controller = go->AddComponent<CardController>();
    card->cardController = controller;
    auto* scaler = go->AddComponent<Scaler>();
    // Grows the card by 5 percent, from 300 x 420 to 315 x 441. The scaler is left disabled, so
    // the card keeps its normal size until something enables it.
    scaler->end = engine::Vector3(1.05f, 1.05f, 1);
    scaler->SetEnabled(false);
    card->scaler = scaler;
    engine::Transform* t = root->transform();

    engine::Image* back = Picture("Back", t, UIPlace::Fill(), kCardBack);
    Picture("Inlay", back->transform(), UIPlace::Fill(18), Color(0.7f, 0.18f, 0.22f, 1));
    Caption("Mark", back->transform(), UIPlace::Fill(), "?", 150, kGold);
    controller->backFaceGO = back->gameObject();

    engine::Image* front = Picture("Front", t, UIPlace::Fill(), kCardFace);
    // The back stays active and the front is hidden, so the card starts face down.
    controller->frontFaceGO = Hidden(front->gameObject());
    engine::Transform* f = front->transform();
    // Reused for the four faces: each CardFace call overwrites it, so a face's object must be
    // stored and its children added before the next call.
    engine::GameObject* faceGO = nullptr;

    auto* cash = CardFace<CashCard>("CashCard", f, faceGO, "CASH");
    card->cashCardGO = faceGO;
    engine::Image* coin = Picture("Coin", faceGO->transform(), UIPlace::At({0.5f, 0.5f}, {0, 70}, {130, 130}), kGold);
    coin->sprite = RewardPicture("cash");
    cash->cashText = Caption("CashText", faceGO->transform(), UIPlace::At({0.5f, 0.5f}, {0, -50}, {280, 80}), "0", 60,
                             Color(0.75f, 0.5f, 0.05f, 1));
    // Just the picture is listed as greyable, here and on the other three faces; the captions and
    // the cash amount are not in the list.
    cash->greyableGraphics.emplace_back(coin);
    card->cashCard = cash;

    auto* decal = CardFace<DecalCard>("DecalCard", f, faceGO, "NEW DECAL");
    card->decalCardGO = faceGO;
    // No sprite is set here. The white tint lets whichever sprite is assigned later keep its own
    // colours, and the same goes for the suit and helmet icons.
    decal->decalBanner = Picture("DecalBanner", faceGO->transform(), UIPlace::At({0.5f, 0.5f}, {0, 30}, {260, 130}), Color::white());
    decal->greyableGraphics.emplace_back(decal->decalBanner);
    card->decalCard = decal;

    auto* suit = CardFace<SuitCard>("SuitCard", f, faceGO, "NEW SUIT");
    card->suitCardGO = faceGO;
    suit->suitIcon = Picture("SuitIcon", faceGO->transform(), UIPlace::At({0.5f, 0.5f}, {0, 30}, {200, 200}), Color::white());
    suit->greyableGraphics.emplace_back(suit->suitIcon);
    card->suitCard = suit;

    auto* helmet = CardFace<HelmetCard>("HelmetCard", f, faceGO, "NEW HELMET");
    card->helmetCardGO = faceGO;
    helmet->helmetIcon = Picture("HelmetIcon", faceGO->transform(), UIPlace::At({0.5f, 0.5f}, {0, 30}, {200, 200}), Color::white());
    helmet->greyableGraphics.emplace_back(helmet->helmetIcon);
    card->helmetCard = helmet;

    engine::Image* tick = Picture("Check", t, UIPlace::At({1, 1}, {-30, -30}, {64, 64}), kGoButton);
    Caption("Text", tick->transform(), UIPlace::Fill(), "OK", 28);
    card->checkGO = Hidden(tick->gameObject());

    // The tap target over the whole card, with its FREE or AD face at the bottom.
    engine::RectTransform* buttons = UIFactory::NewNode("Buttons", t, UIPlace::Fill());
    // The tap target and both button faces hang under this one node, so switching it off removes
    // them together.
    card->rootButton = buttons->gameObject();
    // Fully transparent: it gives the button a target graphic as large as the card without
    // covering the picture beneath.
    engine::Image* tap = UIFactory::NewImage("Turn", buttons->transform(), UIPlace::Fill(), Color(1, 1, 1, 0));
    auto* button = tap->gameObject()->AddComponent<engine::Button>();
    button->targetGraphic = tap;
    card->cardButton = button;
    // The FREE and AD faces share one position and neither gets a button of its own; the single
    // button above serves both. A new card shows FREE, with AD hidden, and the two should not be
    // active together.
    engine::Image* freeFace = Picture("Free", buttons->transform(), UIPlace::At({0.5f, 0}, {0, -40}, {220, 70}), kGoButton);
    Caption("Text", freeFace->transform(), UIPlace::Fill(), "FREE", 36);
    card->freeButtonGO = freeFace->gameObject();
    engine::Image* adFace = Picture("Ad", buttons->transform(), UIPlace::At({0.5f, 0}, {0, -40}, {220, 70}), kAd);
    Caption("Text", adFace->transform(), UIPlace::Fill(), "AD", 36);
    card->adsButtonGO = Hidden(adFace->gameObject());
    return card;
}

// Builds the controller for the cards' entrance, with a single state. The scale goes from 0.2 at
// time 0 to 1.08 at 0.3, then settles at 1 at 0.45, which gives a small overshoot. The three times
// pair with the three values by position, so a key must be added to both lists.
std::shared_ptr<engine::AnimatorController> CardsOpening() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = LuckyCardPanel::OPEN_STATE;
    // The track finds its target by name: it must match the "Cards" node that BuildLuckyCardPanel
    // creates under the object with the animator. The three cards are children of that node and so
    // scale as one group.
    clip->AddTrack("Cards", engine::ClipProperty::LocalScale, {0, 0.3f, 0.45f},
                   {engine::Vector4(0.2f, 0.2f, 1, 0), engine::Vector4(1.08f, 1.08f, 1, 0), engine::Vector4(1, 1, 1, 0)});
    auto controller = std::make_shared<engine::AnimatorController>();
    // The state and its clip both take their name from the LuckyCardPanel constant, so the panel's
    // code and this controller cannot drift apart.
    controller->AddState(LuckyCardPanel::OPEN_STATE, clip);
    return controller;
}

// ---- chests ---------------------------------------------------------------------------------------

std::shared_ptr<engine::AnimationClip> ChestClip(const char* name, const std::string& path, engine::ClipProperty property,
                                                 std::vector<float> times, std::vector<engine::Vector4> values) {
    // Wraps one animated property in a named clip. The times and values are taken by value and
    // moved into the track; both lists need the same length.
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->AddTrack(path, property, std::move(times), std::move(values));
    return clip;
}

// The chest's picture, its tick, its cash text and its button are separate branches under the
// root. The clips sit on the picture's node, so the entrance scale does not touch the tick, the
// text or the button.
LootBoxUI* BuildChest(int index, engine::Transform* parent, float x) {
    engine::RectTransform* root =
        UIFactory::NewNode("Chest" + std::to_string(index + 1), parent, UIPlace::At({0.5f, 0.5f}, {x, 0}, {320, 420}));
    auto* chest = root->gameObject()->AddComponent<LootBoxUI>();
    // Staggers the chests: with indices 0, 1 and 2 the delays are 0, 0.25 and 0.5.
    chest->delay = 0.25f * static_cast<float>(index);
    engine::Transform* t = root->transform();

    engine::RectTransform* body = UIFactory::NewNode("Graphic", t, UIPlace::At({0.5f, 0.5f}, {0, 40}, {260, 220}));
    chest->chestGO = body->gameObject();
    Picture("Base", body->transform(), UIPlace::At({0.5f, 0}, {0, 65}, {260, 130}), kWood);
    Picture("Band", body->transform(), UIPlace::At({0.5f, 0}, {0, 90}, {260, 16}), kGold);
    // The name is used as the track path in the "open" and "end" clips below, so renaming this
    // node means changing them too.
    engine::Image* lid = Picture("Lid", body->transform(), UIPlace::At({0.5f, 0}, {0, 160}, {270, 70}), Color(0.6f, 0.36f, 0.16f, 1));
    Picture("Lock", lid->transform(), UIPlace::At({0.5f, 0}, {0, 6}, {34, 34}), kGold);
    engine::RectTransform* center = UIFactory::NewNode("Center", body->transform(), UIPlace::At({0.5f, 0}, {0, 120}, {10, 10}));
    // A bare node with no picture, kept as a position inside the chest. Being a child of the body,
    // it moves and scales with it.
    chest->center = center;
    auto* skeleton = body->gameObject()->AddComponent<engine::SkeletonAnimation>();
    using V = engine::Vector4;
    // The entrance overshoots to 1.12 at 0.35 and settles at 1 at 0.5. In "open" the lid shakes 8
    // to the left, then 8 to the right, and then lifts to a height of 10 at 0.7. "end" begins at
    // that same height of 10 and raises the lid to 60, so the two play one after the other without
    // a jump; change the last key of one together with the first key of the other.
    skeleton->animations = {
        ChestClip("start", "", engine::ClipProperty::LocalScale, {0, 0.35f, 0.5f}, {V(0, 0, 1, 0), V(1.12f, 1.12f, 1, 0), V(1, 1, 1, 0)}),
        ChestClip("open", "Lid", engine::ClipProperty::LocalPosition, {0, 0.2f, 0.45f, 0.7f},
                  {V(0, -50, 0, 0), V(-8, -44, 0, 0), V(8, -50, 0, 0), V(0, 10, 0, 0)}),
        ChestClip("end", "Lid", engine::ClipProperty::LocalPosition, {0, 0.4f}, {V(0, 10, 0, 0), V(0, 60, 0, 0)})};
    chest->skeletonAnimation = skeleton;

    engine::Image* tick = Picture("Check", t, UIPlace::At({1, 1}, {-40, -40}, {60, 60}), kGoButton);
    Caption("Text", tick->transform(), UIPlace::Fill(), "OK", 26);
    chest->checkGO = Hidden(tick->gameObject());
    // The image is transparent and only carries the text, so hiding this one object hides the
    // amount.
    engine::Image* cash = Picture("Cash", t, UIPlace::At({0.5f, 1}, {0, -40}, {260, 70}), Color(0, 0, 0, 0));
    chest->cashText = Caption("Text", cash->transform(), UIPlace::Fill(), "+0", 52, kGold);
    chest->cashGO = Hidden(cash->gameObject());

    // The button rises and fades in under the chest once it has landed.
    engine::RectTransform* buttonRoot = UIFactory::NewNode("OpenButton", t, UIPlace::At({0.5f, 0}, {0, 50}, {240, 90}));
    chest->openBtnGO = buttonRoot->gameObject();
    auto* group = buttonRoot->gameObject()->AddComponent<engine::CanvasGroup>();
    // Starts invisible although the object itself is active; the fade component holds this group
    // and works on it.
    group->alpha = 0;
    auto* fade = buttonRoot->gameObject()->AddComponent<UIAnimationCanvasGroup>();
    fade->canvasGroup = group;
    fade->duration = 0.3f;
    chest->buttonCGAnim = fade;
    auto* rise = buttonRoot->gameObject()->AddComponent<UIAnimationAnchoredPos>();
    rise->rectTransform = buttonRoot;
    rise->offset = Vector2(0, -60);
    // The same length as the fade, so that the movement and the fade end together when they are
    // started together.
    rise->duration = 0.3f;
    chest->buttonAPAnim = rise;
    engine::Button* open = UIFactory::NewButton("Open", buttonRoot->transform(), UIPlace::Fill(), "", kGoButton);
    chest->openBtn = open;
    // Both faces fill the same button, so one press target serves the two offers. FREE is active
    // at first and AD is hidden.
    engine::Image* freeFace = Picture("Free", open->transform(), UIPlace::Fill(), kGoButton);
    Caption("Text", freeFace->transform(), UIPlace::Fill(), "FREE", 38);
    chest->freeBtnGO = freeFace->gameObject();
    engine::Image* adFace = Picture("Ad", open->transform(), UIPlace::Fill(), kAd);
    Caption("Text", adFace->transform(), UIPlace::Fill(), "AD", 38);
    chest->adsBtnGO = Hidden(adFace->gameObject());
    return chest;
}

}  // namespace

engine::GameObject* BuildLuckyCardPanel(engine::Transform* parent) {
    // Called before the cards and the cash frame are built, since both ask RewardPicture for
    // "cash". The loot box builder calls it too, so neither panel relies on the other, and it runs
    // twice for one result screen.
    RegisterRewardPictures();
    // The object takes its name from a RewardPanel constant, so both classes use one spelling.
    engine::Image* backdrop = UIFactory::NewImage(RewardPanel::LUCKY_CARD_PANEL_NAME, parent, UIPlace::Fill(), Color(0, 0, 0, 0.8f));
    engine::GameObject* go = backdrop->gameObject();
    // Deactivated before the component is added, so the panel is inactive the whole time its
    // fields are being filled.
    go->SetActive(false);
    auto* panel = go->AddComponent<LuckyCardPanel>();
    engine::Transform* t = go->transform();
    Label("Title", t, UIPlace::At({0.5f, 1}, {0, -150}, {1000, 100}), "LUCKY CARDS", 76, kGold);
    Caption("Hint", t, UIPlace::At({0.5f, 1}, {0, -225}, {1000, 50}), "THE FIRST CARD IS FREE", 32, Color(0.8f, 0.82f, 0.9f, 1));

    engine::RectTransform* cards = UIFactory::NewNode("Cards", t, UIPlace::Fill());
    // The cards stand at x = -380, 0 and 380; at 300 wide they leave gaps of 80. Subtracting 1
    // centres the row for three cards only, so another count needs another offset.
    for (int i = 0; i < 3; ++i) panel->luckyCards.emplace_back(BuildCard(i, cards->transform(), (static_cast<float>(i) - 1) * 380.0f));
    auto* animator = go->AddComponent<engine::Animator>();
    animator->SetController(CardsOpening());
    // Left disabled so that the opening clip does not start by itself.
    animator->SetEnabled(false);
    panel->animator = animator;

    engine::Text* counter = nullptr;
    engine::Transform* coin = nullptr;
    // CashFrame fills counter and coin through its references, so they may be read only after this
    // call.
    panel->cashFrame = CashFrame(t, counter, coin)->rectTransform();
    // The frame waits at 120, so reaching this target is a slide of 190 downwards.
    panel->cashFrameTargetY = -70;
    panel->cashText = counter;
    panel->cashTarget = coin;

    engine::Image* holder = UIFactory::NewImage("RewardItem", t, UIPlace::Fill(), Color(0, 0, 0, 0.5f));
    // The holder spans the whole panel, so its image is kept out of raycasts and does not take
    // presses itself.
    holder->raycastTarget = false;
    // One group over the holder, so the shade, the title and whatever is put under it can be faded
    // together.
    panel->rewardItemCG = holder->gameObject()->AddComponent<engine::CanvasGroup>();
    Caption("Title", holder->transform(), UIPlace::At({0.5f, 0.5f}, {0, 290}, {900, 80}), "NEW ITEM!", 64, kGold);
    panel->rewardItemGO = Hidden(holder->gameObject());

    panel->claimBtn = BigButton("Claim", t, UIPlace::At({0.5f, 0}, {-220, 110}, {360, 100}), "CLAIM", kGoButton);
    // CLAIM and LOSE IT both start hidden. They stand at -220 and 220 with a width of 360, which
    // leaves 80 between them.
    Hidden(panel->claimBtn->gameObject());
    panel->loseItBtn = BigButton("LoseIt", t, UIPlace::At({0.5f, 0}, {220, 110}, {360, 100}), "LOSE IT", Color(0.3f, 0.33f, 0.4f, 1));
    Hidden(panel->loseItBtn->gameObject());
    return go;
}

engine::GameObject* BuildLootBoxPanel(engine::Transform* parent) {
    RegisterRewardPictures();
    engine::Image* backdrop = UIFactory::NewImage("LootBoxPanel", parent, UIPlace::Fill(), Color(0, 0, 0, 0.8f));
    engine::GameObject* go = backdrop->gameObject();
    // As with the card panel, the object goes inactive before its component and fields are set up.
    go->SetActive(false);
    auto* panel = go->AddComponent<LootBoxPanel>();
    engine::Transform* t = go->transform();
    Label("Title", t, UIPlace::At({0.5f, 1}, {0, -150}, {1000, 100}), "LOOT BOX", 76, kGold);
    engine::RectTransform* chests = UIFactory::NewNode("Chests", t, UIPlace::Fill());
    // The count comes from LootBoxPanel, but the offset assumes three boxes: x is -420, 0 and 420,
    // with gaps of 100 between chests 320 wide. A fourth would land at 840 and leave the row off
    // centre.
    for (int i = 0; i < LootBoxPanel::BOXES_COUNT; ++i)
        panel->boxes.emplace_back(BuildChest(i, chests->transform(), (static_cast<float>(i) - 1) * 420.0f));

    engine::Text* counter = nullptr;
    engine::Transform* coin = nullptr;
    engine::Image* frame = CashFrame(t, counter, coin);
    auto* slide = frame->gameObject()->AddComponent<UIAnimationAnchoredPosTwoWay>();
    slide->rectTransform = frame->rectTransform();
    // Unlike the card panel, which keeps the frame above the edge and stores a target, this one
    // puts the frame at its shown place, -70. The offset of 190 leads back to 120, where CashFrame
    // had put it, so the two numbers must be changed together.
    frame->rectTransform()->SetAnchoredPosition(Vector2(0, -70));
    slide->offset = Vector2(0, 190);
    slide->duration = 0.3f;
    panel->cashAnimation = slide;
    // Hidden as well as given a slide, so the frame must be activated before its movement can be
    // seen.
    Hidden(frame->gameObject());
    panel->cashTargetText = counter;
    panel->cashTarget = coin;

    engine::Image* holder = UIFactory::NewImage("RewardItem", t, UIPlace::Fill(), Color(0, 0, 0, 0.5f));
    holder->raycastTarget = false;
    panel->rewardItemCG = holder->gameObject()->AddComponent<engine::CanvasGroup>();
    Caption("Title", holder->transform(), UIPlace::At({0.5f, 0.5f}, {0, 250}, {900, 80}), "NEW DECAL!", 64, kGold);
    engine::Image* banner = Picture("RewardImage", holder->transform(), UIPlace::At({0.5f, 0.5f}, {0, 0}, {520, 260}), Color::white());
    // The image and its game object are stored separately: one to receive the sprite, the other to
    // switch the banner on and off without touching the title.
    panel->rewardImage = banner;
    panel->rewardImageGO = banner->gameObject();
    panel->rewardItemGO = Hidden(holder->gameObject());

    panel->closeBtn = BigButton("Close", t, UIPlace::At({1, 1}, {-110, -110}, {120, 100}), "X", Color(0.75f, 0.2f, 0.2f, 1));
    // Both X and CLAIM start hidden, so a newly opened panel offers just the chests' own buttons.
    Hidden(panel->closeBtn->gameObject());
    panel->claimBtn = BigButton("Claim", t, UIPlace::At({0.5f, 0}, {0, 100}, {360, 100}), "CLAIM", kGoButton);
    Hidden(panel->claimBtn->gameObject());
    // Transparent and as large as the panel, and created after the chests and buttons, so it
    // follows them in the child order. Add new controls before it to keep that order.
    engine::Image* blocker = UIFactory::NewImage("Blocker", t, UIPlace::Fill(), Color(0, 0, 0, 0));
    panel->blocker = Hidden(blocker->gameObject());
    return go;
}

}  // namespace content
