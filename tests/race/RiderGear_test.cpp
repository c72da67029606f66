// Suits and helmets in a race: every racer wears a catalogue suit and helmet (the player the
// selected ones, computer riders random ones), and the player's respawn flicker fades the suit and
// the helmet they wear.
#include "support/RaceFixture.h"

#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Resources.h"
#include "race/InGameManager.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"
#include "vehicle/RiderController.h"
#include "vehicle/RiderModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>

namespace {

using Rgb = std::tuple<float, float, float>;
// Gives the material's colour without its alpha, as a tuple that can be compared and kept in a
// set. Leaving alpha out keeps the colour comparable while a suit fades.
Rgb ColourOf(const engine::Renderer* r) {
    const engine::Color c = r->sharedMaterial()->color();
    return {c.r, c.g, c.b};
}
// A path without a slash comes back whole, because npos + 1 wraps round to 0. "a/b/C" gives "C".
std::string LastSegment(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }
// A template has no renderer to read until it is built, so an instance is made for each call.
Rgb SuitColour(const engine::Template* suit) { return ColourOf(suit->Build()->GetComponent<engine::Renderer>()); }

TEST(RiderGear, EveryRacerWearsACatalogueSuitAndHelmet) {
    // The capture must stand before the race is loaded, as the messages about missing templates
    // would come while the riders are dressed.
    engine::testing::LogCapture log;
    racefixture::Options o;
    o.racers = 6;
    o.seed = 3;
    racefixture::RaceFixture race(o);
    ASSERT_TRUE(race.Load());
    EXPECT_FALSE(log.Contains("no suit template"));
    EXPECT_FALSE(log.Contains("no helmet template"));
    GameData* data = GameData::instance();
    std::set<Rgb> catalogueSuits;
    // Suits are recognised by colour, so two catalogue suits of one colour count as the same
    // entry.
    for (const SuitData& s : data->suitDatas) catalogueSuits.insert(SuitColour(data->CreateSuit(s.ID)));

    std::set<std::string> computerHelmets;
    std::set<Rgb> computerSuits;
    InGameManager* m = race.manager();
    ASSERT_EQ(m->allLinkCount, 6);
    for (const auto& link : m->allLinks) {
        RiderController* rider = link->rider.get();
        ASSERT_NE(rider, nullptr);
        SCOPED_TRACE(rider->gameObject()->name());
        RiderModel* model = rider->model.get();
        ASSERT_NE(model, nullptr) << "the race copy";
        ASSERT_TRUE(model->helmet);
        EXPECT_TRUE(model->helmet->activeInHierarchy());
        // The helmet must hang under the model's own mount point to follow the rider's head.
        EXPECT_EQ(model->helmet->transform()->parent(), model->helmetPosition.get());
        const Rgb suit = ColourOf(model->suit->GetComponent<engine::Renderer>());
        EXPECT_TRUE(catalogueSuits.count(suit));
        const std::string helmet = model->helmet->name();
        // A worn helmet carries the name of its template, so it is traced back to its catalogue
        // record by the last part of the template's path.
        auto record = std::find_if(data->helmetDatas.begin(), data->helmetDatas.end(),
                                   [&helmet](const HelmetData& h) { return LastSegment(h.template_) == helmet; });
        ASSERT_NE(record, data->helmetDatas.end()) << helmet;
        if (link == m->userLink) {
            const GameData::PurchaseHelmet* chosen = data->selectPurchaseHelmet();
            ASSERT_NE(chosen, nullptr);
            EXPECT_EQ(helmet, LastSegment(data->GetHelmetDataWithID(chosen->ID)->template_));
            EXPECT_EQ(suit, SuitColour(data->selectSuit()));
        } else {
            // This model is kept out of the computer riders' draw, while the player may still have
            // it selected.
            EXPECT_NE(record->modelName, "Droid");
            computerHelmets.insert(helmet);
            computerSuits.insert(suit);
        }
    }
    // Five computer riders share the draw and may repeat one another, so two different helmets and
    // two different suits are all that is asked.
    EXPECT_GE(computerHelmets.size(), 2u) << "computer riders draw their helmets";
    EXPECT_GE(computerSuits.size(), 2u) << "and their suits";
}

TEST(RiderGear, ThePlayersRespawnFlickerFadesTheSuitAndHelmet) {
    racefixture::Options o;
    o.racers = 2;
    racefixture::RaceFixture race(o);
    ASSERT_TRUE(race.Load());
    race.StartSignal();
    InGameManager* m = race.manager();
    RiderController* rider = m->userLink->rider.get();
    MotorbikeController* bike = m->userLink->motorbike.get();
    // Must come before the colour and the materials are read, since it gives the player's rider
    // flicker materials of its own.
    rider->InitPlayerView();  // as the race set-up prepares the player's rider
    RiderModel* model = rider->model.get();
    auto* suit = model->suit->GetComponent<engine::Renderer>();
    auto* shell = model->helmet->GetComponent<engine::Renderer>();
    auto* visor = model->helmet->transform()->Find("Visor")->GetComponent<engine::Renderer>();
    const Rgb worn = ColourOf(suit);
    EXPECT_EQ(worn, SuitColour(GameData::instance()->selectSuit())) << "the player's copy keeps the suit's colour";
    race.world().StepSeconds(1);
    // A crash counts only once the bike may crash, so the race first runs for a second.
    ASSERT_TRUE(bike->model->canCrash);

    bike->model->Crashed(5, bike->model->root->position(), engine::ForceMode::Impulse);
    float faintestSuit = 1, faintestVisor = 1;
    for (int i = 0; i < 60 * 6; ++i) {
        race.world().Step();
        // The alpha rises and falls while flickering, and a single reading could catch the suit
        // opaque. The lowest value over 360 steps shows whether it ever faded. The material is
        // fetched anew each step, so a swapped one is followed as well.
        faintestSuit = std::min(faintestSuit, suit->sharedMaterial()->GetFloat("_Alpha"));
        faintestVisor = std::min(faintestVisor, visor->sharedMaterial()->GetFloat("_Alpha"));
    }
    EXPECT_LT(faintestSuit, 0.5f) << "the suit flickers after the respawn";
    EXPECT_LT(faintestVisor, 0.5f) << "the whole helmet flickers with its shell";
    // Only the alpha may change in the flicker, so the suit's colour must be the one seen before
    // the crash.
    EXPECT_EQ(ColourOf(suit), worn);
    race.world().StepSeconds(4);
    // Once the flicker has ended, the alpha must be back at exactly 1, or the rider would stay
    // partly see-through for the rest of the race.
    EXPECT_FLOAT_EQ(suit->sharedMaterial()->GetFloat("_Alpha"), 1);
    EXPECT_FLOAT_EQ(shell->sharedMaterial()->GetFloat("_Alpha"), 1);
}

}  // namespace
