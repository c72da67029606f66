/*
 * Builds two developer aids: a numeric keypad and a test scene around one bike model. Both are
 * handed to the engine as builder functions, the keypad under CheatManager's template path and the
 * scene under its name. On the keypad, one CheatManager on the canvas root holds the entry text
 * and receives the clicks of DEL, OK and CLOSE, while each digit key has a NumpadController of its
 * own.
 */
#include "content/devtools/DevToolsContent.h"

#include "content/bikes/BikeTemplates.h"
#include "content/ui/UiBits.h"
#include "devtools/CheatManager.h"
#include "devtools/PerformanceCheck.h"
#include "devtools/ZoreConsoleUtility.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

#include <string>

namespace content {

namespace {

// Positions count from the middle of the pad. Keys are 150 by 110, so the steps of 170 and 130
// used below leave 20 between neighbours both ways.
engine::Button* Key(const std::string& name, engine::Transform* pad, Vector2 position, const std::string& label, Color color) {
    engine::Button* key = UIFactory::NewButton(name, pad, UIPlace::At({0.5f, 0.5f}, position, {150, 110}), label, color);
    return key;
}

engine::GameObject* BuildKeypad() {
    engine::Canvas* canvas = UIFactory::NewCanvas("CheatKeypad");
    canvas->sortingOrder = 200;  // over every screen
    engine::Image* dim = UIFactory::NewImage("Dim", canvas->transform(), UIPlace::Fill(), kDimBackdrop);
    // The dimmer takes the pointer, so clicks beside the pad do not reach the screens underneath.
    dim->raycastTarget = true;
    engine::Image* pad = UIFactory::NewImage("Pad", canvas->transform(), UIPlace::At({0.5f, 0.5f}, {}, {560, 820}), kPopupFrame);
    // Made before the entry text and the buttons, which are tied to it as they are created.
    auto* keypad = canvas->gameObject()->AddComponent<CheatManager>();
    engine::Image* field = UIFactory::NewImage("Entry", pad->transform(), UIPlace::At({0.5f, 0.5f}, {0, 330}, {500, 100}),
                                               Color(0.02f, 0.02f, 0.03f, 1));
    keypad->textPass = Label("Text", field->transform(), UIPlace::Fill(), "", 60);
    // 1 2 3 / 4 5 6 / 7 8 9 / <- 0 OK
    for (int d = 1; d <= 9; ++d) {
        // For 6 this gives row 1, column 2, at (170, 60). The 0 key at y -200 continues the same
        // steps of 130 below the last row at -70.
        const int row = (d - 1) / 3, col = (d - 1) % 3;
        engine::Button* key = Key(std::to_string(d), pad->transform(), {-170.0f + 170.0f * col, 190.0f - 130.0f * row}, "", kPlainButton);
        key->gameObject()->AddComponent<NumpadController>();
    }
    Key("0", pad->transform(), {0, -200}, "", kPlainButton)->gameObject()->AddComponent<NumpadController>();
    engine::Button* back = Key("Backspace", pad->transform(), {-170, -200}, "DEL", Color(0.55f, 0.3f, 0.2f, 1));
    back->onClick.Add(engine::Delegate<void()>(keypad, &CheatManager::OnClickBackspace));
    engine::Button* ok = Key("OK", pad->transform(), {170, -200}, "OK", kGoButton);
    ok->onClick.Add(engine::Delegate<void()>(keypad, &CheatManager::OnClickOK));
    engine::Button* close = UIFactory::NewButton("Close", pad->transform(), UIPlace::At({0.5f, 0.5f}, {0, -330}, {500, 90}),
                                                 "CLOSE", Color(0.35f, 0.35f, 0.4f, 1));
    close->onClick.Add(engine::Delegate<void()>(keypad, &CheatManager::OnClickClose));
    return canvas->gameObject();
}

void BuildPerformanceScene(engine::Scene) {
    // Comes first so that the model template can be found below.
    BikeTemplates::RegisterAll();
    engine::GameObject* cameraGo = engine::GameObject::Create("Main Camera");
    cameraGo->SetTag("MainCamera");
    // Pitched 22 degrees down from a height of 14, the view meets the ground about 35 units ahead,
    // close to the origin.
    cameraGo->transform()->SetPositionAndRotation(engine::Vector3(0, 14, -34), engine::Quaternion::Euler(22, 0, 0));
    cameraGo->AddComponent<engine::Camera>()->farClipPlane = 500;
    engine::GameObject* sun = engine::GameObject::Create("Sun");
    sun->transform()->SetRotation(engine::Quaternion::Euler(50, -30, 0));
    sun->AddComponent<engine::Light>();

    auto* check = engine::GameObject::Create("PerformanceCheck")->AddComponent<PerformanceCheck>();
    const auto& tunings = BikeTemplates::Tunings();
    // With no tunings, or no template for the first one, the target is not set and the rest of the
    // scene is still built.
    if (!tunings.empty())
        if (const engine::Template* model = engine::Resources::LoadTemplate(BikeTemplates::ModelPath(tunings.front().name)))
            check->target = engine::Object::Instantiate(model);
    check->count = 200;
    check->positionRange = engine::Vector3(24, 0, 24);
    check->material = std::make_shared<engine::Material>(engine::Shader::Default(), "Performance");
    check->material->SetColor(Color(0.85f, 0.35f, 0.2f, 1));
}

}  // namespace

void RegisterCheatKeypadTemplate() { engine::Resources::RegisterTemplate(CheatManager::TEMPLATE_PATH, BuildKeypad); }

void RegisterPerformanceScene() { engine::SceneManager::RegisterScene("PerformanceCheck", BuildPerformanceScene); }

// Leaves out the keypad, whose template has its own registration call.
void RegisterDeveloperTools() {
    ZoreConsoleUtility::RegisterCommands();
    RegisterPerformanceScene();
}

}  // namespace content
