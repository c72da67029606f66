// In a real window: a dressed rider's head shows the helmet's paint, not the face, and the chest
// the suit's colour.
#include "content/rider/GearTemplates.h"
#include "content/rider/RiderTemplate.h"
#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "support/HiddenWindow.h"
#include "vehicle/RiderController.h"
#include "vehicle/RiderModel.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::Vector3;

// Gives each test a 320 by 240 window with a single directional light and no fog, so that a
// pixel's colour comes from the lit paint. The camera is left to the test, because its place
// depends on where the built rider's helmet ends up.
class GearWindow : public testsupport::HiddenWindowTest {
protected:
    GearWindow() : HiddenWindowTest(320, 240) {}
    void SetUp() override {
        HiddenWindowTest::SetUp();
        // The base set-up can skip or fail the test, but that only returns from its own function,
        // so this one has to stop by itself.
        if (IsSkipped() || HasFatalFailure()) return;
        engine::Screen::SetResolution(320, 240, false);
        engine::RenderSettings::Reset();
        engine::RenderSettings::fog = false;
        content::RegisterRiderTemplates();
        auto* sun = engine::GameObject::Create("Sun")->AddComponent<engine::Light>();
        sun->type = engine::LightType::Directional;
        sun->transform()->SetRotation(engine::Quaternion::Euler(40, -60, 0));
    }
    // A camera `distance` to the right of `target`, looking at it, on a black background.
    void LookAt(Vector3 target, float distance) {
        auto* go = engine::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        auto* cam = go->AddComponent<engine::Camera>();
        cam->clearFlags = engine::CameraClearFlags::SolidColor;
        cam->backgroundColor = Color::black();
        cam->nearClipPlane = 0.05f;
        cam->SetFieldOfView(30);
        // Standing on the +x side and looking along -x puts the target in the middle of the
        // picture, at pixel (160, 120).
        go->transform()->SetPosition(target + Vector3(distance, 0, 0));
        go->transform()->SetRotation(engine::Quaternion::LookRotation(Vector3(-1, 0, 0)));
    }
};

TEST_F(GearWindow, TheHelmetIsWornOverTheFace) {
    GameData* data = GameData::instance();
    // The tests on the colour names below pin these two catalogue positions, so a reordered
    // catalogue fails there and not as a puzzling pixel.
    const HelmetData& redHelmet = data->helmetDatas[0];
    const SuitData& blueSuit = data->suitDatas[1];
    ASSERT_EQ(redHelmet.colorName, "Red");
    ASSERT_EQ(blueSuit.colorName, "Blue");
    engine::GameObject* go = data->CreateRider(data->riderDatas[0].ID, blueSuit.ID, redHelmet.ID);
    ASSERT_NE(go, nullptr);
    RiderModel* model = go->GetComponent<RiderController>()->modelOriginal.get();
    tw.Step(2);
    LookAt(model->helmetPosition->position(), 1.6f);
    tw.Step(2);
    auto shot = Shoot("helmet.png");
    ASSERT_NE(shot, nullptr);
    const Color head = shot->GetPixel(160, 120);
    EXPECT_GT(head.r, 0.15f);
    // Ratios hold whether the paint is brightly or dimly lit: a red of 0.5 needs green and blue
    // below 0.2.
    EXPECT_GT(head.r, 2.5f * head.g) << "red paint, not the face's skin";
    EXPECT_GT(head.r, 2.5f * head.b);
    // Below the helmet, the chest in the suit's blue.
    int blue = 0;
    for (int y = 0; y < 60; ++y) {
        const Color c = shot->GetPixel(160, y);
        // The floor of 0.1 keeps out nearly black pixels, where the ratio alone says little.
        blue += c.b > 1.8f * c.r && c.b > 0.1f;
    }
    EXPECT_GT(blue, 5);
}

}  // namespace
