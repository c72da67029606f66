#include "content/screens/RaceScreenTemplates.h"

#include "content/screens/ResultScreenTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "screens/UI.h"
#include "engine/camerapath/CameraPathAnimator.h"
#include "screens/UI_InGame_Intro.h"
#include "screens/UI_InGame_Main.h"

#include <string>

namespace content {

namespace {

using engine::Color;
using engine::UIFactory;
using engine::UIPlace;
using engine::Vector2;

engine::Text* Label(const char* name, engine::Transform* parent, UIPlace place, const char* text, float size,
                    Color color = Color::white()) {
    engine::Text* label = UIFactory::NewText(name, parent, place, text, size, color);
    label->alignment = engine::TextAnchor::MiddleCenter;
    return label;
}

// A hidden prompt or warning: a tinted plate with its text.
engine::GameObject* Sign(const char* name, engine::Transform* parent, UIPlace place, const char* text, Color color) {
    engine::Image* plate = UIFactory::NewImage(name, parent, place, color);
    Label("Text", plate->transform(), UIPlace::Fill(), text, 34);
    plate->gameObject()->SetActive(false);
    return plate->gameObject();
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

    // Speedometer, bottom right.
    engine::Image* dial = UIFactory::NewImage("SpeedMeter", canvas, UIPlace::At({1, 0}, {-200, 200}, {300, 300}),
                                              Color(0, 0, 0, 0.35f));
    engine::Image* fill = UIFactory::NewImage("FillSpeedCircle", dial->transform(), UIPlace::Fill(10), Color(0.1f, 0.8f, 1, 0.8f));
    fill->type = engine::Image::Type::Filled;
    fill->fillAmount = 0.07f;
    engine::Image* needle = UIFactory::NewImage("SpeedHandle", dial->transform(), UIPlace::At({0.5f, 0.5f}, {}, {8, 130}),
                                                Color(1, 0.3f, 0.1f, 1));
    needle->transform()->SetLocalEulerAngles({0, 0, 152});
    hud->fillSpeedCircle = fill;
    hud->speedHandle = needle->transform();
    hud->UI_Default_speedMeter = Label("Speed", dial->transform(), UIPlace::At({0.5f, 0.5f}, {0, -40}, {220, 90}), "0", 72);
    Label("Unit", dial->transform(), UIPlace::At({0.5f, 0.5f}, {0, -100}, {220, 40}), "km/h", 28);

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
    hud->UI_Default_turnLeftLong = Sign("TurnLeftLong", canvas, UIPlace::At({0.5f, 0.5f}, {-300, 300}, {220, 100}), "<<", guide);
    hud->UI_Default_turnRightLong = Sign("TurnRightLong", canvas, UIPlace::At({0.5f, 0.5f}, {300, 300}, {220, 100}), ">>", guide);
    hud->UI_Default_turnLeftShort = Sign("TurnLeftShort", canvas, UIPlace::At({0.5f, 0.5f}, {-300, 300}, {220, 100}), "<", guide);
    hud->UI_Default_turnRightShrot = Sign("TurnRightShort", canvas, UIPlace::At({0.5f, 0.5f}, {300, 300}, {220, 100}), ">", guide);
    hud->goSlowdownWarning = Sign("SlowDown", canvas, UIPlace::At({0.5f, 0.5f}, {0, 190}, {360, 70}), "SLOW DOWN", guide);

    // Control images, lit while pressed.
    Color base(1, 1, 1, 0.3f);
    hud->UI_Controller_buttonArrowLeft = UIFactory::NewImage("ArrowLeft", canvas, UIPlace::At({0, 0}, {150, 150}, {180, 180}), base);
    hud->UI_Controller_buttonArrowRight = UIFactory::NewImage("ArrowRight", canvas, UIPlace::At({0, 0}, {380, 150}, {180, 180}), base);
    hud->UI_Controller_buttonHandleGrip = UIFactory::NewImage("Grip", canvas, UIPlace::At({1, 0}, {-480, 150}, {180, 180}), base);
    hud->UI_Controller_buttonBrake = UIFactory::NewImage("Brake", canvas, UIPlace::At({1, 0}, {-700, 150}, {180, 180}), base);
    hud->buttonLeft = hud->UI_Controller_buttonArrowLeft->gameObject();
    hud->buttonRight = hud->UI_Controller_buttonArrowRight->gameObject();
    hud->buttonAcclerator = hud->UI_Controller_buttonHandleGrip->gameObject();
    hud->buttonBrake = hud->UI_Controller_buttonBrake->gameObject();

    // Tutorial prompts.
    engine::Button* accelerate = UIFactory::NewButton("TutAccelerate", canvas, UIPlace::At({0.5f, 0.5f}, {0, -200}, {560, 90}),
                                                      "HOLD THE THROTTLE");
    accelerate->onClick += [hud = engine::Ref<UI_InGame_Main>(hud)] { if (hud) hud->OnClickGoTutAccelerate(); };
    accelerate->gameObject()->SetActive(false);
    hud->goTutAcclerate = accelerate->gameObject();
    engine::Button* brake = UIFactory::NewButton("TutBrake", canvas, UIPlace::At({0.5f, 0.5f}, {0, -200}, {560, 90}), "BRAKE NOW");
    brake->gameObject()->AddComponent<engine::CanvasGroup>();
    brake->onClick += [hud = engine::Ref<UI_InGame_Main>(hud)] { if (hud) hud->OnClickGoTutBrake(); };
    brake->gameObject()->SetActive(false);
    hud->goTutBrake = brake->gameObject();

    engine::Button* pause = UIFactory::NewButton("Pause", canvas, UIPlace::At({1, 1}, {-80, -80}, {110, 110}), "II");
    pause->onClick += [hud = engine::Ref<UI_InGame_Main>(hud)] { if (hud) hud->OnBack(); };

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
    shadow->onClick += [intro = engine::Ref<UI_InGame_Intro>(intro)] { if (intro) intro->UI_OnShadowClick(); };
    engine::Toggle* toggle = UIFactory::NewToggle("AutomaticDriving", go->transform(),
                                                  UIPlace::At({1, 0}, {-220, 80}, {360, 70}), "AUTO DRIVE");
    intro->UI_automaticDriving = toggle;
    intro->resource_cameraPaths.push_back(
        Flight("CameraPath0", go->transform(), {{-7, 3.5f, 14}, {-6, 2.5f, 6}, {-4, 1.8f, 0}, {-1.5f, 2, -4.5f}, {0, 2.2f, -5.5f}}, 4));
    intro->resource_cameraPaths.push_back(
        Flight("CameraPath1", go->transform(), {{5, 0.8f, 4}, {4, 1, -1}, {2, 1.6f, -4}, {0.5f, 2, -5.2f}, {0, 2.2f, -5.5f}}, 3.5f));
    return go;
}

}  // namespace

void RegisterRaceScreenTemplates() {
    engine::Resources::RegisterTemplate(std::string(UI::ASSET_PATH) + "UI_InGame_Intro", BuildIntro);
    engine::Resources::RegisterTemplate(std::string(UI::ASSET_PATH) + "UI_InGame_Main", BuildHud);
    RegisterResultScreenTemplates();
}

}  // namespace content
