#include "content/controls/ControlTemplates.h"
#include "content/ui/UiBits.h"

#include "data/GameEnvironment.h"
#include "data/GameSetting.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "vehicle/ButtonController.h"
#include "vehicle/DesktopButtonInput.h"
#include "vehicle/UserInputController.h"

namespace content {

namespace {

using Code = InputController::InputCode;

engine::GameObject* MakeUserInputController() {
    auto* go = engine::GameObject::Create("UserInputController");
    auto* input = go->AddComponent<UserInputController>();
    // A lifted steering finger lets the bars come back to the middle in half a second; the throttle
    // area keeps its value, so the bike holds its pace without a finger.
    input->touchController.x_PlusReturn = input->touchController.x_MinusReturn = 2;
    return go;
}

// One button: a translucent pad with its sign, tinted darker while held.
void Button(engine::Transform* parent, const char* name, const char* sign, Code code, int value, Vector2 anchor,
            Vector2 position, Vector2 size) {
    engine::Image* image =
        UIFactory::NewImage(name, parent, UIPlace::At(anchor, position, size), Color(0.1f, 0.1f, 0.12f, 0.45f));
    auto* button = image->gameObject()->AddComponent<ButtonController>();
    button->targetGraphic = image;
    button->colors.pressedColor = Color(0.35f, 0.8f, 1.0f, 1);
    button->inputCode = code;
    button->value = value;
    Caption("Label", image->transform(), UIPlace::Fill(), sign, 44);
}

}  // namespace

void RegisterControlTemplates() {
    engine::Resources::RegisterTemplate(GameEnvironment::instance()->motorbike.userInputControllerPath,
                                        MakeUserInputController);
}

engine::GameObject* BuildRaceButtons() {
    const GameSetting& setting = *GameSetting::instance();
    engine::Canvas* canvas = UIFactory::NewCanvas("UI_Controller");
    canvas->sortingOrder = 5;
    engine::GameObject* root = canvas->gameObject();
    root->AddComponent<DesktopButtonInput>();
    // Steering sits under the left hand, the pedals under the right; mirrored, the other way round.
    const bool mirrored = setting.controllerReverse;
    const Vector2 steer = mirrored ? Vector2(1, 0) : Vector2(0, 0);
    const Vector2 pedals = mirrored ? Vector2(0, 0) : Vector2(1, 0);
    const float s = mirrored ? -1.0f : 1.0f;  // inward from the anchored corner
    const Vector2 big(230, 230);
    switch (static_cast<int>(setting.controller)) {
        case 1:
        case 2: break;
        case 3:
            Button(root->transform(), "buttonAcclerator", "GAS", Code::AcceleratorBrake, 1, pedals, {-s * 160, 160}, big);
            Button(root->transform(), "buttonBrake", "BRAKE", Code::AcceleratorBrake, -1, steer, {s * 160, 160}, big);
            break;
        case 4:
            Button(root->transform(), "buttonBrake", "BRAKE", Code::AcceleratorBrake, -1, pedals, {-s * 160, 160}, big);
            break;
        default:
            Button(root->transform(), "buttonLeft", "<", Code::Handle, -1, steer, {s * 160, 160}, big);
            Button(root->transform(), "buttonRight", ">", Code::Handle, 1, steer, {s * 420, 160}, big);
            Button(root->transform(), "buttonAcclerator", "GAS", Code::AcceleratorBrake, 1, pedals, {-s * 160, 160}, big);
            Button(root->transform(), "buttonBrake", "BRAKE", Code::AcceleratorBrake, -1, pedals, {-s * 420, 160}, big);
            break;
    }
    return root;
}

}  // namespace content
