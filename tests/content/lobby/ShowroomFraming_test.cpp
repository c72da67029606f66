// The lobby's showroom as a new player sees it, at 1280 x 720 and at 1920 x 1080: in every view
// the panels open (the lobby, the garage, the racer and customise panels), all
// the way round the camera's circle and in every pose the rider takes on the stand, every part of
// the bike and of the rider lies inside the window and under none of the panels' blocks.
#include "support/BootedGame.h"

#include "content/bikes/BikeTemplates.h"
#include "content/lobby/CardStudio.h"
#include "content/lobby/ShowroomRig.h"
#include "content/rider/RiderSkeleton.h"
#include "engine/anim/Animation.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "race/LobbyCameraController.h"
#include "race/TouchRotationZoom.h"
#include "lobby/ui_garage_panel.h"
#include "screens/UI_Lobby.h"
#include "data/GameData.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/RiderController.h"
#include "vehicle/RiderModel.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::Rect;
using engine::Vector3;

using testsupport::Resolution;

struct Block {
    std::string path;
    Rect rect;
};

bool Overlap(const Rect& a, const Rect& b, float tolerance) {
    const float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
    const float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
    return w > tolerance && h > tolerance;
}

class ShowroomFraming : public testsupport::BootedGameAt {
protected:

    static engine::Camera* LobbyCamera() {
        auto* controller = engine::FindObjectOfType<LobbyCameraController>();
        return controller ? controller->mainCamera.get() : nullptr;
    }

    // The panels' drawn blocks on the screen now: every shown picture of the lobby's interface
    // that is not see-through and does not fill the screen.
    std::vector<Block> Blocks() {
        std::vector<Block> blocks;
        engine::UISystem::Refresh();
        const float screen = static_cast<float>(engine::Screen::width() * engine::Screen::height());
        for (engine::Image* image : engine::FindObjectsOfType<engine::Image>()) {
            if (!image->isActiveAndEnabled() || image->color.a < 0.3f) continue;
            auto* rt = image->GetComponent<engine::RectTransform>();
            if (!rt) continue;
            const Rect r = rt->screenRect();
            if (r.width * r.height > 0.4f * screen || r.width < 1 || r.height < 1) continue;
            const std::string path = engine::testing::UIDriver::PathOf(image->gameObject());
            if (ui.shown(path)) blocks.push_back({path, r});
        }
        return blocks;
    }

    // The parts of the show the lobby camera draws: the bike on the stand and its rider.
    static std::vector<engine::MeshRenderer*> ShowParts(const engine::Camera& camera) {
        std::vector<engine::MeshRenderer*> parts;
        auto add = [&](engine::GameObject* root) {
            for (engine::MeshRenderer* r : root->GetComponentsInChildren<engine::MeshRenderer>()) {
                if (!r->isActiveAndEnabled() || r->gameObject()->name() == "Shadow") continue;
                if (!(camera.cullingMask & (1 << r->gameObject()->layer()))) continue;
                parts.push_back(r);
            }
        };
        for (MotorbikeController* bike : engine::FindObjectsOfType<MotorbikeController>())
            if (bike->gameObject()->layer() != CardStudio::CARD_LAYER) add(bike->gameObject());
        for (RiderController* rider : engine::FindObjectsOfType<RiderController>())
            if (RiderModel* model = rider->modelOriginal.get()) add(model->gameObject());
        return parts;
    }

    // A part's box on the screen, from its mesh's corners; false when it is behind the camera.
    static bool ScreenBox(const engine::Camera& camera, engine::MeshRenderer& part, Rect& box) {
        auto* filter = part.GetComponent<engine::MeshFilter>();
        if (!filter || !filter->sharedMesh()) return false;
        const engine::Bounds b = filter->sharedMesh()->UpdatedBounds();
        const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
        float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
        for (int i = 0; i < 8; ++i) {
            const Vector3 corner(i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y, i & 4 ? b.max().z : b.min().z);
            const Vector3 v = camera.WorldToViewportPoint(part.transform()->TransformPoint(corner));
            if (v.z <= 0) return false;
            x0 = std::min(x0, v.x * w), x1 = std::max(x1, v.x * w);
            y0 = std::min(y0, v.y * h), y1 = std::max(y1, v.y * h);
        }
        box = Rect(x0, y0, x1 - x0, y1 - y0);
        return true;
    }

    // Every part in the window and clear of the blocks, now; the faults found are added to `faults`.
    void Measure(const std::string& view, const std::string& when, std::vector<std::string>& faults) {
        engine::Camera* camera = LobbyCamera();
        ASSERT_NE(camera, nullptr);
        const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
        const std::vector<Block> blocks = Blocks();
        for (engine::MeshRenderer* part : ShowParts(*camera)) {
            Rect box;
            const std::string name = part->gameObject()->name();
            if (!ScreenBox(*camera, *part, box)) {
                faults.push_back(fmt::format("{} {}: {} behind the camera", view, when, name));
                continue;
            }
            if (box.x < 0 || box.y < 0 || box.xMax() > w || box.yMax() > h)
                faults.push_back(fmt::format("{} {}: {} leaves the window ({:.0f},{:.0f} {:.0f}x{:.0f})", view, when, name, box.x,
                                             box.y, box.width, box.height));
            for (const Block& block : blocks)
                if (Overlap(box, block.rect, 2))
                    faults.push_back(fmt::format("{} {}: {} under {}", view, when, name, block.path));
        }
    }

    // All the way round the circle, in every pose of the rider on the stand.
    void CheckView(const std::string& view) {
        world.StepSeconds(2.5f);  // the camera glides to the view's preset
        auto* orbit = engine::FindObjectOfType<AutoTouchRotationZoom>();
        ASSERT_NE(orbit, nullptr);
        auto* camera = LobbyCamera();
        ASSERT_NE(camera, nullptr);
        EXPECT_NE(ShowParts(*camera).size(), 0u) << view << ": the camera shows the bike";
        std::vector<std::string> faults;
        const float start = orbit->_autoRotationAngle;
        RiderController* rider = nullptr;
        for (RiderController* r : engine::FindObjectsOfType<RiderController>())
            if (r->modelOriginal && r->modelOriginal->gameObject()->activeInHierarchy()) rider = r;
        engine::Animation* clips = rider ? rider->modelOriginal->clipPlayer() : nullptr;
        for (int step = 0; step < 8; ++step) {
            orbit->_autoRotationAngle = start + 45.0f * static_cast<float>(step);
            orbit->autoRotationSpeed = 0;
            world.Step();
            const std::string at = fmt::format("at {}°", 45 * step);
            if (!clips) {
                Measure(view, at, faults);
                continue;
            }
            for (const std::string& clip : content::RiderClipNames()) {
                // Backing up and standing beside the bike are not poses of the stand.
                if (clip == "Reverse" || clip == "Idle Loop" || clip == "Idle") continue;
                engine::AnimationState* state = clips->GetState(clip);
                if (!state) continue;
                for (float t : {0.3f, 0.6f, 1.0f}) {
                    clips->Play(clip);
                    state->SetNormalizedTime(t);
                    clips->Sample();
                    Measure(view, fmt::format("{} in \"{}\" at {:.0f} %", at, clip, t * 100), faults);
                }
            }
        }
        std::string all;
        for (std::size_t i = 0; i < faults.size() && i < 25; ++i) all += "\n  " + faults[i];
        EXPECT_TRUE(faults.empty()) << faults.size() << " faults at " << GetParam().width << "x" << GetParam().height << ":" << all;
    }
};

TEST_P(ShowroomFraming, TheBikeAndRiderStayWholeAndClearOfThePanels) {
    Boot();
    if (HasFatalFailure()) return;
    CheckView("the lobby");
    Press("LobbyPanel/Bottom/GARAGE");
    ASSERT_TRUE(StepUntil([] { return Shows(Lobby()->garage); }, 5));
    CheckView("the garage");
    // The longest bike of the catalogue, previewed with the arrows.
    {
        const BikeTemplates::Tuning* longest = &BikeTemplates::Tunings().front();
        for (const BikeTemplates::Tuning& t : BikeTemplates::Tunings())
            if (t.wheelBase > longest->wheelBase) longest = &t;
        auto* garage = engine::FindObjectOfType<ui_garage_panel>();
        ASSERT_NE(garage, nullptr);
        for (int i = 0; i < 20 && !(garage->motorbike && garage->motorbike->data->name == longest->name); ++i)
            Press("GaragePanel/Next");
        ASSERT_TRUE(garage->motorbike && garage->motorbike->data->name == longest->name) << longest->name;
        CheckView("the garage with " + longest->name);
    }
    Press(PathBelow("GaragePanel", "RIDER"));
    ASSERT_TRUE(StepUntil([] { return Shows(Lobby()->racer); }, 5));
    CheckView("the racer panel");
    Press(PathBelow("UI_Lobby", "BACK"));
    ASSERT_TRUE(StepUntil([] { return Shows(Lobby()->garage); }, 5));
    Press(PathBelow("GaragePanel", "CUSTOMIZE"));
    ASSERT_TRUE(StepUntil([] { return Shows(Lobby()->customize); }, 5));
    CheckView("the customise panel");
    Press(PathBelow("UI_Lobby", "HOME"));
    ASSERT_TRUE(StepUntil([] { return Shows(Lobby()->lobby); }, 5));
    Press("LobbyPanel/Bottom/UPGRADE");
    ASSERT_TRUE(StepUntil([] { return Shows(Lobby()->upgrade); }, 5));
    // The upgrade panel's card shows the bike, and its statistics stand where the bike would: the
    // camera there keeps to the empty showroom.
    world.StepSeconds(2.5f);
    engine::Camera* camera = LobbyCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(ShowParts(*camera).empty()) << "the upgrade view draws neither the bike nor the rider";
    auto* stand = engine::FindObjectOfType<UI_Lobby>()->motorbikeStand.get();
    ASSERT_NE(stand, nullptr);
    EXPECT_NE(camera->cullingMask & (1 << stand->gameObject()->layer()), 0) << "but it draws the showroom";
}

// A part's mesh box in the world: its centre and its three half axes.
struct Box {
    Vector3 centre;
    Vector3 axis[3];
};

Box WorldBox(engine::MeshRenderer& part) {
    const engine::Bounds b = part.GetComponent<engine::MeshFilter>()->sharedMesh()->UpdatedBounds();
    engine::Transform* t = part.transform();
    return {t->TransformPoint(b.center),
            {t->TransformVector(Vector3(b.extents.x, 0, 0)), t->TransformVector(Vector3(0, b.extents.y, 0)),
             t->TransformVector(Vector3(0, 0, b.extents.z))}};
}

// How deep two boxes run into each other (the least overlap over the separating axes); 0 or
// less when they are apart.
float Depth(const Box& a, const Box& b) {
    std::vector<Vector3> axes;
    for (const Vector3& u : a.axis) axes.push_back(u);
    for (const Vector3& v : b.axis) axes.push_back(v);
    for (const Vector3& u : a.axis)
        for (const Vector3& v : b.axis) axes.push_back(Vector3::Cross(u, v));
    float least = 1e30f;
    for (Vector3 n : axes) {
        if (n.sqrMagnitude() < 1e-12f) continue;
        n = n.normalized();
        auto reach = [&n](const Box& box) {
            float r = 0;
            for (const Vector3& h : box.axis) r += std::abs(Vector3::Dot(h, n));
            return r;
        };
        const float gap = std::abs(Vector3::Dot(b.centre - a.centre, n));
        least = std::min(least, reach(a) + reach(b) - gap);
    }
    return least;
}

class RiderOnTheStand : public testsupport::BootedGame {};

// In every pose of the stand, on every bike of the catalogue, the rider's legs, body and arms keep
// outside the bike: a thigh may press on the seat, a wrist on the bar by its grip, but no limb
// runs through the tank, the engine, the side panels or the frame.
TEST_F(RiderOnTheStand, NoLimbPassesThroughTheBike) {
    Boot();
    if (HasFatalFailure()) return;
    world.StepSeconds(0.5f);
    RiderController* rider = nullptr;
    for (RiderController* r : engine::FindObjectsOfType<RiderController>())
        if (r->modelOriginal && r->modelOriginal->gameObject()->activeInHierarchy()) rider = r;
    ASSERT_NE(rider, nullptr);
    engine::Animation* clips = rider->modelOriginal->clipPlayer();
    ASSERT_NE(clips, nullptr);
    std::vector<engine::MeshRenderer*> riderParts;
    for (engine::MeshRenderer* r : rider->modelOriginal->GetComponentsInChildren<engine::MeshRenderer>()) {
        const std::string& name = r->gameObject()->name();
        // The hips sit on the seat, the hands hold the grips.
        if (!r->isActiveAndEnabled() || name == "Shadow" || name == "Hips") continue;
        if (name.find("Glove") != std::string::npos || name.find("Finger") != std::string::npos ||
            name.find("Thumb") != std::string::npos)
            continue;
        riderParts.push_back(r);
    }
    ASSERT_FALSE(riderParts.empty());
    std::vector<std::string> faults;
    // Every bike of the catalogue, as the garage would put it on the stand under the rider.
    GameData* data = GameData::instance();
    for (const MotorbikeData& record : data->motorbikeDatas) {
        engine::GameObject* go = data->CreateMotorbike(record.ID);
        auto* bike = go ? go->GetComponent<MotorbikeController>() : nullptr;
        ASSERT_NE(bike, nullptr) << record.name;
        bike->InitializeShow(Vector3(0, 0, 20), Vector3::zero(), false);
        rider->InitializeMotorbikeShow(bike);
        std::vector<engine::MeshRenderer*> bikeParts;
        for (engine::MeshRenderer* r : bike->GetComponentsInChildren<engine::MeshRenderer>())
            if (r->isActiveAndEnabled() && r->gameObject()->name() != "Shadow") bikeParts.push_back(r);
        ASSERT_FALSE(bikeParts.empty());
        for (const std::string& clip : content::RiderClipNames()) {
            // Backing up and the start are the race's clips, in its riding tuck; standing beside
            // the bike is not a pose of the stand.
            if (clip == "Reverse" || clip == "Start" || clip == "Idle Loop" || clip == "Idle") continue;
            engine::AnimationState* state = clips->GetState(clip);
            ASSERT_NE(state, nullptr) << clip;
            for (float t = 0; t <= 1.001f; t += 0.15f) {
                clips->Play(clip);
                state->SetNormalizedTime(t);
                clips->Sample();
                for (engine::MeshRenderer* limb : riderParts)
                    for (engine::MeshRenderer* part : bikeParts) {
                        // The thighs press on the seat; the wrists reach the bar's grips.
                        const std::string& bikePart = part->gameObject()->name();
                        const std::string& riderPart = limb->gameObject()->name();
                        if ((bikePart == "Seat" && riderPart.find("Thigh") != std::string::npos) ||
                            (bikePart == "Bar" && riderPart.find("Forearm") != std::string::npos))
                            continue;
                        const float depth = Depth(WorldBox(*limb), WorldBox(*part));
                        if (depth > 0.012f)
                            faults.push_back(fmt::format("{}, \"{}\" at {:.0f} %: {} {:.3f} m into {}", record.name, clip, t * 100,
                                                         riderPart, depth, bikePart));
                    }
            }
        }
        engine::Object::DestroyImmediate(go);
    }
    std::string all;
    for (std::size_t i = 0; i < faults.size() && i < 40; ++i) all += "\n  " + faults[i];
    EXPECT_TRUE(faults.empty()) << faults.size() << " overlaps:" << all;
}

class ShowroomDrag : public testsupport::BootedGame {};

// The player turns the view by dragging the mouse across the bike on the stand.
TEST_F(ShowroomDrag, ADragAcrossTheStandTurnsTheView) {
    Boot();
    if (HasFatalFailure()) return;
    world.StepSeconds(1);
    auto* orbit = engine::FindObjectOfType<AutoTouchRotationZoom>();
    auto* controller = engine::FindObjectOfType<LobbyCameraController>();
    auto* lobby = engine::FindObjectOfType<UI_Lobby>();
    ASSERT_TRUE(orbit && controller && controller->mainCamera && lobby && lobby->motorbikeStand);
    engine::Transform* stand = lobby->motorbikeStand.get();
    const Vector3 at = controller->mainCamera->WorldToScreenPoint(stand->position() + stand->forward() * 0.8f + Vector3(0, 0.5f, 0));
    ASSERT_GT(at.z, 0);
    const float before = orbit->touchRotation.y;
    engine::ScriptedInput::MouseDown({at.x, at.y});
    world.Step();
    for (int i = 1; i <= 8; ++i) {
        engine::ScriptedInput::MouseMove({at.x + 25.0f * static_cast<float>(i), at.y});
        world.Step();
    }
    engine::ScriptedInput::MouseUp({at.x + 200, at.y});
    world.Step();
    EXPECT_GT(std::abs(orbit->touchRotation.y - before), 5.0f) << "the drag turned the view";
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShowroomFraming, ::testing::Values(Resolution{1280, 720}, Resolution{1920, 1080}),
                         testsupport::ResolutionName);

}  // namespace
