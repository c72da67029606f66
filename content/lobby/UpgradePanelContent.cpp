// The upgrade panel of the lobby, the under-powered warning that the game manager keeps, the lobby
// toast and the first-run hint hands.
#include "content/lobby/LobbyPanels.h"
#include "content/lobby/CardStudio.h"
#include "content/ui/Icons.h"

#include "data/VeskManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "lobby/DumbTut.h"
#include "lobby/MotorUpgradeStats.h"
#include "lobby/TheToast.h"
#include "lobby/UIAnimationBase.h"
#include "lobby/ZoreButton.h"
#include "lobby/ui_lobby_kid.h"
#include "lobby/ui_upgrade_panel.h"
#include "lobby/ui_upgrade_warning.h"
#include "race/LobbyCameraController.h"
#include "lobby/UIAnimationAnchoredPosTwoWay.h"

#include <array>
#include <memory>
#include <string>

namespace content {

namespace {

using engine::Color;
using engine::UIFactory;
using engine::UIPlace;
using engine::Vector2;

const Color PANEL_COLOR(0.08f, 0.1f, 0.15f, 0.85f);
const Color PIP_OFF(0.3f, 0.32f, 0.38f, 1);

// Centred text that takes no raycasts, so captions on a button do not catch its presses.
engine::Text* Label(const std::string& name, engine::Transform* parent, const UIPlace& place, const std::string& text,
                    float size, Color color = Color::white()) {
    engine::Text* t = UIFactory::NewText(name, parent, place, text, size, color);
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    return t;
}

// An empty node for parts that are shown, hidden or placed together.
engine::GameObject* Group(const std::string& name, engine::Transform* parent, const UIPlace& place) {
    return UIFactory::NewNode(name, parent, place)->gameObject();
}

// One statistic bar: name, value, five pips, a selection frame and a can-upgrade mark.
MotorUpgradeStats* BuildBar(const std::string& name, const std::string& caption, engine::Transform* parent, float y,
                            Color levelColor) {
    // Made with an empty caption, because the bar places its own name and value. y is measured
    // from the top edge of the parent.
    engine::Button* button =
        UIFactory::NewButton(name, parent, UIPlace::At({0.5f, 1}, {0, y}, {620, 110}), "", Color(0.16f, 0.18f, 0.25f, 1));
    engine::GameObject* go = button->gameObject();
    // Kept inactive until the fields below are filled.
    go->SetActive(false);
    engine::Transform* t = button->transform();
    // The factory's own empty label is not needed here. It is removed at once, so it is no longer
    // among the children when the bar's parts are added.
    if (engine::GameObject* empty = t->Find("Label") ? t->Find("Label")->gameObject() : nullptr)
        engine::Object::DestroyImmediate(empty);
    // A translucent sheet over the plate. It must not take raycasts, or a selected bar could not
    // be pressed through it.
    engine::Image* frame = UIFactory::NewImage("Frame", t, UIPlace::Fill(-6), Color(1, 0.85f, 0.2f, 0.35f));
    frame->raycastTarget = false;
    frame->gameObject()->SetActive(false);
    Label("Caption", t, UIPlace::At({0, 0.5f}, {130, 22}, {220, 44}), caption, 30);
    engine::Text* value = Label("Value", t, UIPlace::At({1, 0.5f}, {-70, 22}, {120, 44}), "0", 34);
    // The component goes on the button's own object, while the frame, the value and the pips are
    // children handed to it below.
    auto* bar = go->AddComponent<MotorUpgradeStats>();
    bar->button = button;
    bar->activeFrameGO = frame->gameObject();
    bar->statsText = value;
    bar->unActiveColor = PIP_OFF;
    bar->currentLevelColor = levelColor;
    for (int i = 0; i < 5; ++i) {
        // Centres run from 60 for the first pip to 476 for the fifth. At 96 wide and 104 apart
        // they leave gaps of 8.
        engine::Image* pip =
            UIFactory::NewImage("Pip " + std::to_string(i), t, UIPlace::At({0, 0.5f}, {60 + i * 104.0f, -24}, {96, 18}), PIP_OFF);
        pip->raycastTarget = false;
        // Pushed from left to right, so the index in progression is the pip's place in the row.
        bar->progression.push_back(pip);
    }
    engine::Image* mark = UIFactory::NewImage("Upgradeable", t, UIPlace::At({1, 0.5f}, {-20, -24}, {24, 24}),
                                              Color(0.3f, 0.9f, 0.4f, 1));
    mark->raycastTarget = false;
    bar->upgradeableGO = mark->gameObject();
    go->SetActive(true);
    return bar;
}

// The highlight of a statistic beside its bar: a normal and a maximum look.
engine::GameObject* BuildHighlight(const std::string& name, engine::Transform* parent, float y, ui_upgrade_panel::VfxGO& vfx) {
    // With the same y as its bar it stands just left of it: the bar's edge is 310 from the middle,
    // and this strip covers 320 to 360.
    engine::GameObject* go = Group(name, parent, UIPlace::At({0.5f, 1}, {-340, y}, {40, 110}));
    // Makes one image over the whole strip. The four are stacked on each other, and the caller's
    // vfx keeps them as two pairs, normal and maximum, each with a fainter glow.
    auto look = [&](const std::string& part, Color color) {
        engine::Image* image = UIFactory::NewImage(part, go->transform(), UIPlace::Fill(), color);
        image->raycastTarget = false;
        return image->gameObject();
    };
    vfx.normal = look("Normal", Color(1, 0.85f, 0.2f, 1));
    vfx.normalRI = look("Normal Glow", Color(1, 0.85f, 0.2f, 0.3f));
    vfx.max = look("Max", Color(0.3f, 0.9f, 1, 1));
    vfx.maxRI = look("Max Glow", Color(0.3f, 0.9f, 1, 0.3f));
    // The group is hidden as a whole; the four images inside it stay switched on.
    go->SetActive(false);
    return go;
}

// A first-run hint: a hand pointing at a button.
void BuildHint(const std::string& name, engine::Transform* parent, int tutId, const UIPlace& place) {
    engine::GameObject* go = Group(name, parent, place);
    // Inactive until the component has its id and its hand, as the component should not start
    // without them.
    go->SetActive(false);
    engine::Image* hand = UIFactory::NewImage("Hand", go->transform(), UIPlace::At({0.5f, 0.5f}, {0, 0}, {70, 70}));
    hand->sprite = content::HandIcon();
    hand->preserveAspect = true;
    // The hand lies near the button it points at and must let the tap through.
    hand->raycastTarget = false;
    Label("Hint", go->transform(), UIPlace::At({0.5f, 0.5f}, {0, 60}, {320, 40}), "TAP HERE", 26);
    // The id tells the hints apart: BuildUpgradePanel gives 0 to the upgrade hint and 1 to the
    // race hint.
    auto* tut = go->AddComponent<DumbTut>();
    tut->tutId = tutId;
    tut->hand = hand->gameObject();
    go->SetActive(true);
}

// The warning popup of the run, kept with the game manager.
void EnsurePowerWarning(VeskManager* manager) {
    // The lobby may be built many times in a run, but the warning is built once: a manager that
    // already has one keeps it. Without a manager there is nothing to hang it on, so nothing is
    // built.
    if (!manager || manager->powerWarning) return;
    engine::Canvas* canvas = UIFactory::NewCanvas("Power Warning");
    // Below the toast's 450, so a toast is drawn over this warning.
    canvas->sortingOrder = 400;
    engine::GameObject* go = canvas->gameObject();
    go->SetActive(false);
    // Under the manager the warning lives as long as the manager does, not just as long as this
    // lobby. The false keeps the local placement instead of the world one.
    canvas->transform()->SetParent(manager->transform(), false);
    // The visible part is a child of its own, so it can be hidden while the component on the
    // canvas object stays active.
    engine::GameObject* root = Group("Root", canvas->transform(), UIPlace::Fill());
    UIFactory::NewImage("Dim", root->transform(), UIPlace::Fill(), Color(0, 0, 0, 0.65f));
    engine::RectTransform* box = UIFactory::NewNode("Box", root->transform(), UIPlace::At({0.5f, 0.5f}, {}, {1000, 560}));
    UIFactory::NewImage("Background", box->transform(), UIPlace::Fill(), Color(0.12f, 0.13f, 0.2f, 1));
    Label("Title", box->transform(), UIPlace::At({0.5f, 1}, {0, -60}, {900, 70}), "YOUR BIKE IS UNDER-POWERED", 46,
          Color(1, 0.35f, 0.3f, 1));
    auto* warning = go->AddComponent<ui_upgrade_warning>();
    warning->root = root;
    // Builds one of the two variants of the box. The button fields come in by reference and are
    // filled here, while the power texts are appended to lists shared by both variants, so the
    // same numbers can be written to each. The upgrade variant is built first and holds index 0,
    // the unlock variant index 1.
    auto body = [&](const std::string& name, const std::string& advice, const std::string& action,
                    engine::Ref<engine::Button>& playAnyway, engine::Ref<engine::Button>& act) {
        engine::GameObject* b = Group(name, box->transform(), UIPlace::Fill());
        Label("Advice", b->transform(), UIPlace::At({0.5f, 1}, {0, -140}, {900, 50}), advice, 30);
        Label("Map Caption", b->transform(), UIPlace::At({0.3f, 0.55f}, {0, 30}, {360, 40}), "RECOMMENDED PR", 28);
        Label("Player Caption", b->transform(), UIPlace::At({0.7f, 0.55f}, {0, 30}, {360, 40}), "YOUR PR", 28);
        warning->mapPowerTexts.push_back(
            Label("Map Power", b->transform(), UIPlace::At({0.3f, 0.55f}, {0, -30}, {360, 70}), "0", 56, Color(0.4f, 1, 0.5f, 1)));
        warning->playerPowerTexts.push_back(
            Label("Player Power", b->transform(), UIPlace::At({0.7f, 0.55f}, {0, -30}, {360, 70}), "0", 56, Color(1, 0.4f, 0.35f, 1)));
        playAnyway = UIFactory::NewButton("Play Anyway", b->transform(), UIPlace::At({0.28f, 0}, {0, 80}, {380, 100}),
                                          "PLAY ANYWAY", Color(0.35f, 0.37f, 0.45f, 1));
        // The node's name follows from the caption: "UPGRADE" gives "Upgrade", and any other
        // caption gives "Get New Bike".
        act = UIFactory::NewButton(action == "UPGRADE" ? "Upgrade" : "Get New Bike", b->transform(),
                                   UIPlace::At({0.72f, 0}, {0, 80}, {380, 100}), action, Color(0.95f, 0.6f, 0.1f, 1));
        return b;
    };
    warning->upgradeGO = body("Upgrade Body", "UPGRADE YOUR BIKE TO WIN THIS RACE", "UPGRADE", warning->playAnywayUpgradeBtn,
                              warning->upgradeBtn);
    // Fills the same box as the upgrade variant, so the two are alternatives; the warning gets
    // both roots to choose between them.
    warning->unlockGO = body("Unlock Body", "YOUR BIKE IS FULLY UPGRADED: TRY A BETTER ONE", "GET A NEW BIKE",
                             warning->playAnywayUnlockBtn, warning->unlockBtn);
    go->SetActive(true);
    // This link is what makes the next call return early.
    manager->powerWarning = warning;
}

// The run's toast; one built on a later visit removes itself.
void BuildToast() {
    engine::Canvas* canvas = UIFactory::NewCanvas("The Toast");
    // Above the warning's 400, so a message can appear over it.
    canvas->sortingOrder = 450;
    engine::GameObject* go = canvas->gameObject();
    go->SetActive(false);
    // Separate from the canvas object that carries the component, so hiding the body leaves the
    // toast itself active.
    engine::GameObject* body = Group("Body", canvas->transform(), UIPlace::Fill());
    UIFactory::NewImage("Dim", body->transform(), UIPlace::Fill(), Color(0, 0, 0, 0.6f));
    engine::RectTransform* frame = UIFactory::NewNode("Frame", body->transform(), UIPlace::At({0.5f, 0.5f}, {}, {900, 460}));
    UIFactory::NewImage("Background", frame->transform(), UIPlace::Fill(), Color(0.12f, 0.13f, 0.2f, 1));
    auto* toast = go->AddComponent<TheToast>();
    toast->toastBody = body;
    toast->toastMainFrame = frame->transform();
    // Title and content start empty; their text comes with the message.
    toast->title = Label("Title", frame->transform(), UIPlace::At({0.5f, 1}, {0, -60}, {820, 70}), "", 46, Color(1, 0.8f, 0.2f, 1));
    toast->content = Label("Content", frame->transform(), UIPlace::At({0.5f, 0.5f}, {0, 20}, {820, 160}), "", 32);
    engine::Button* ok = UIFactory::NewButton("OK", frame->transform(), UIPlace::At({0.5f, 0}, {0, 80}, {320, 100}), "OK",
                                              Color(0.95f, 0.6f, 0.1f, 1));
    toast->okBtn = ok;
    // The canvas is still inactive here, so the search has to include inactive objects; that is
    // what the true is for.
    toast->btnText = ok->GetComponentInChildren<engine::Text>(true);
    toast->closeBtn = UIFactory::NewButton("Close", frame->transform(), UIPlace::At({1, 1}, {-40, -40}, {64, 64}), "X",
                                           Color(0.35f, 0.37f, 0.45f, 1));
    go->SetActive(true);
}

}  // namespace

// Builds the whole panel and returns it inactive. On the way it makes sure of the run's warning
// and toast, which live on canvases of their own and not under the panel. The ui_lobby_kid part
// carries the name and the slides, and the ui_upgrade_panel part gets the controls.
engine::GameObject* BuildUpgradePanel(engine::Transform* parent) {
    // While the lobby scene is being built its new objects are not awake yet: the run's manager may
    // not have named itself.
    VeskManager* manager = VeskManager::Instance.get();
    if (!manager) manager = engine::FindObjectOfType<VeskManager>();
    // With no manager found even by the search, this does nothing and the panel is built all the
    // same.
    EnsurePowerWarning(manager);
    BuildToast();

    engine::GameObject* panel = UIFactory::NewNode("UpgradePanel", parent, UIPlace::Fill())->gameObject();
    // Not switched on again in this function: the panel waits for the lobby to show it.
    panel->SetActive(false);
    auto* kid = panel->AddComponent<ui_lobby_kid>();
    // The name that identifies this panel among the lobby's; code that opens it by name has to use
    // the same word.
    kid->ui_name = "upgrade";
    kid->showInterWhenClose = true;
    kid->close_ads_position = "upgrade_back_lobby";
    auto* p = panel->AddComponent<ui_upgrade_panel>();
    p->cameraController = engine::FindObjectOfType<LobbyCameraController>();  // the lobby's, built before its panels

    engine::RectTransform* body = UIFactory::NewNode("Body", panel->transform(), UIPlace::Fill());
    // The group sits on the body, which holds everything visible, so one component governs the
    // look of the whole content.
    p->rootCanvas = body->gameObject()->AddComponent<engine::CanvasGroup>();
    engine::Transform* b = body->transform();

    // The bike card on the left.
    engine::RectTransform* card = UIFactory::NewNode("Card", b, UIPlace::At({0, 0.5f}, {330, 40}, {520, 640}));
    UIFactory::NewImage("Background", card->transform(), UIPlace::Fill(), PANEL_COLOR)->raycastTarget = false;
    p->motorCard = UIFactory::NewImage("Motor Card", card->transform(), UIPlace::At({0.5f, 0.5f}, {0, 40}, {460, 360}),
                                       Color(0.9f, 0.9f, 0.95f, 1));
    p->motorCard->raycastTarget = false;
    auto* cardView = p->motorCard->gameObject()->AddComponent<CardView>();
    cardView->image = p->motorCard.get();
    // Tells the card view which bike to picture. While there is no panel or no bike chosen it
    // returns false and leaves the item untouched. It reads the panel's bike at each call, so a
    // change of bike needs no new wiring.
    cardView->item = [panel = engine::Ref<ui_upgrade_panel>(p)](CardView::Item& item) {
        if (!panel || !panel->purchaseMotorbike) return false;
        item = {CardSubject::Bike, panel->purchaseMotorbike->ID};
        return true;
    };
    cardView->width = 512;
    cardView->height = 384;
    p->motorName = Label("Motor Name", card->transform(), UIPlace::At({0.5f, 1}, {0, -50}, {480, 60}), "", 40);
    // Five stars, 70 apart and centred on the card: offsets from -140 to 140. The list keeps them
    // from left to right.
    for (int i = 0; i < 5; ++i) {
        engine::Image* star = UIFactory::NewImage("Star " + std::to_string(i), card->transform(),
                                                  UIPlace::At({0.5f, 0}, {(i - 2) * 70.0f, 70}, {54, 54}), Color(1, 0.8f, 0.1f, 1));
        star->sprite = content::StarIcon();
        star->raycastTarget = false;
        p->stars.push_back(star->gameObject());
    }

    // The four bars on the right, each in its own colour.
    engine::RectTransform* stats = UIFactory::NewNode("Stats", b, UIPlace::At({1, 0.5f}, {-420, 60}, {700, 600}));
    UIFactory::NewImage("Background", stats->transform(), UIPlace::Fill(), PANEL_COLOR)->raycastTarget = false;
    // Keeps the name, caption and colour of a bar together, so the loop below can build all four
    // alike.
    struct BarSpec {
        const char* name;
        const char* caption;
        Color color;
    };
    // The order matters: the built bars are assigned to the panel's fields by index below, so
    // moving a row here means moving the index there.
    const std::array<BarSpec, 4> bars{{{"Top Speed", "TOP SPEED", Color(1, 0.45f, 0.15f, 1)},
                                       {"Acceleration", "ACCELERATION", Color(1, 0.8f, 0.15f, 1)},
                                       {"Handling", "HANDLING", Color(0.35f, 0.9f, 0.35f, 1)},
                                       {"Brake", "BRAKE", Color(0.3f, 0.65f, 1, 1)}}};
    std::array<MotorUpgradeStats*, 4> built{};
    for (std::size_t i = 0; i < bars.size(); ++i)
        built[i] = BuildBar(bars[i].name, bars[i].caption, stats->transform(), -75 - 125.0f * static_cast<float>(i), bars[i].color);
    // Fixed indexes into the table above: 0 is top speed, 1 acceleration, 2 handling and 3 brake.
    p->topSpeedBar = built[0];
    p->accelBar = built[1];
    p->handlingBar = built[2];
    p->brakeBar = built[3];
    // The heights repeat those of the bars, -75 less 125 a row: -75, -200, -325 and -450. When the
    // spacing in the loop changes, these four have to follow.
    p->topSpeedVfxGO = BuildHighlight("Top Speed Highlight", stats->transform(), -75, p->topSpeedVfx);
    p->accelVfxGO = BuildHighlight("Acceleration Highlight", stats->transform(), -200, p->accelVfx);
    p->handlingVfxGO = BuildHighlight("Handling Highlight", stats->transform(), -325, p->handlingVfx);
    p->brakeVfxGO = BuildHighlight("Brake Highlight", stats->transform(), -450, p->brakeVfx);

    // Below the bars: the upgrade of the selected statistic, or its maximum.
    engine::GameObject* upgrade = Group("Upgrade", b, UIPlace::At({1, 0}, {-420, 150}, {700, 140}));
    // The upgrade group shares its place and size with the "Stat Max" group below, so the two are
    // meant to be shown in turn.
    p->upgradeGO = upgrade;
    engine::GameObject* preview = Group("Upgrade Stats", upgrade->transform(), UIPlace::At({0, 0.5f}, {170, 0}, {340, 120}));
    p->upgradeStatsGO = preview;
    Label("Caption", preview->transform(), UIPlace::At({0.5f, 1}, {0, -20}, {340, 36}), "PR", 26);
    p->currentPower = Label("Current Power", preview->transform(), UIPlace::At({0.25f, 0.5f}, {0, -10}, {150, 60}), "0", 44);
    Label("Arrow", preview->transform(), UIPlace::At({0.5f, 0.5f}, {0, -10}, {40, 60}), ">", 44);
    p->upgradePower = Label("Upgrade Power", preview->transform(), UIPlace::At({0.75f, 0.5f}, {0, -10}, {150, 60}), "0", 44,
                            Color(0.4f, 1, 0.5f, 1));
    engine::Button* upgradeBtn = UIFactory::NewButton("Upgrade Button", upgrade->transform(),
                                                      UIPlace::At({1, 0.5f}, {-170, 0}, {320, 110}), "UPGRADE",
                                                      Color(0.95f, 0.6f, 0.1f, 1));
    p->upgradeBtn = upgradeBtn;
    // The factory centres the caption. Lifting it by 18 makes room for the price, which sits at
    // -24 on the same button.
    if (engine::Transform* label = upgradeBtn->transform()->Find("Label"))
        label->GetComponent<engine::RectTransform>()->SetAnchoredPosition(Vector2(0, 18));
    p->upgradeCashText = Label("Cash", upgradeBtn->transform(), UIPlace::At({0.5f, 0.5f}, {0, -24}, {300, 40}), "", 30);

    engine::GameObject* statMax = Group("Stat Max", b, UIPlace::At({1, 0}, {-420, 150}, {700, 140}));
    Label("Label", statMax->transform(), UIPlace::Fill(), "MAX LEVEL", 44, Color(0.3f, 0.9f, 1, 1));
    p->statMaxGO = statMax;
    // Stands clear above the groups at 150: they end at 220 and this line starts at 230, so it can
    // be shown together with either.
    engine::GameObject* totalMax = Group("Total Max", b, UIPlace::At({1, 0}, {-420, 260}, {700, 60}));
    Label("Label", totalMax->transform(), UIPlace::Fill(), "FULLY UPGRADED", 34, Color(0.3f, 0.9f, 1, 1));
    p->totalMaxGO = totalMax;
    engine::Button* newBike = UIFactory::NewButton("Get New Bike", b, UIPlace::At({0, 0}, {330, 150}, {420, 100}),
                                                   "GET A NEW BIKE", Color(0.25f, 0.45f, 0.85f, 1));
    // The panel gets both the Button, for the press, and its object, for showing and hiding it.
    p->getNewBikeBtn = newBike;
    p->getNewBikeBtnGO = newBike->gameObject();

    // The recommendation and the race button.
    p->mapPowerFrame = UIFactory::NewImage("Recommended Frame", b, UIPlace::At({0.5f, 1}, {0, -90}, {620, 80}), Color::white());
    p->mapPowerFrame->raycastTarget = false;
    // Made after the frame and at the same spot, so the text is drawn over the coloured plate.
    p->mapPowerText = Label("Recommended Power", b, UIPlace::At({0.5f, 1}, {0, -90}, {600, 70}), "RECOMMENDED PR: 0", 36);
    // Green, amber and red. The frame and text colours are matched by index, so both lists need
    // the same length and order.
    p->recommendColors = {Color(0.2f, 0.7f, 0.3f, 0.6f), Color(0.9f, 0.7f, 0.1f, 0.6f), Color(0.9f, 0.2f, 0.15f, 0.6f)};
    p->recommendTextColors = {Color(0.5f, 1, 0.6f, 1), Color(1, 0.85f, 0.3f, 1), Color(1, 0.45f, 0.4f, 1)};
    engine::Button* race = UIFactory::NewButton("Race", b, UIPlace::At({0.5f, 0}, {0, 90}, {420, 120}), "RACE",
                                                Color(0.2f, 0.75f, 0.35f, 1));
    p->raceBtn = race;
    p->raceImage = race->GetComponent<engine::Image>();
    // This sprite and the next two have a name but no texture and an empty rectangle. They are
    // separate objects, so the ordinary, under-powered and pressed states can be told apart.
    p->raceBase = std::make_shared<engine::Sprite>("btn_race", nullptr, engine::Rect{});
    p->raceUnderpower = std::make_shared<engine::Sprite>("btn_race_underpower", nullptr, engine::Rect{});
    auto* raceLook = race->gameObject()->AddComponent<ZoreButton>();
    raceLook->image = p->raceImage;
    // Starts from the same sprite object as the panel's raceBase, so both agree on the ordinary
    // look.
    raceLook->normalSprite = p->raceBase;
    raceLook->touchSprite = std::make_shared<engine::Sprite>("btn_race_pressed", nullptr, engine::Rect{});

    // The card slides in from the left and the statistics from the right.
    for (auto [rect, dx] : {std::pair{card, -700.0f}, std::pair{stats, 900.0f}}) {
        auto* slide = rect->gameObject()->AddComponent<UIAnimationAnchoredPosTwoWay>();
        slide->rectTransform = rect;
        // Far enough to clear the screen: the card's right edge is at 590, so -700 puts it 110
        // beyond the left side, and the statistics reach 770 in from the right, so 900 puts them
        // 130 beyond it.
        slide->offset = Vector2(dx, 0);
        slide->duration = 0.3f;
        // The slides are handed to the panel's ui_lobby_kid, which thereby holds both and can run
        // them together.
        kid->animationPos.push_back(slide);
    }

    // The hints are made last, so they are drawn over the buttons they point at.
    BuildHint("Upgrade Hint", b, 0, UIPlace::At({1, 0}, {-250, 240}, {100, 100}));
    BuildHint("Race Hint", b, 1, UIPlace::At({0.5f, 0}, {120, 190}, {100, 100}));
    return panel;
}

}  // namespace content
