#include "content/screens/RaceScreenTemplates.h"
#include "content/lobby/TournamentPanelsContent.h"

#include "content/controls/ControlTemplates.h"
#include "content/screens/ResultPanelTemplates.h"
#include "content/screens/ResultScreenTemplates.h"
#include "content/tracks/MinimapPictures.h"
#include "content/ui/Icons.h"
#include "content/ui/UiBits.h"
#include "engine/camerapath/CameraPathAnimator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Masks.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "race/LeaderboardController.h"
#include "race/SuperMinimap.h"
#include "screens/FocusKeyButton.h"
#include "screens/UI.h"
#include "screens/UI_InGame_Intro.h"
#include "screens/UI_InGame_Main.h"

#include <string>

namespace content {

namespace {

// A hidden prompt or warning: a tinted plate with its text.
engine::GameObject* Sign(const char* name, engine::Transform* parent, UIPlace place, const char* text, Color color) {
    engine::Image* plate = UIFactory::NewImage(name, parent, place, color);
    Label("Text", plate->transform(), UIPlace::Fill(), text, 34);
    plate->gameObject()->SetActive(false);
    return plate->gameObject();
}

// The minimap, top right: the track picture, the racers' marks and the map camera they are
// projected through. Marks are measured from the root's bottom-left corner.
void BuildMinimap(UI_InGame_Main* hud, engine::Transform* canvas) {
    engine::RectTransform* root = UIFactory::NewNode("Minimap", canvas, UIPlace::At({1, 1}, {-190, -330}, {300, 300}));
    hud->minimapCanvasGroup = root->gameObject()->AddComponent<engine::CanvasGroup>();
    auto* map = root->gameObject()->AddComponent<SuperMinimap>();
    hud->superMinimap = map;
    map->minimapRoot = root;
    UIFactory::NewImage("Back", root->transform(), UIPlace::Fill(), Color(0, 0, 0, 0.3f));
    engine::RectTransform* holder = UIFactory::NewNode("Holder", root->transform(), UIPlace::Fill());
    map->miniMapHolder = holder;
    map->miniMapGraphics = UIFactory::NewImage("Map", holder->transform(), UIPlace::Fill());
    map->miniMapGraphics->SetEnabled(false);  // until the race's picture is set
    const UIPlace corner{{0, 0}, {0, 0}, {}, {14, 14}, {0.5f, 0.5f}};
    map->finishLine = UIFactory::NewImage("FinishLine", root->transform(), {{0, 0}, {0, 0}, {150, 150}, {26, 6}, {0.5f, 0.5f}},
                                          Color::white())->rectTransform();
    map->botContainer = UIFactory::NewNode("Bots", root->transform(), UIPlace::Fill());
    engine::Image* dot = UIFactory::NewImage("BotIcon", root->transform(), corner, Color(1, 0.25f, 0.2f, 1));
    dot->gameObject()->SetActive(false);
    map->botIconTemplate = dot->rectTransform();
    map->player = UIFactory::NewImage("Player", root->transform(), {{0, 0}, {0, 0}, {}, {14, 22}, {0.5f, 0.5f}},
                                      Color(0.2f, 0.8f, 1, 1))->rectTransform();

    // The camera only serves the projection: the picture is drawn from the track's lines, so it
    // renders no part of the scene.
    engine::GameObject* camGo = engine::GameObject::Create("MapCamera");
    camGo->transform()->SetParent(root->transform(), false);
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->cullingMask = 0;
    cam->clearFlags = engine::CameraClearFlags::Nothing;
    cam->farClipPlane = 200;
    cam->targetTexture = std::make_shared<engine::RenderTexture>(64, 64, "Minimap");
    map->mapCamera = cam;
    map->cameraTr = camGo->transform();
}

engine::GameObject* BuildHud() {
    engine::RectTransform* rootRect = UIFactory::NewNode("UI_InGame_Main", nullptr, UIPlace::Fill());
    engine::GameObject* go = rootRect->gameObject();
    go->AddComponent<engine::UIPanel>()->depth = 10;
    engine::CanvasGroup* group = go->AddComponent<engine::CanvasGroup>();
    engine::Transform* canvas = UIFactory::NewNode("Canvas", go->transform(), UIPlace::Fill())->transform();

    // Race music and beeps come from the player's bike; the HUD holds only widgets.
    auto* hud = go->AddComponent<UI_InGame_Main>();
    hud->canvasUI = canvas->gameObject();
    hud->canvasGroup = group;

    // Speedometer, on the right above the pedal buttons.
    engine::Image* dial = UIFactory::NewImage("SpeedMeter", canvas, UIPlace::At({1, 0}, {-290, 430}, {280, 280}),
                                              Color(0, 0, 0, 0.35f));
    dial->sprite = DiscIcon();
    engine::Image* fill = UIFactory::NewImage("FillSpeedCircle", dial->transform(), UIPlace::Fill(10), Color(0.1f, 0.8f, 1, 0.8f));
    fill->sprite = RingIcon();  // the fill sweeps round the dial's edge
    fill->type = engine::Image::Type::Filled;
    fill->fillAmount = 0.07f;
    engine::Image* needle = UIFactory::NewImage("SpeedHandle", dial->transform(), UIPlace::At({0.5f, 0.5f}, {}, {8, 120}),
                                                Color(1, 0.3f, 0.1f, 1));
    needle->transform()->SetLocalEulerAngles({0, 0, 152});
    hud->fillSpeedCircle = fill;
    hud->speedHandle = needle->transform();
    hud->UI_Default_speedMeter = Label("Speed", dial->transform(), UIPlace::At({0.5f, 0.5f}, {0, -24}, {200, 76}), "0", 60);
    Label("Unit", dial->transform(), UIPlace::At({0.5f, 0.5f}, {0, -96}, {200, 34}), "km/h", 24);

    // Lap and lap time, top left.
    engine::RectTransform* lap = UIFactory::NewNode("Lap", canvas, UIPlace::At({0, 1}, {170, -60}, {300, 80}));
    hud->lapGO = lap->gameObject();
    hud->UI_Default_lap = Label("LapText", lap->transform(), UIPlace::Fill(), "1/1", 56);
    hud->UI_Default_lapTimeLabel =
        Label("LapTime", canvas, UIPlace::At({0, 1}, {170, -130}, {300, 60}), "00:00.000", 38);

    // Start signal and resume countdown, middle.
    for (auto [name, slot] : {std::pair{"TempTextStart", &hud->tempTextStart}, std::pair{"TempTextPause", &hud->tempTextPause}}) {
        engine::Text* text = Label(name, canvas, UIPlace::At({0.5f, 0.5f}, {0, 120}, {600, 220}), "", 180, Color(1, 1, 1, 0));
        text->gameObject()->AddComponent<engine::Outline>()->effectColor = Color(0, 0, 0, 0);
        *slot = text;
    }

    // Knockout banner, top middle.
    engine::Image* frame = UIFactory::NewImage("KnockoutGO", canvas, UIPlace::At({0.5f, 1}, {0, -70}, {700, 80}), hud->botColor);
    hud->knockoutGO = frame->gameObject();
    hud->knockRacerFrame = frame;
    hud->knockRacerInfo = Label("RacerInfo", frame->transform(), UIPlace::Fill(), "", 40);
    frame->gameObject()->SetActive(false);

    // Warnings and turn guides, upper middle.
    hud->UI_Default_wrongWay = Sign("WrongWay", canvas, UIPlace::At({0.5f, 0.5f}, {0, 300}, {520, 100}), "WRONG WAY",
                                    Color(0.85f, 0.1f, 0.1f, 0.85f));
    Color guide(1, 0.75f, 0.1f, 0.85f);
    hud->UI_Default_turnLeftLong = Sign("TurnLeftLong", canvas, UIPlace::At({0.5f, 0.5f}, {-300, 300}, {220, 100}), "\u25C0\u25C0", guide);
    hud->UI_Default_turnRightLong = Sign("TurnRightLong", canvas, UIPlace::At({0.5f, 0.5f}, {300, 300}, {220, 100}), "\u25B6\u25B6", guide);
    hud->UI_Default_turnLeftShort = Sign("TurnLeftShort", canvas, UIPlace::At({0.5f, 0.5f}, {-300, 300}, {220, 100}), "\u25C0", guide);
    hud->UI_Default_turnRightShrot = Sign("TurnRightShort", canvas, UIPlace::At({0.5f, 0.5f}, {300, 300}, {220, 100}), "\u25B6", guide);
    hud->goSlowdownWarning = Sign("SlowDown", canvas, UIPlace::At({0.5f, 0.5f}, {0, 400}, {360, 70}), "SLOW DOWN", guide);

    // The scheme's on-screen controls, lit while pressed. They sit beside the HUD's canvas, so
    // hiding the HUD for a clean view (U) leaves them working.
    engine::RectTransform* controls = UIFactory::NewNode("Controller", go->transform(), UIPlace::Fill());
    hud->controllerGroup = controls->gameObject()->AddComponent<engine::CanvasGroup>();
    const RaceButtons buttons = BuildRaceButtonSet(controls->transform());
    hud->buttonLeft = buttons.left;
    hud->buttonRight = buttons.right;
    hud->buttonAcclerator = buttons.accelerator;
    hud->buttonBrake = buttons.brake;
    hud->UI_Controller_buttonArrowLeft = buttons.left->GetComponent<engine::Image>();
    hud->UI_Controller_buttonArrowRight = buttons.right->GetComponent<engine::Image>();
    hud->UI_Controller_buttonHandleGrip = buttons.accelerator->GetComponent<engine::Image>();
    hud->UI_Controller_buttonBrake = buttons.brake->GetComponent<engine::Image>();

    // Tutorial prompts.
    // Both sit left of the bike, below the standings and clear of the controls and of the signal.
    engine::Button* accelerate = UIFactory::NewButton("TutAccelerate", canvas, UIPlace::At({0, 0.5f}, {330, 40}, {560, 90}),
                                                      "HOLD THE THROTTLE");
    accelerate->onClick += [hud = engine::Ref<UI_InGame_Main>(hud)] { if (hud) hud->OnClickGoTutAccelerate(); };
    accelerate->gameObject()->SetActive(false);
    hud->goTutAcclerate = accelerate->gameObject();
    engine::Button* brake = UIFactory::NewButton("TutBrake", canvas, UIPlace::At({0, 0.5f}, {330, 40}, {560, 90}), "BRAKE NOW");
    brake->gameObject()->AddComponent<engine::CanvasGroup>();
    brake->onClick += [hud = engine::Ref<UI_InGame_Main>(hud)] { if (hud) hud->OnClickGoTutBrake(); };
    brake->gameObject()->SetActive(false);
    hud->goTutBrake = brake->gameObject();

    BuildMinimap(hud, canvas);

    engine::Button* pause = UIFactory::NewButton("Pause", canvas, UIPlace::At({1, 1}, {-80, -80}, {110, 110}), "II");
    pause->onClick += [hud = engine::Ref<UI_InGame_Main>(hud)] { if (hud) hud->OnBack(); };
    pause->gameObject()->AddComponent<FocusKeyButton>()->UseBackKeys();

    engine::Text* info = Label("MapInfo", canvas, UIPlace::At({0, 0}, {400, 30}, {780, 50}), "", 22);
    hud->mapInfo = info->gameObject();
    return go;
}

// A flight around the bike, in the bike's own space (z forward, y up), looking at the rider.
engine::CameraPathAnimator* Flight(const char* name, engine::Transform* parent, std::initializer_list<engine::Vector3> positions,
                                   float pathTime) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    auto* path = go->AddComponent<engine::CameraPathAnimator>();
    path->pathTime = pathTime;
    const engine::Vector3 rider(0, 1, 0);
    for (engine::Vector3 p : positions)
        path->points.push_back({p, engine::Quaternion::LookRotation((rider - p).normalized())});
    go->SetActive(false);  // a template: the intro flies a copy
    return path;
}

engine::GameObject* BuildIntro() {
    engine::RectTransform* rootRect = UIFactory::NewNode("UI_InGame_Intro", nullptr, UIPlace::Fill());
    engine::GameObject* go = rootRect->gameObject();
    go->AddComponent<engine::UIPanel>()->depth = 20;
    auto* intro = go->AddComponent<UI_InGame_Intro>();
    engine::Button* shadow = UIFactory::NewButton("Shadow", go->transform(), UIPlace::Fill(), "", Color(0, 0, 0, 0));
    // The whole screen is the button: no label over it to catch the tap.
    if (engine::Transform* label = shadow->transform()->Find("Label")) engine::Object::DestroyImmediate(label->gameObject());
    shadow->onClick += [intro = engine::Ref<UI_InGame_Intro>(intro)] { if (intro) intro->UI_OnShadowClick(); };
    engine::Toggle* toggle = UIFactory::NewToggle("AutomaticDriving", go->transform(),
                                                  UIPlace::At({1, 0}, {-220, 80}, {360, 70}), "AUTO DRIVE");
    intro->UI_automaticDriving = toggle;
    intro->resource_cameraPaths.push_back(
        Flight("CameraPath0", go->transform(), {{-7, 3.5f, 14}, {-6, 2.5f, 6}, {-4, 1.8f, 0}, {-1.5f, 2, -4.5f}, {0, 2.2f, -5.5f}}, 4));
    intro->resource_cameraPaths.push_back(
        Flight("CameraPath1", go->transform(), {{5, 0.8f, 4}, {4, 1, -1}, {2, 1.6f, -4}, {0.5f, 2, -5.2f}, {0, 2.2f, -5.5f}}, 3.5f));
    BuildTournamentTutorial(go->transform());
    return go;
}

// One row of the standings: place, logo, name, and the knockout countdown plate (hidden).
LeaderboardInGameTag* StandingsRow(const char* name, engine::Transform* parent, Color tint) {
    engine::Image* plate = UIFactory::NewImage(name, parent, {{0, 1}, {0, 1}, {}, {330, 40}, {0.5f, 0.5f}}, tint);
    auto* row = plate->gameObject()->AddComponent<LeaderboardInGameTag>();
    row->canvasGroup = plate->gameObject()->AddComponent<engine::CanvasGroup>();
    row->positionText = Label("Position", plate->transform(), {{0, 0}, {0, 1}, {24, 0}, {44, 0}, {0.5f, 0.5f}}, "", 28);
    row->sponsor = UIFactory::NewImage("Sponsor", plate->transform(), {{0, 0.5f}, {0, 0.5f}, {68, 0}, {32, 32}, {0.5f, 0.5f}});
    row->nameText = Label("Name", plate->transform(), {{0, 0}, {1, 1}, {50, 0}, {-180, 0}, {0.5f, 0.5f}}, "", 26);
    row->nameText->alignment = engine::TextAnchor::MiddleLeft;
    row->nameText->wrap = false;  // a long name shrinks on its one line
    engine::Image* countDown = UIFactory::NewImage("CountDown", plate->transform(), {{1, 0}, {1, 1}, {-36, 0}, {64, -6}, {0.5f, 0.5f}},
                                                   Color(0.85f, 0.1f, 0.1f, 0.9f));
    row->countDownText = Label("Text", countDown->transform(), UIPlace::Fill(), "", 24);
    row->lastPlacerCountDownGO = countDown->gameObject();
    countDown->gameObject()->SetActive(false);
    row->rt = plate->rectTransform();
    return row;
}

// The tag over a computer bike: its visible part is a small canvas standing in the world above
// the rider (a plate with the logo and the name, the place on top), drawn through the race camera.
// Canvas units are 8 mm, so the plate is about 2.6 m wide, room for the longest bot names.
// Nothing on it takes presses.
NewBotInfoController* FloatingTag(engine::Transform* parent) {
    constexpr float UNIT = 0.008f;
    engine::GameObject* go = engine::GameObject::Create("BotInfo");
    go->transform()->SetParent(parent, false);
    auto* tag = go->AddComponent<NewBotInfoController>();
    engine::GameObject* visible = engine::GameObject::Create("Info");
    visible->transform()->SetParent(go->transform(), false);
    visible->transform()->SetLocalPosition({0, 2.0f, 0});
    visible->transform()->SetLocalScale({UNIT, UNIT, UNIT});
    auto* canvas = visible->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::WorldSpace;
    engine::RectTransform* area = engine::EnsureRect(visible);
    area->SetPivot({0.5f, 0});
    area->SetSizeDelta({320, 110});
    tag->inforRenderer = visible;
    engine::Image* plate = UIFactory::NewImage("Plate", visible->transform(), {{0, 0}, {1, 0}, {}, {0, 56}, {0.5f, 0}},
                                               Color(0.1f, 0.1f, 0.12f, 0.75f));
    tag->iconFlag = UIFactory::NewImage("Flag", plate->transform(), {{0, 0.5f}, {0, 0.5f}, {30, 0}, {44, 44}, {0.5f, 0.5f}});
    tag->textName = Label("Name", plate->transform(), {{0, 0}, {1, 1}, {30, 0}, {-70, 0}, {0.5f, 0.5f}}, "", 30);
    tag->textName->wrap = false;
    tag->textPosition = Label("Position", visible->transform(), {{0.5f, 1}, {0.5f, 1}, {0, -27}, {70, 54}, {0.5f, 0.5f}}, "", 40,
                              Color(1, 0.85f, 0.2f, 1));
    for (engine::Graphic* g : {static_cast<engine::Graphic*>(plate), static_cast<engine::Graphic*>(tag->iconFlag.get()),
                               static_cast<engine::Graphic*>(tag->textName.get()), static_cast<engine::Graphic*>(tag->textPosition.get())})
        g->raycastTarget = false;
    return tag;
}

// The in-race standings the race manager adds: a list under the lap texts, collapsed to three
// rows once the race runs, the extra row for a last placer scrolled out of view, and the row and
// tag templates.
engine::GameObject* BuildStandings() {
    constexpr float ROW = 44;
    engine::Canvas* canvas = UIFactory::NewCanvas("LeaderboardInGame");
    // Under the race screens' root, so the pause screen's dimming covers the standings too.
    canvas->sortingOrder = -1;
    engine::GameObject* go = canvas->gameObject();
    auto* board = go->AddComponent<LeaderboardController>();
    board->canvasGroup = go->AddComponent<engine::CanvasGroup>();
    board->expandedHeight = 6 * ROW;
    board->collapsedHeight = 3 * ROW;

    engine::RectTransform* view = UIFactory::NewNode("Leaderboard", canvas->transform(), {{0, 1}, {0, 1}, {30, -180}, {340, 0}, {0, 1}});
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    engine::Image* viewport = UIFactory::NewImage("Viewport", view->transform(), {{0, 1}, {1, 1}, {}, {0, board->expandedHeight}, {0.5f, 1}},
                                                  Color(0, 0, 0, 0.25f));
    viewport->gameObject()->AddComponent<engine::RectMask2D>();
    engine::RectTransform* content = UIFactory::NewNode("Content", viewport->transform(), {{0, 1}, {1, 1}, {}, {0, ROW}, {0.5f, 1}});
    auto* layout = content->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    layout->spacing = ROW - 40;
    layout->padding.left = 5;
    content->gameObject()->AddComponent<engine::ContentSizeFitter>()->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    scroll->viewport = viewport->rectTransform();
    scroll->content = content;
    board->leaderboardView = scroll;

    // Just under the collapsed list, outside its mask.
    LeaderboardInGameTag* extra = StandingsRow("ExtraLastPlacer", view->transform(), Color(0.4f, 0.05f, 0.05f, 0.85f));
    extra->rt->SetAnchors({0.5f, 1}, {0.5f, 1});
    extra->rt->SetAnchoredPosition({0, -board->collapsedHeight - 26});
    extra->lastPlacerCountDownGO->SetActive(true);
    extra->gameObject()->SetActive(false);
    board->extraLastPlacerTag = extra;

    // Templates: inactive, outside the list.
    LeaderboardInGameTag* playerRow = StandingsRow("PlayerTag", go->transform(), Color(0.1f, 0.45f, 0.85f, 0.85f));
    playerRow->gameObject()->SetActive(false);
    board->playerTagTemplate = playerRow;
    LeaderboardInGameTag* botRow = StandingsRow("BotTag", go->transform(), Color(0.1f, 0.1f, 0.12f, 0.75f));
    botRow->gameObject()->SetActive(false);
    board->botTagTemplate = botRow;
    NewBotInfoController* tag = FloatingTag(go->transform());
    tag->gameObject()->SetActive(false);
    board->botInfoTag = tag;
    return go;
}

}  // namespace

void RegisterRaceScreenTemplates() {
    MinimapPictures::Register();
    LeaderboardController::logoSource = &SponsorLogo;
    engine::Resources::RegisterTemplate(std::string(UI::ASSET_PATH) + "UI_InGame_Intro", BuildIntro);
    engine::Resources::RegisterTemplate(std::string(UI::ASSET_PATH) + "UI_InGame_Main", BuildHud);
    engine::Resources::RegisterTemplate(LeaderboardController::TEMPLATE_PATH, BuildStandings);
    RegisterResultScreenTemplates();
}

}  // namespace content
