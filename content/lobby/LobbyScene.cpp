/*
 * Builds the whole lobby in code: services, showroom, camera and the screen with its panels.
 * BuildLobbyScene runs the steps in order, because each needs the one before: the showroom yields
 * the stand and the light, the camera orbits the stand, and the screen takes all three. The
 * screen's pieces are tied together through ui_lobby_processor, which receives each panel, button
 * and text as a field, while UI_Lobby gets the stand, the light and the popup. MakeKid turns a
 * panel into a stack entry, and AddSlide gives parts of it their own entrance. Screen and camera
 * stay inactive until their fields are filled.
 */
#include "content/lobby/LobbyScene.h"

#include "content/lobby/DailyRewardContent.h"
#include "content/lobby/LobbyPanels.h"
#include "content/lobby/CardStudio.h"
#include "content/lobby/ShowroomRig.h"
#include "content/ui/Icons.h"
#include "content/lobby/ShopPanelsContent.h"
#include "content/scenes/BootScenes.h"
#include "content/screens/SettingsScreenTemplates.h"

#include "data/GameData.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "lobby/DailyRewardPopup.h"
#include "lobby/MapPanelV2.h"
#include "lobby/TournamentNewModePanel.h"
#include "lobby/UIAnimationAnchoredPosTwoWay.h"
#include "lobby/ui_lobby_kid.h"
#include "lobby/ui_lobby_processor.h"
#include "race/LobbyCameraController.h"
#include "race/LobbyCameraEffect.h"
#include "race/TouchRotationZoom.h"
#include "screens/UI.h"
#include "screens/UI_Lobby.h"
#include "services/AdManager.h"
#include "services/NotificationController.h"
#include "services/TrackerController.h"

#include <memory>
#include <string>

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::UIFactory;
using engine::UIPlace;
using engine::Vector2;
using engine::Vector3;

// The showroom's floor and stand.
constexpr int SHOWROOM_LAYER = 28;

const Color kPanelColor(0.08f, 0.09f, 0.13f, 0.82f);
const Color kAccent(0.95f, 0.55f, 0.1f, 1);
const Color kButton(0.2f, 0.36f, 0.72f, 1);
const Color kQuiet(0.22f, 0.24f, 0.3f, 1);
// How many star objects the header makes; the processor receives them in order from left to right.
constexpr int kStarCount = 5;

// The panels' shared opening: a short grow into place, played backwards to close.
std::shared_ptr<engine::AnimatorController> OpenController() {
    // One controller serves the panels that bring no animator of their own. The cache is weak, so
    // it keeps nothing alive by itself, and a later lobby builds a new controller if the old one
    // is gone.
    static std::weak_ptr<engine::AnimatorController> cached;
    if (auto shared = cached.lock()) return shared;
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = ui_lobby_kid::DEFAULT_ANIMATION;
    // The empty path puts the track on the animated object itself: the panel grows from 94% to
    // full size in a quarter of a second, with depth left at 1.
    clip->AddTrack("", engine::ClipProperty::LocalScale, {0, 0.25f},
                   {engine::Vector4(0.94f, 0.94f, 1, 0), engine::Vector4(1, 1, 1, 0)});
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddParameter(ui_lobby_kid::SPEED_PARAMETER, 1);
    // The state's speed is tied to a parameter that starts at 1, so the same clip can be run
    // either way by changing that one value, without a second closing clip.
    controller->AddState(ui_lobby_kid::DEFAULT_ANIMATION, clip).speedParameter = ui_lobby_kid::SPEED_PARAMETER;
    cached = controller;
    return controller;
}

// Makes the panel a stack entry (unless its builder did) with its name and opening.
ui_lobby_kid* MakeKid(GameObject* panel, const char* name) {
    // A builder may return null; the entry is then null too, and AddSlide accepts that.
    if (!panel) return nullptr;
    // The panel is switched off while components are added and fields set, then gets back the
    // state it came with, so a panel built hidden stays hidden.
    const bool wasActive = panel->activeSelf();
    panel->SetActive(false);
    ui_lobby_kid* kid = panel->GetComponent<ui_lobby_kid>();
    if (!kid) kid = panel->AddComponent<ui_lobby_kid>();
    // A name given by the panel's builder wins over the one passed in here.
    if (kid->ui_name.empty()) kid->ui_name = name;
    // Three cases: an animator already set on the entry is left alone; one found on the panel is
    // adopted with its own controller; only a newly added one gets the shared opening.
    if (!kid->animator) {
        engine::Animator* animator = panel->GetComponent<engine::Animator>();
        if (!animator) {
            animator = panel->AddComponent<engine::Animator>();
            animator->SetController(OpenController());
        }
        kid->animator = animator;
    }
    panel->SetActive(wasActive);
    return kid;
}

// A slide of `node` in from `offset` away when its panel opens, out again when it closes.
void AddSlide(ui_lobby_kid* kid, Transform* node, Vector2 offset, float delay = 0) {
    // Quietly does nothing without an entry or a node, so a failed lookup by name costs only the
    // animation.
    if (!kid || !node) return;
    auto* slide = node->gameObject()->AddComponent<UIAnimationAnchoredPosTwoWay>();
    slide->rectTransform = node->gameObject()->GetComponent<engine::RectTransform>();
    slide->offset = offset;
    slide->duration = 0.3f;
    slide->delay = delay;
    // The slide must be in the entry's list as well as on the node, since that list is how the
    // entry knows which slides belong to it.
    kid->animationPos.emplace_back(slide);
}

engine::Text* Label(const std::string& name, Transform* parent, const UIPlace& place, const std::string& text, float size,
                    engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter) {
    engine::Text* label = UIFactory::NewText(name, parent, place, text, size);
    label->alignment = anchor;
    // Labels take no raycasts, so text lying over a button does not catch the touch meant for it.
    label->raycastTarget = false;
    return label;
}

// Takes any callable, wraps it as a delegate and adds it to the click event, so the calls below
// can pass small lambdas directly.
template <class F>
engine::Button* Button(const std::string& name, Transform* parent, const UIPlace& place, const std::string& text, Color color,
                       F&& onClick) {
    engine::Button* button = UIFactory::NewButton(name, parent, place, text, color);
    button->onClick.Add(engine::Delegate<void()>(std::forward<F>(onClick)));
    return button;
}

// Hands back two things: the light as the result and the stand through the reference, which is
// null until the end of this function.
engine::Light* BuildShowroom(engine::Transform*& stand) {
    auto* lightGo = GameObject::Create("Directional light");
    auto* light = lightGo->AddComponent<engine::Light>();
    light->intensity = 1.1f;
    lightGo->transform()->SetEulerAngles(Vector3(50, -30, 0));

    GameObject* floor = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Plane, "Showroom Floor");
    floor->transform()->SetLocalScale(Vector3(3, 1, 3));
    floor->GetComponent<engine::MeshRenderer>()->material()->SetColor("_Color", Color(0.3f, 0.31f, 0.34f, 1));
    // The stand is a low disc; the lobby screen moves it under the displayed bike.
    GameObject* standGo = GameObject::Create("Motorbike Stand");
    // Disc and rim are children of an otherwise empty stand object, so moving the stand carries
    // both and their flattened scales do not affect anything else put under it.
    GameObject* disc = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Cylinder, "Stand Disc");
    disc->transform()->SetParent(standGo->transform(), false);
    disc->transform()->SetLocalScale(Vector3(2.6f, 0.04f, 2.6f));
    // The stand's origin sits just behind the rear wheel: the disc is centred under a bike of
    // middling wheel base.
    constexpr float kMiddle = 0.82f;
    disc->transform()->SetLocalPosition(Vector3(0, -0.02f, kMiddle));
    disc->GetComponent<engine::MeshRenderer>()->material()->SetColor("_Color", Color(0.75f, 0.45f, 0.12f, 1));
    GameObject* rim = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Cylinder, "Stand Rim");
    rim->transform()->SetParent(standGo->transform(), false);
    // The rim is a little wider than the disc, 2.8 against 2.6, and sits lower, so it shows as a
    // dark edge around it.
    rim->transform()->SetLocalScale(Vector3(2.8f, 0.015f, 2.8f));
    rim->transform()->SetLocalPosition(Vector3(0, -0.035f, kMiddle));
    rim->GetComponent<engine::MeshRenderer>()->material()->SetColor("_Color", Color(0.15f, 0.15f, 0.17f, 1));
    // What the player drags to turn the view: the stand with the bike and rider on it.
    auto* grip = standGo->AddComponent<engine::BoxCollider>();
    // With the size below, the box reaches from y = -0.05 to 1.65 and 1.4 to each side of the
    // disc's centre, so it covers the disc and the space above it where bike and rider are.
    grip->SetCenter(Vector3(0, 0.8f, kMiddle));
    grip->SetSize(Vector3(2.8f, 1.7f, 2.8f));
    stand = standGo->transform();
    // The floor and the stand on a layer of their own, so a view can show the showroom without
    // the bike and the rider.
    for (GameObject* go : {floor, disc, rim, standGo}) go->SetLayer(SHOWROOM_LAYER);
    return light;
}

// The rig, the orbit script, the effect and the controller all sit on or above one camera object
// and refer to each other; `target` is the stand, which both the rig and the orbit follow.
LobbyCameraController* BuildLobbyCamera(engine::Transform* target) {
    auto* rig = GameObject::Create("Lobby Camera Rig")->AddComponent<ShowroomRig>();
    auto* cameraGo = GameObject::Create(LOBBY_CAMERA_NAME, rig->transform());
    // Stays off until the last reference and mask is set, and is switched on at the end of this
    // function.
    cameraGo->SetActive(false);
    cameraGo->SetTag("MainCamera");
    auto* camera = cameraGo->AddComponent<engine::Camera>();
    camera->backgroundColor = Color(0.12f, 0.13f, 0.17f, 1);
    camera->cullingMask &= ~(1 << CardStudio::CARD_LAYER);  // the bike cards' studio, out of sight
    // Starts 1.6 up and 5.5 back, looking at a point 0.7 above the origin, until the orbit and the
    // controller take over.
    cameraGo->transform()->SetPosition(Vector3(0, 1.6f, -5.5f));
    cameraGo->transform()->LookAt(Vector3(0, 0.7f, 0));
    auto* orbit = cameraGo->AddComponent<AutoTouchRotationZoom>();
    orbit->activeTarget = target;
    rig->stand = target;
    rig->orbit = orbit;
    auto* effect = cameraGo->AddComponent<LobbyCameraEffect>();
    effect->backgroundCamera = camera;
    effect->autoTouchRotationZoom = orbit;
    auto* controller = cameraGo->AddComponent<LobbyCameraController>();
    controller->cameraEffect = effect;
    controller->mainCamera = camera;
    // All layers but the cards' one. The views set their own masks, so the bit cleared on the
    // camera above has to be cleared here as well, or the card studio could show up.
    const int withoutCards = ~(1 << CardStudio::CARD_LAYER);
    controller->viewMotorMask = controller->viewRiderMask = withoutCards;
    // The upgrade panel's own card shows the bike, and its statistics stand where the garage's
    // preset puts the bike: that view keeps the empty showroom.
    controller->viewUpgradeMask = 1 << SHOWROOM_LAYER;
    cameraGo->SetActive(true);
    return controller;
}

// The power rating, the model name and the tier stars of the selected bike.
void BuildHeader(ui_lobby_processor* processor, Transform* parent) {
    // Fills no values: power and model name start empty, and the processor writes them through the
    // pointers stored here.
    engine::RectTransform* header = UIFactory::NewNode("Header", parent, UIPlace::At({0, 1}, {330, -190}, {560, 150}));
    engine::Image* back = UIFactory::NewImage("Back", header->transform(), UIPlace::Fill(), kPanelColor);
    back->raycastTarget = false;
    Label("Power Label", header->transform(), UIPlace::At({0, 1}, {70, -30}, {120, 40}), "POWER", 26);
    processor->powerText = Label("Power", header->transform(), UIPlace::At({0, 1}, {230, -32}, {160, 50}), "", 40,
                                 engine::TextAnchor::MiddleLeft);
    processor->powerText->color = kAccent;
    processor->motorNameText = Label("Model Name", header->transform(), UIPlace::At({0, 0.5f}, {280, -12}, {520, 50}), "", 34,
                                     engine::TextAnchor::MiddleLeft);
    // Stars stand 44 apart, starting at x = 40, so the five are at 40, 84, 128, 172 and 216.
    for (int i = 0; i < kStarCount; ++i) {
        engine::Image* star = UIFactory::NewImage("Star" + std::to_string(i + 1), header->transform(),
                                                  UIPlace::At({0, 0}, {40.0f + 44 * i, 30}, {32, 32}), Color(1, 0.82f, 0.2f, 1));
        star->sprite = content::StarIcon();
        star->raycastTarget = false;
        processor->stars.emplace_back(star->gameObject());
    }
    // This is the whole header, so switching powerGO also switches the model name and the stars.
    processor->powerGO = header->gameObject();
}

// RACE, GARAGE, UPGRADE, REWARDS, SETTINGS and FREE CASH.
GameObject* BuildMainPanel(ui_lobby_processor* processor, UI_Lobby* screen, DailyRewardPopup* popup, Transform* parent) {
    engine::RectTransform* panel = UIFactory::NewNode("LobbyPanel", parent, UIPlace::Fill());
    // Two groups that slide in when the panel opens: the race row from below, the side column
    // from the left.
    Transform* bottom = UIFactory::NewNode("Bottom", panel->transform(), UIPlace::Fill())->transform();
    // The group names "Bottom" and "Side" are looked up again in BuildLobbyScreen to attach the
    // slides; renaming one here would silently drop its slide.
    Transform* side = UIFactory::NewNode("Side", panel->transform(), UIPlace::Fill())->transform();
    // The click handlers capture Refs and test them, so a click after the processor or the screen
    // is gone is ignored.
    engine::Ref<ui_lobby_processor> p(processor);
    engine::Ref<UI_Lobby> s(screen);
    Button("RACE", bottom, UIPlace::At({1, 0}, {-250, 120}, {400, 140}), "RACE", kAccent, [p] { if (p) p->OpenSelectMode(); })
        ->GetComponentInChildren<engine::Text>(true)->fontSize = 60;
    Button("GARAGE", bottom, UIPlace::At({1, 0}, {-600, 100}, {260, 100}), "GARAGE", kButton, [p] { if (p) p->OpenGarage(); });
    Button("UPGRADE", bottom, UIPlace::At({1, 0}, {-880, 100}, {260, 100}), "UPGRADE", kButton, [p] { if (p) p->OpenUpgrade(); });
    engine::Button* rewards = Button("REWARDS", side, UIPlace::At({0, 0.5f}, {150, 90}, {240, 100}), "REWARDS", kQuiet,
                                     [popup = engine::Ref<DailyRewardPopup>(popup)] { if (popup) popup->Show(); });
    // The processor gets both the button and its text, so it can change the wording as well as the
    // button.
    processor->dailyRewardBtn = rewards;
    processor->dailyRewardClaimText = rewards->GetComponentInChildren<engine::Text>(true);
    Button("SETTINGS", side, UIPlace::At({0, 0.5f}, {150, -30}, {240, 100}), "SETTINGS", kQuiet,
           [s] { if (s) s->UI_OnSettingsClick(); });
    engine::Button* freeCash = Button("FREE CASH", side, UIPlace::At({0, 0.5f}, {150, -150}, {240, 100}), "FREE CASH",
                                      Color(0.2f, 0.6f, 0.3f, 1), [s] { if (s) s->OnClickGetFreeReward(); });
    screen->buttonFreeCashAds = freeCash->gameObject();
    return panel->gameObject();
}

// A dimmed popup with a framed title; its "Frame" is returned for the buttons.
Transform* PopupFrame(const char* name, const char* title, Transform* parent, GameObject*& root) {
    // Gives back two objects: `root` is the whole popup, to be shown or hidden and to carry its
    // component, and the returned frame is the parent for the content. The backdrop is made first
    // so that it lies behind the frame.
    engine::RectTransform* node = UIFactory::NewNode(name, parent, UIPlace::Fill());
    UIFactory::NewImage("Dim", node->transform(), UIPlace::Fill(), Color(0, 0, 0, 0.6f));
    engine::Image* frame = UIFactory::NewImage("Frame", node->transform(), UIPlace::At({0.5f, 0.5f}, {}, {900, 500}), kPanelColor);
    Label("Title", frame->transform(), UIPlace::At({0.5f, 1}, {0, -70}, {800, 80}), title, 50);
    root = node->gameObject();
    return frame->transform();
}

TournamentNewModePanel* BuildNewTournamentPopup(Transform* parent) {
    GameObject* root = nullptr;
    Transform* frame = PopupFrame("Popup New Tournament", "NEW MODE: KNOCKOUT", parent, root);
    auto* popup = root->AddComponent<TournamentNewModePanel>();
    // The frame is handed over on its own, so the panel can move or scale it apart from the dimmed
    // backdrop.
    popup->mainFrame = frame->gameObject()->GetComponent<engine::RectTransform>();
    Label("Text", frame, UIPlace::At({0.5f, 0.5f}, {0, 40}, {820, 110}),
          "THREE KNOCKOUT ROUNDS: THE LAST RIDER IS OUT EVERY FEW SECONDS.\nGO THROUGH FOR CASH, A HELMET AND A SUIT.",
          28);
    // The panel binds its own buttons.
    popup->raceBtn = UIFactory::NewButton("Race", frame, UIPlace::At({0.5f, 0}, {-160, 90}, {260, 100}), "RACE", kAccent);
    popup->closeBtn = UIFactory::NewButton("Close", frame, UIPlace::At({0.5f, 0}, {160, 90}, {260, 100}), "CLOSE", kQuiet);
    // Built hidden; it waits for the processor, which receives it as newTournamentPopup.
    root->SetActive(false);
    return popup;
}

// The order of building is also the drawing order under the root: panels and popups, then the
// header, BACK and HOME, the top bar, the tournament popup, and the blocker last.
void BuildLobbyScreen(LobbyCameraController* cameraController, engine::Transform* stand, engine::Light* light) {
    engine::RectTransform* rootRect = UIFactory::NewNode(LOBBY_SCREEN_NAME, UI::root2D(), UIPlace::Fill());
    GameObject* root = rootRect->gameObject();
    // The screen is off while its parts are built and wired, and goes on in the last line, when
    // the processor's fields are filled.
    root->SetActive(false);
    root->AddComponent<engine::UIPanel>();
    auto* screen = root->AddComponent<UI_Lobby>();
    screen->motorbikeStand = stand;
    screen->light = light;
    auto* processor = root->AddComponent<ui_lobby_processor>();
    processor->cameraController = cameraController;
    Transform* at = root->transform();

    DailyRewardPopup* daily = nullptr;
    // Panels first (drawn under the header and the buttons that stay).
    GameObject* lobbyPanel = nullptr;
    {
        engine::RectTransform* panels = UIFactory::NewNode("Panels", at, UIPlace::Fill());
        Transform* p = panels->transform();
        engine::RectTransform* popups = UIFactory::NewNode("Popups", at, UIPlace::Fill());
        // The daily popup has to exist before the main panel, whose REWARDS button captures it.
        daily = BuildDailyRewardPopup(popups->transform());
        screen->popupDailyReward = daily;
        lobbyPanel = BuildMainPanel(processor, screen, daily, p);
        // The main panel is made a stack entry first, because its slides are then added to that
        // entry.
        processor->lobby = MakeKid(lobbyPanel, "lobby");
        // The race row starts 320 below its place and the side column 420 to the left of its own,
        // the latter 0.05 seconds later.
        AddSlide(processor->lobby, lobbyPanel->transform()->Find("Bottom"), Vector2(0, -320));
        AddSlide(processor->lobby, lobbyPanel->transform()->Find("Side"), Vector2(-420, 0), 0.05f);
        processor->garage = MakeKid(BuildGaragePanel(p, processor, cameraController, stand), "garage");
        processor->racer = MakeKid(BuildRacerPanel(p, cameraController), "racer");
        processor->customize = MakeKid(BuildCustomizePanel(p, processor, cameraController), "customize");
        processor->decal = MakeKid(BuildDecalPanel(p), "decal");
        processor->upgrade = MakeKid(BuildUpgradePanel(p), "upgrade");
        processor->mode = MakeKid(BuildModePanel(p), "select_mode");
        processor->chapter = MakeKid(BuildChapterPanel(p), "chapter");
        GameObject* mapPanel = BuildMapPanel(p);
        processor->map = MakeKid(mapPanel, "track");
        // MakeKid accepts a null map panel, but reading its component does not, hence the test.
        if (mapPanel) processor->mapPanelV2 = mapPanel->GetComponent<MapPanelV2>();
        popups->transform()->SetAsLastSibling();
    }
    BuildHeader(processor, at);

    // The controller binds BACK and HOME itself.
    engine::Button* back = UIFactory::NewButton("BACK", at, UIPlace::At({0, 1}, {110, -150}, {180, 80}), "BACK", kQuiet);
    engine::Button* home = UIFactory::NewButton("HOME", at, UIPlace::At({0, 1}, {310, -150}, {180, 80}), "HOME", kQuiet);
    processor->backBtn = back;
    processor->homeBtn = home;
    processor->backGO = back->gameObject();
    processor->homeGO = home->gameObject();
    // BACK and HOME start hidden, as the main panel has nowhere to go back to; the processor has
    // both the buttons and their objects to bring them in.
    processor->backGO->SetActive(false);
    processor->homeGO->SetActive(false);

    BuildTopBar(at);
    processor->newTournamentPopup = BuildNewTournamentPopup(at);

    // Fully transparent but a raycast target over the whole screen: while active, it takes the
    // touches before anything beneath it. It starts inactive and must stay the last child to cover
    // everything.
    engine::Image* blocker = UIFactory::NewImage("Blocker", at, UIPlace::Fill(), Color(0, 0, 0, 0));
    blocker->raycastTarget = true;
    blocker->gameObject()->SetActive(false);
    processor->blocker = blocker->gameObject();

    root->SetActive(true);
}

}  // namespace

// The lobby's only templates are those of the settings screen, and they are registered before
// anything that could open it is built.
void RegisterLobbyScreenTemplates() { RegisterSettingsScreenTemplates(); }

void BuildLobbyScene() {
    RegisterLobbyScreenTemplates();
    // The run-long game manager and the services that start with the lobby (a second copy of each,
    // when the lobby is loaded again, removes itself). The manager comes first: the lobby camera
    // may open its rating prompt as it wakes.
    BuildGameManager();
    GameObject::Create("TrackerController")->AddComponent<Analytics::TrackerController>();
    AdManager::AddToScene();
    NotificationController::AddToScene();

    // Filled in by BuildShowroom, so that call must come before the camera and the screen, which
    // both need the stand.
    engine::Transform* stand = nullptr;
    engine::Light* light = BuildShowroom(stand);
    LobbyCameraController* cameraController = BuildLobbyCamera(stand);
    BuildLobbyScreen(cameraController, stand, light);
}

}  // namespace content
