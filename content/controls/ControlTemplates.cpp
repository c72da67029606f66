/*
 * Builds the player's driver template and the on-screen race buttons. BuildRaceButtonSet makes
 * four pads and places them by the mirror option; BuildRaceButtons puts such a set on its own
 * canvas, then removes or moves pads to suit the chosen scheme. Pads and driver are not linked
 * here: a pad only carries an input code and a value.
 */
#include "content/controls/ControlTemplates.h"
#include "content/ui/UiBits.h"

#include "data/GameEnvironment.h"
#include "data/GameSetting.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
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

// One button: a translucent pad with its sign, lit while held.
engine::GameObject* Button(engine::Transform* parent, const char* name, const char* sign, Code code, int value,
                           Vector2 anchor, Vector2 position, Vector2 size) {
    engine::Image* image =
        UIFactory::NewImage(name, parent, UIPlace::At(anchor, position, size), Color(0.12f, 0.16f, 0.22f, 0.45f));
    auto* button = image->gameObject()->AddComponent<ButtonController>();
    button->targetGraphic = image;
    button->colors.pressedColor = Color(0.35f, 0.8f, 1.0f, 1);
    // The steering pads share one code and the pedals another; a value of 1 or -1 tells the two of
    // a pair apart.
    button->inputCode = code;
    button->value = value;
    engine::Text* label = Caption("Label", image->transform(), UIPlace::Fill(8), sign, code == Code::Handle ? 96 : 44);
    label->gameObject()->AddComponent<engine::Outline>()->effectColor = Color(0, 0, 0, 0.8f);
    return image->gameObject();
}

}  // namespace

// The path is read from the game environment at once, so that instance has to exist before this
// call.
void RegisterControlTemplates() {
    engine::Resources::RegisterTemplate(GameEnvironment::instance()->motorbike.userInputControllerPath,
                                        MakeUserInputController);
}

RaceButtons BuildRaceButtonSet(engine::Transform* parent) {
    parent->gameObject()->AddComponent<DesktopButtonInput>();
    const bool mirrored = GameSetting::instance()->controllerReverse;
    const Vector2 steer = mirrored ? Vector2(1, 0) : Vector2(0, 0);
    // The pedals hang from a bottom corner, with offsets that point into the screen. Unmirrored,
    // they are anchored at x 1 with GAS at -160 and BRAKE at -420; mirrored, at x 0 with 160 and
    // 420. Pads 230 wide and 260 apart leave a gap of 30.
    const Vector2 pedals = mirrored ? Vector2(0, 0) : Vector2(1, 0);
    const float s = mirrored ? -1.0f : 1.0f;  // inward from the anchored corner
    const Vector2 big(230, 230);
    RaceButtons b;
    // The arrows are drawn glyphs (left- and right-pointing triangles), not letters.
    b.left = Button(parent, "buttonLeft", "\u25C0", Code::Handle, -1, steer, {s * 160, 160}, big);
    b.right = Button(parent, "buttonRight", "\u25B6", Code::Handle, 1, steer, {s * 420, 160}, big);
    b.accelerator = Button(parent, "buttonAcclerator", "GAS", Code::AcceleratorBrake, 1, pedals, {-s * 160, 160}, big);
    b.brake = Button(parent, "buttonBrake", "BRAKE", Code::AcceleratorBrake, -1, pedals, {-s * 420, 160}, big);
    return b;
}

engine::GameObject* BuildRaceButtons() {
    engine::Canvas* canvas = UIFactory::NewCanvas("UI_Controller");
    canvas->sortingOrder = 5;
    engine::GameObject* root = canvas->gameObject();
    const RaceButtons b = BuildRaceButtonSet(root->transform());
    // Schemes 1 and 2 keep no pads; a value without a case keeps all four.
    switch (static_cast<int>(GameSetting::instance()->controller)) {
        case 1:
        case 2:
            for (engine::GameObject* go : {b.left, b.right, b.accelerator, b.brake}) engine::Object::DestroyImmediate(go);
            break;
        case 3: {
            // The brake takes the steering side, mirroring the throttle.
            engine::Object::DestroyImmediate(b.left);
            engine::Object::DestroyImmediate(b.right);
            auto* brake = b.brake->GetComponent<engine::RectTransform>();
            const auto* gas = b.accelerator->GetComponent<engine::RectTransform>();
            // The accelerator's anchor tells which side it is on, so this follows the mirror
            // option: with GAS anchored right at x -160, the brake goes to the left corner at x
            // 160.
            const Vector2 anchor = gas->anchorMin().x > 0.5f ? Vector2(0, 0) : Vector2(1, 0);
            brake->SetAnchors(anchor, anchor);
            brake->SetAnchoredPosition({-gas->anchoredPosition().x, gas->anchoredPosition().y});
            break;
        }
        // Both pedals share an anchor, so copying the position is enough. It must be read before
        // the accelerator is destroyed below.
        case 4:
            // The brake alone takes the throttle's place.
            b.brake->GetComponent<engine::RectTransform>()->SetAnchoredPosition(
                b.accelerator->GetComponent<engine::RectTransform>()->anchoredPosition());
            engine::Object::DestroyImmediate(b.left);
            engine::Object::DestroyImmediate(b.right);
            engine::Object::DestroyImmediate(b.accelerator);
            break;
        default: break;
    }
    return root;
}

}  // namespace content
