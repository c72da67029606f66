/*
 * Builds the knockout tournament's interface node by node and hands its components the parts they
 * drive. The entry card, the popups and the tutorial are kept inactive while their fields are
 * filled; the card and the tutorial are switched on at the end, while the two popups are returned
 * hidden. Building the entry card also builds a give-up popup on the overlay and links it to the
 * card. Item icons come from the shops' pictures when there is one, and are otherwise painted
 * pixel by pixel from the item's colour and group.
 */
#include "content/lobby/TournamentPanelsContent.h"
#include "content/ui/UiBits.h"

#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "lobby/Pictures.h"
#include "lobby/TournamentGiveUpPanel.h"
#include "lobby/TournamentItemRewardPopup.h"
#include "lobby/TournamentModeButton.h"
#include "lobby/TournamentModePanel.h"
#include "lobby/TournamentTutorialPanel.h"
#include "race/KnockoutGame.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace content {

namespace {

using engine::GameObject;
using engine::Transform;

const Color kCard(0.16f, 0.18f, 0.26f, 1);
const Color kAccent(0.76f, 0.98f, 0.07f, 1);
const Color kDone(0.15f, 0.7f, 0.3f, 1);
const Color kPending(0.32f, 0.34f, 0.42f, 1);
const Color kLost(0.85f, 0.22f, 0.18f, 1);
const Color kGold(1, 0.8f, 0.2f, 1);
const Color kDark(0.08f, 0.08f, 0.1f, 1);
// Tied to the round1, round2 and round3 fields of the entry card and the tutorial: another round
// needs another field in both, not just a larger number here.
constexpr int kRounds = 3;

GameObject* Node(const std::string& name, Transform* parent, const UIPlace& place) {
    return UIFactory::NewNode(name, parent, place)->gameObject();
}

// A tag: a coloured plate with a word on it.
GameObject* Tag(const std::string& name, Transform* parent, const UIPlace& place, Color color, const std::string& word,
                float size, Color textColor = Color::white()) {
    // The word is a child of the plate, so hiding the returned object hides both.
    engine::Image* tag = Picture(name, parent, place, color);
    Caption("Text", tag->transform(), UIPlace::Fill(), word, size, textColor);
    return tag->gameObject();
}

// A dimmed full-screen popup with a frame; returns the frame.
Transform* Popup(GameObject*& root, const char* name, Transform* parent, Vector2 size) {
    // The frame is a sibling made after the dim, so it is drawn over it, and the dim takes the
    // presses that miss the frame. The root goes back through the reference because callers must
    // deactivate it and add their component there, while the contents go into the returned frame.
    engine::RectTransform* node = UIFactory::NewNode(name, parent, UIPlace::Fill());
    UIFactory::NewImage("Dim", node->transform(), UIPlace::Fill(), kDimBackdrop)->raycastTarget = true;
    engine::Image* frame = UIFactory::NewImage("Frame", node->transform(), UIPlace::At({0.5f, 0.5f}, {}, size), kPopupFrame);
    root = node->gameObject();
    return frame->transform();
}

// The marks of one round: three pips, done, current and to come, under "ROUND n OF 3".
GameObject* RoundMark(int round, Transform* parent) {
    GameObject* mark = Node("Round" + std::to_string(round), parent, UIPlace::At({0.5f, 0.5f}, {0, 20}, {600, 150}));
    Caption("Text", mark->transform(), UIPlace::At({0.5f, 1}, {0, -30}, {600, 60}),
            "ROUND " + std::to_string(round) + " OF " + std::to_string(kRounds), 44);
    for (int i = 1; i <= kRounds; ++i) {
        // For round 2, pip 1 is green and says WON, pip 2 is in the accent colour with a dark 2,
        // and pip 3 is grey with a 3.
        const Color color = i < round ? kDone : (i == round ? kAccent : kPending);
        const std::string word = i < round ? "WON" : std::to_string(i);
        Tag("Pip" + std::to_string(i), mark->transform(), UIPlace::At({0.5f, 0}, {-150.0f + 150.0f * static_cast<float>(i - 1), 40}, {120, 56}),
            color, word, 28, i == round ? kDark : Color::white());
    }
    // Starts hidden, because the marks of all three rounds lie on the same spot of the card.
    mark->SetActive(false);
    return mark;
}

// ---- item pictures --------------------------------------------------------------------------------

Color ItemColor(const std::string& colorName) {
    // The match is exact, capitals included. An unknown or empty name falls through to the light
    // grey at the end.
    if (colorName == "Red") return Color(0.82f, 0.12f, 0.12f, 1);
    if (colorName == "Blue") return Color(0.14f, 0.36f, 0.86f, 1);
    if (colorName == "Black") return Color(0.12f, 0.12f, 0.14f, 1);
    if (colorName == "White") return Color(0.92f, 0.92f, 0.94f, 1);
    return Color(0.6f, 0.6f, 0.62f, 1);
}

// The stripe that sets the models of a kind apart, by group.
Color StripeColor(int group) {
    static const Color stripes[] = {Color(1, 1, 1, 1), Color(1, 0.8f, 0.1f, 1), Color(0.3f, 0.3f, 0.32f, 1),
                                    Color(0.2f, 0.9f, 0.9f, 1), Color(1, 0.45f, 0.05f, 1), Color(0.75f, 0.3f, 0.95f, 1)};
    // A negative group is raised to 0 before the cast, which would otherwise turn it into a huge
    // index. Larger groups wrap around the six colours: group 7 gives index 1, the yellow.
    return stripes[static_cast<std::size_t>(std::max(group, 0)) % std::size(stripes)];
}

std::shared_ptr<engine::Sprite> Paint(const std::string& name, int w, int h, const std::function<Color(float, float)>& at) {
    // Calls the function once a pixel with the pixel's centre as fractions of the size, so u and v
    // stay strictly between 0 and 1: in a width of 128 the first u is about 0.004 and the last
    // about 0.996. The drawings below treat a larger v as higher up.
    auto texture = std::make_shared<engine::Texture>(w, h, name);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            texture->SetPixel(x, y, at((static_cast<float>(x) + 0.5f) / static_cast<float>(w), (static_cast<float>(y) + 0.5f) / static_cast<float>(h)));
    // Applied once, after the last pixel has been set.
    texture->Apply();
    return std::make_shared<engine::Sprite>(name, texture, engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)));
}

// Scales the colour but keeps alpha, so a shaded part stays as opaque as the rest.
Color Shade(Color c, float f) { return Color(c.r * f, c.g * f, c.b * f, c.a); }

// A race suit seen from the front: a torso with sleeves, a collar and a stripe down the middle.
std::shared_ptr<engine::Sprite> SuitPicture(const std::string& name, Color body, Color stripe) {
    return Paint(name, 128, 148, [body, stripe](float u, float v) {
        // Distance from the middle line, so one set of tests draws both halves alike.
        const float x = std::fabs(u - 0.5f);
        const bool torso = v > 0.04f && v < 0.86f && x < 0.24f + 0.04f * v;
        // Starts at 0.2, inside the torso's edge, so no gap opens at the shoulder. The lower edge
        // climbs outward: at x = 0.2 the sleeve begins at v = 0.32, at x = 0.45 at v = 0.72.
        const bool sleeve = v > 0.32f && v < 0.84f && x >= 0.2f && x < 0.46f && (v - 0.32f) > (x - 0.2f) * 1.6f;
        const bool collar = v >= 0.82f && v < 0.92f && x < 0.12f;
        if (!(torso || sleeve || collar)) return Color(0, 0, 0, 0);
        // Tested before the stripe, so the stripe ends at the collar instead of running over it.
        if (collar) return Shade(body, 0.6f);
        if (torso && x < 0.05f) return stripe;
        // Full light at the middle line, falling to about 0.77 at the end of a sleeve, which makes
        // the flat shape look round.
        const float light = 0.75f + 0.25f * (1 - x * 2);
        return Shade(body, light);
    });
}

// A full-face helmet from the side: a dome, a dark visor and a stripe over the top.
std::shared_ptr<engine::Sprite> HelmetPicture(const std::string& name, Color shell, Color stripe) {
    return Paint(name, 128, 128, [shell, stripe](float u, float v) {
        const float dx = u - 0.5f, dy = v - 0.46f;
        const float r = std::sqrt(dx * dx + dy * dy);
        // A circle around (0.5, 0.46) that would reach down to v = 0.04; the cut at 0.1 gives it a
        // flat base.
        const bool dome = r < 0.42f && v > 0.1f;
        if (!dome) return Color(0, 0, 0, 0);
        // The visor: the front of the dome between brow and chin, its lower edge rounded.
        const float vx = u - 0.62f, vy = (v - 0.42f) * 1.6f;
        // Tested before the stripe, so the visor wins where the two overlap, for example at u =
        // 0.78, v = 0.51.
        if (u > 0.5f && vx * vx + vy * vy < 0.05f && v > 0.28f && v < 0.56f) return Color(0.1f, 0.12f, 0.18f, 1);
        // A stripe over the top, following the dome.
        if (r > 0.27f && r < 0.34f && v > 0.5f) return stripe;
        if (v < 0.16f) return Shade(shell, 0.55f);  // the rim
        // Full colour at the dome's centre, down to 0.7 of it at the edge.
        return Shade(shell, 0.7f + 0.3f * (1 - r / 0.42f));
    });
}

}  // namespace

// Looks the item up by kind and id, then prefers a shop picture of that name and paints one as a
// fallback. Without game data or a matching item the result is still a picture: a grey body with
// the white stripe of group 0. Painted sprites are not stored here, so a caller that shows one
// often should keep it.
std::shared_ptr<engine::Sprite> TournamentItemIcon(TournamentRoundData::RewardType type, int id, const std::string& iconName) {
    GameData* data = GameData::instance();
    const bool suit = type == TournamentRoundData::RewardType::Suit;
    const CatalogItemData* item = nullptr;
    // The cast gives both branches of the choice the common base type, since suits and helmets are
    // different classes.
    if (data) item = suit ? static_cast<const CatalogItemData*>(data->GetSuitDataWithID(id)) : data->GetHelmetDataWithID(id);
    const Color body = ItemColor(item ? item->colorName : std::string());
    const Color stripe = StripeColor(item ? item->GID : 0);
    // The name serves both as the key into the shops' pictures and as the name of the painted
    // sprite. Without an icon name, suit 12 becomes "suit_12".
    const std::string name = iconName.empty() ? (suit ? "suit_" : "helmet_") + std::to_string(id) : iconName;
    // The shops' icon of the item where the shops made one, so both show it alike.
    if (Pictures::Has(name)) return Pictures::Find(name);
    return suit ? SuitPicture(name, body, stripe) : HelmetPicture(name, body, stripe);
}

// ---- entry card -------------------------------------------------------------------------------------

void BuildTournamentEntry(Transform* content, Transform* overlay) {
    engine::Image* card = UIFactory::NewImage("TournamentBtn", content, UIPlace::At({0.5f, 0.5f}, {0, 20}, {760, 460}), kCard);
    GameObject* go = card->gameObject();
    // Inactive until the last line, so the entry's component does not come to life with half of
    // its fields empty.
    go->SetActive(false);
    auto* button = go->AddComponent<engine::Button>();
    button->targetGraphic = card;
    auto* entry = go->AddComponent<TournamentModeButton>();
    entry->button = button;
    Transform* at = card->transform();
    entry->tournamentName = Caption("Name", at, UIPlace::At({0.5f, 1}, {0, -55}, {700, 80}), "锦标赛 I", 52, kGold);
    Caption("Mode", at, UIPlace::At({0.5f, 1}, {0, -115}, {700, 40}), "KNOCKOUT TOURNAMENT", 28, Color(0.8f, 0.82f, 0.9f, 1));

    // Progress, countdown and lock fill the same area of the card and all start hidden; the entry
    // gets their roots to choose among them.
    GameObject* progress = Node("Progress", at, UIPlace::Fill());
    entry->tournamentProgress.root = progress;
    entry->tournamentProgress.round1 = RoundMark(1, progress->transform());
    entry->tournamentProgress.round2 = RoundMark(2, progress->transform());
    entry->tournamentProgress.round3 = RoundMark(3, progress->transform());
    // The root and its three marks are hidden separately, so showing a round takes switching on
    // both the root and that round's mark.
    progress->SetActive(false);

    GameObject* countDown = Node("CountDown", at, UIPlace::Fill());
    entry->countDown.root = countDown;
    Caption("Caption", countDown->transform(), UIPlace::At({0.5f, 0.5f}, {0, 50}, {700, 50}), "NEXT TOURNAMENT IN", 34);
    entry->countDown.countDownText = Caption("Time", countDown->transform(), UIPlace::At({0.5f, 0.5f}, {0, -30}, {400, 90}), "02:00", 72, kAccent);
    countDown->SetActive(false);

    GameObject* locked = Node("Locked", at, UIPlace::Fill());
    entry->locker.root = locked;
    Tag("Lock", locked->transform(), UIPlace::At({0.5f, 0.5f}, {0, 50}, {220, 60}), kPending, "LOCKED", 32);
    entry->locker.unlockAt = Caption("UnlockAt", locked->transform(), UIPlace::At({0.5f, 0.5f}, {0, -40}, {600, 70}), "", 44);
    locked->SetActive(false);

    // A plate, not a button: the card's own Button is the one the entry is given.
    entry->raceGO = Tag("Race", at, UIPlace::At({0.5f, 0}, {0, 60}, {300, 80}), kAccent, "RACE", 44, kDark);
    entry->raceGO->SetActive(false);
    entry->lostGO = Tag("Lost", at, UIPlace::At({1, 1}, {-110, -40}, {190, 50}), kLost, "ROUND LOST", 24);
    entry->lostGO->SetActive(false);

    // The way out of the challenge: an interstitial, then home.
    GameObject* exit = Node("TournamentModePanel", content, UIPlace::At({1, 0}, {-130, 60}, {220, 80}));
    // This node hangs under the tab's content beside the card, so it does not disappear when the
    // card is deactivated.
    exit->AddComponent<TournamentModePanel>();
    engine::Button* leave = UIFactory::NewButton("Lobby", exit->transform(), UIPlace::Fill(), "LOBBY", kPlainButton);
    leave->onClick += [panel = engine::Ref<TournamentModePanel>(exit->GetComponent<TournamentModePanel>())] {
        if (panel) panel->Close();
    };

    // Goes on the overlay rather than in the card, so its dim covers the race modes as well. It is
    // linked before the card is switched on.
    entry->giveUpPanel = BuildTournamentGiveUpPanel(overlay);
    go->SetActive(true);
}

// ---- give-up choice ------------------------------------------------------------------------------

TournamentGiveUpPanel* BuildTournamentGiveUpPanel(Transform* parent) {
    GameObject* root = nullptr;
    Transform* frame = Popup(root, "TournamentGiveUpPanel", parent, {980, 600});
    // Deactivated before the component is added and left so on return: whoever wants the panel has
    // to activate it.
    root->SetActive(false);
    auto* panel = root->AddComponent<TournamentGiveUpPanel>();
    Caption("Title", frame, UIPlace::At({0.5f, 1}, {0, -70}, {900, 80}), "ROUND LOST", 60, kLost);
    GameObject* mess1 = Node("Message", frame, UIPlace::At({0.5f, 0.5f}, {0, 80}, {900, 120}));
    Caption("Text", mess1->transform(), UIPlace::At({0.5f, 1}, {0, -30}, {900, 60}), "GIVE UP THIS TOURNAMENT?", 44);
    Caption("Wait", mess1->transform(), UIPlace::At({0.5f, 0}, {0, 25}, {900, 44}), "THE NEXT ONE OPENS IN 2 MINUTES", 28,
            Color(0.75f, 0.77f, 0.85f, 1));
    // Lies in the same place as the first message and starts hidden, so the panel can swap the
    // question for the confirmation.
    GameObject* mess2 = Node("Sure", frame, UIPlace::At({0.5f, 0.5f}, {0, 80}, {900, 120}));
    Caption("Text", mess2->transform(), UIPlace::Fill(), "ARE YOU SURE?", 44);
    mess2->SetActive(false);
    panel->mess1 = mess1;
    panel->mess2 = mess2;

    // Sits just above the replay button: that button's top edge is at 165 and this line's lower
    // edge at 170.
    Caption("ReplayHint", frame, UIPlace::At({0.5f, 0}, {200, 190}, {420, 40}), "WATCH AN AD TO RACE AGAIN", 26, kGold);
    // The buttons get no handlers here; they are handed to the panel through its fields.
    panel->replayBtn = UIFactory::NewButton("Replay", frame, UIPlace::At({0.5f, 0}, {200, 110}, {380, 110}), "REPLAY", kGoButton);
    panel->giveUpBtn = UIFactory::NewButton("GiveUp", frame, UIPlace::At({0.5f, 0}, {-220, 110}, {340, 110}), "GIVE UP", kLost);
    panel->closeBtn = UIFactory::NewButton("Close", frame, UIPlace::At({1, 1}, {-50, -50}, {80, 80}), "X", kPending);
    return panel;
}

// ---- item offer --------------------------------------------------------------------------------------

TournamentItemRewardPopup* BuildTournamentItemRewardPopup(Transform* parent) {
    GameObject* root = nullptr;
    Transform* frame = Popup(root, "TournamentItemRewardPopup", parent, {860, 800});
    root->SetActive(false);
    auto* group = root->AddComponent<engine::CanvasGroup>();
    auto* popup = root->AddComponent<TournamentItemRewardPopup>();
    popup->canvasGroup = group;
    // The popup gets its pictures through this function, so it needs no knowledge of how icons are
    // found or painted.
    popup->iconFor = TournamentItemIcon;
    Caption("Title", frame, UIPlace::At({0.5f, 1}, {0, -60}, {800, 70}), "ROUND REWARD", 52, kGold);
    Picture("IconBack", frame, UIPlace::At({0.5f, 0.5f}, {0, 90}, {340, 340}), Color(0.16f, 0.18f, 0.26f, 1));
    // The size is read from the popup, which is why the component is added before the icon is
    // made.
    engine::Image* icon = Picture("ItemIcon", frame, UIPlace::At({0.5f, 0.5f}, {0, 90}, popup->suitIconSize), Color::white());
    // Painted suits are 128 by 148 and helmets 128 by 128, so the picture must keep its own
    // proportions inside the frame.
    icon->preserveAspect = true;
    popup->itemIcon = icon;
    popup->itemName = Caption("ItemName", frame, UIPlace::At({0.5f, 0.5f}, {0, -125}, {600, 60}), "", 44);
    Caption("ClaimHint", frame, UIPlace::At({0.5f, 0}, {170, 178}, {380, 40}), "WATCH AN AD TO CLAIM", 26, kGold);
    popup->claimBtn = UIFactory::NewButton("Claim", frame, UIPlace::At({0.5f, 0}, {170, 100}, {340, 100}), "CLAIM", kGoButton);
    popup->loseBtn = UIFactory::NewButton("NoThanks", frame, UIPlace::At({0.5f, 0}, {-200, 100}, {300, 100}), "NO THANKS", kPending);
    return popup;
}

// ---- tutorial --------------------------------------------------------------------------------------

void BuildTournamentTutorial(Transform* parent) {
    engine::Image* back = UIFactory::NewImage("TournamentTutorialPanel", parent, UIPlace::Fill(), kDimBackdrop);
    GameObject* root = back->gameObject();
    root->SetActive(false);
    // The whole backdrop is the button, so a tap anywhere on it counts as the tap to continue.
    auto* press = root->AddComponent<engine::Button>();
    press->targetGraphic = back;
    auto* panel = root->AddComponent<TournamentTutorialPanel>();
    panel->closeArea = press;

    TournamentData* tournament = TournamentGameData::Instance()->GetCurrentTournament();
    // Addresses of the panel's fields, so that the loop can store card i in the field of round i +
    // 1.
    engine::Ref<GameObject>* pictures[] = {&panel->round1, &panel->round2, &panel->round3};
    for (int i = 0; i < kRounds; ++i) {
        const TournamentRoundData* round =
            tournament && i < static_cast<int>(tournament->rounds.size()) ? &tournament->rounds[static_cast<std::size_t>(i)] : nullptr;
        // Without data for the round the fields shrink from 10 to 8 to 6 riders. A given count is
        // held to 2 to 12, so the row of plates stays readable.
        const int riders = round ? std::clamp(round->playerCount, 2, 12) : 10 - 2 * i;
        // A negative position means that every rider goes through, so it becomes the rider count.
        // The result is held between 1 and riders. Without data 5, 3 and 1 go through.
        const int advance = round ? std::clamp(round->minPositionToAdvance < 0 ? riders : round->minPositionToAdvance, 1, riders)
                                  : 5 - 2 * i;
        engine::Image* card = Picture("Round" + std::to_string(i + 1), back->transform(), UIPlace::At({0.5f, 0.5f}, {}, {1200, 560}),
                                    kPopupFrame);
        Transform* at = card->transform();
        Caption("Title", at, UIPlace::At({0.5f, 1}, {0, -60}, {1100, 70}),
                "KNOCKOUT  -  ROUND " + std::to_string(i + 1) + " OF " + std::to_string(kRounds), 50, kGold);
        // The field: the places that go through in green, the others in red.
        const float step = 1000.0f / static_cast<float>(riders);
        // The row is 1000 wide and centred. With 10 riders a step is 100, so the plates are 88
        // wide, with 12 between them, and their centres run from -450 to 450.
        for (int p = 0; p < riders; ++p)
            Tag("Rider" + std::to_string(p + 1), at,
                UIPlace::At({0.5f, 0.5f}, {-500.0f + step * (static_cast<float>(p) + 0.5f), 60}, {step - 12, 90}),
                p < advance ? kDone : kLost, std::to_string(p + 1), 34);
        Caption("Rule", at, UIPlace::At({0.5f, 0.5f}, {0, -50}, {1100, 50}),
                advance == 1 ? "WIN THE RACE TO TAKE THE TOURNAMENT" : "FINISH IN THE TOP " + std::to_string(advance) + " TO GO THROUGH",
                38);
        // The seconds come from the game's own constant, so the text follows when the rule
        // changes.
        Caption("Knockout", at, UIPlace::At({0.5f, 0.5f}, {0, -110}, {1100, 44}),
                "THE LAST RIDER IS KNOCKED OUT EVERY " + std::to_string(KnockoutGame::TIME_TO_KILL) + " SECONDS", 30, Color(0.8f, 0.82f, 0.9f, 1));
        Caption("Hint", at, UIPlace::At({0.5f, 0}, {0, 50}, {1100, 40}), "TAP TO CONTINUE", 26, Color(0.6f, 0.62f, 0.7f, 1));
        // The three cards are stacked on the same spot, so they start hidden and the panel brings
        // up the one it needs.
        card->gameObject()->SetActive(false);
        *pictures[i] = card->gameObject();
    }
    root->SetActive(true);
}

}  // namespace content
