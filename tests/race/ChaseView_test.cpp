// The chase view of a race scene in a real window (Mesa's llvmpipe under Xvfb): the player's bike
// stands in the lower middle of the picture. Skipped only when no display can be opened at all.
#include "ChaseRig.h"

#include "content/tracks/TrackScenes.h"

#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "support/HiddenWindow.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace engine;

namespace {

class ChaseView : public testsupport::HiddenWindowTest {
protected:
    ChaseView() : HiddenWindowTest(640, 360) {}
    void SetUp() override {
        // Render settings are global, so they go back to their defaults before the window is set
        // up.
        RenderSettings::Reset();
        HiddenWindowTest::SetUp();
    }
    // Steps one frame before presenting, so that a change made just before the call, such as a
    // disabled renderer, shows in the picture. With CHASE_VIEW_KEEP set, the picture is also
    // copied into that directory, which must exist, over any older copy.
    std::shared_ptr<Texture> Shoot(const std::string& name) {
        tw.Step(1);
        window->Present();
        auto tex = HiddenWindowTest::Shoot(name);
        if (const char* keep = std::getenv("CHASE_VIEW_KEEP"))
            std::filesystem::copy_file(dir.path() + "/" + name, std::string(keep) + "/" + name,
                                       std::filesystem::copy_options::overwrite_existing);
        return tex;
    }
};

// The bike's own renderers: its object, its race model and the detached render.
std::vector<Renderer*> BikeRenderers(MotorbikeController* bike) {
    // If one of these objects is a child of another, a renderer is listed twice. That does no harm
    // here, since the list is only used to switch renderers off.
    std::vector<Renderer*> out;
    auto add = [&](GameObject* go) {
        if (!go) return;
        for (Renderer* r : go->GetComponentsInChildren<Renderer>()) out.push_back(r);
    };
    add(bike->gameObject());
    if (MotorbikeModel* model = bike->model.get()) {
        add(model->gameObject());
        if (model->render) add(model->render->gameObject());
    }
    return out;
}

}  // namespace

TEST_F(ChaseView, TheBikeStandsInTheLowerMiddleOfThePicture) {
    // Replaces the 640 by 360 size given to the constructor; the size checks on the picture below
    // rely on it.
    Screen::SetResolution(1280, 720, false);
    CTime::instance();
    TrackScenes::RegisterAll();
    const auto& tracks = TrackScenes::TrackFiles();
    ASSERT_FALSE(tracks.empty());
    SceneManager::LoadScene(TrackScenes::SceneName(tracks.front().first, "Normal"));
    tw.Step(1);
    InGameCameraEffect* hub = InGameCameraEffect::instance.get();
    ASSERT_NE(hub, nullptr) << "the race scene carries the race camera";
    ASSERT_EQ(Camera::main(), hub->camera.get());
    GameObject* start = GameObject::Find("Motorbike Position");
    ASSERT_NE(start, nullptr);

    chaserig::Racer racer;
    racer.SetUp(start->transform()->position(), start->transform()->forward());
    ASSERT_FALSE(HasFatalFailure());
    hub->motorbikeCamera->Initialize(racer.bike, racer.rider, 1);
    // Gives the bike and the chase camera a second or so to settle before the picture is taken.
    tw.Step(60);

    auto with = Shoot("chase.png");
    std::vector<Renderer*> parts = BikeRenderers(racer.bike);
    ASSERT_FALSE(parts.empty());
    for (Renderer* r : parts) r->SetEnabled(false);
    auto without = Shoot("chase-no-bike.png");
    ASSERT_TRUE(with && without);
    ASSERT_EQ(with->width(), 1280);
    ASSERT_EQ(with->height(), 720);

    // Where the two pictures differ is the bike.
    double sx = 0, sy = 0;
    int count = 0;
    for (int y = 0; y < with->height(); y += 2)
        for (int x = 0; x < with->width(); x += 2) {
            Color a = with->GetPixel(x, y), b = without->GetPixel(x, y);
            // The three channel differences are added up, so slight changes in the background stay
            // under the threshold.
            if (std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 0.08f) {
                sx += x;
                sy += y;
                ++count;
            }
        }
    // Every second pixel is read in both directions, so 1280 by 720 gives 640 * 360 = 230400
    // samples. The bike must fill more than 1152 of them and fewer than 76800.
    const int samples = (with->width() / 2) * (with->height() / 2);
    ASSERT_GT(count, samples / 200) << "the bike covers a fair part of the picture";
    EXPECT_LT(count, samples / 3) << "and not all of it";
    // The mean position as a share of the picture: a mean x of 640 gives 0.5. The lower bound
    // asserted on count also keeps this from dividing by zero.
    double cx = sx / count / with->width(), cy = sy / count / with->height();  // y up
    EXPECT_GT(cx, 0.4);
    EXPECT_LT(cx, 0.6);
    EXPECT_GT(cy, 0.1);
    EXPECT_LT(cy, 0.4) << "the bike sits below the middle";
}
