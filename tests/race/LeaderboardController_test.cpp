// The in-race standings: names, logos and places of the rows, the race order, the floating tags.
#include "data/GameData.h"
#include "data/VeskManager.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "race/InGameManager.h"
#include "race/KnockoutGame.h"
#include "race/LeaderboardController.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using engine::UIPlace;

// A racer as the standings see it: a bike whose model has a render transform.
struct Bike {
    MotorbikeController* bike;
    MotorbikeModel* model;
};

// Builds the racer from two separate objects joined by bike->model: one carries the controller,
// the other the model with its "render" child. The standings rank by positionValue and the larger
// key is ahead, so 300 comes before 250.
Bike MakeBike(const std::string& name, float positionValue) {
    auto* go = engine::GameObject::Create(name);
    auto* bike = go->AddComponent<MotorbikeController>();
    auto* modelGo = engine::GameObject::Create(name + " model");
    auto* model = modelGo->AddComponent<MotorbikeModel>();
    model->render = engine::GameObject::Create("render", modelGo->transform())->transform();
    bike->model = model;
    bike->positionValue = positionValue;
    return {bike, model};
}

// Rows are built inactive, so the template itself is not shown. The countdown text's own object
// doubles as lastPlacerCountDownGO, so switching that object hides the countdown and leaves the
// place, name and logo of the row alone.
LeaderboardInGameTag* MakeRowTemplate(const std::string& name, engine::Transform* parent) {
    engine::RectTransform* node = engine::UIFactory::NewNode(name, parent, UIPlace::At({0.5f, 1}, {}, {300, 40}));
    auto* row = node->gameObject()->AddComponent<LeaderboardInGameTag>();
    row->canvasGroup = node->gameObject()->AddComponent<engine::CanvasGroup>();
    row->sponsor = engine::UIFactory::NewImage("Sponsor", node->transform(), UIPlace::At({0, 0.5f}, {}, {30, 30}));
    row->positionText = engine::UIFactory::NewText("Position", node->transform(), UIPlace::Fill(), "");
    row->nameText = engine::UIFactory::NewText("Name", node->transform(), UIPlace::Fill(), "");
    row->countDownText = engine::UIFactory::NewText("CountDown", node->transform(), UIPlace::Fill(), "");
    row->lastPlacerCountDownGO = row->countDownText->gameObject();
    node->gameObject()->SetActive(false);
    return row;
}

// The flag and both texts hang under the "Visible" child, not on the tag's own object. Hiding
// inforRenderer therefore leaves the tag active and still updating, which it needs in order to
// come back later.
NewBotInfoController* MakeFloatingTagTemplate() {
    auto* go = engine::GameObject::Create("BotInfo");
    auto* tag = go->AddComponent<NewBotInfoController>();
    auto* visible = engine::GameObject::Create("Visible", go->transform());
    tag->inforRenderer = visible;
    tag->iconFlag = engine::UIFactory::NewImage("Flag", visible->transform(), UIPlace::Fill());
    tag->textName = engine::UIFactory::NewText("Name", visible->transform(), UIPlace::Fill(), "");
    tag->textPosition = engine::UIFactory::NewText("Position", visible->transform(), UIPlace::Fill(), "");
    go->SetActive(false);
    return tag;
}

// The standings panel as a race scene holds it, with the run's managers.
class Standings : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = GameData::instance();
        ASSERT_NE(data_, nullptr);
        // GameData is reached through a shared instance that the sponsor test overwrites, so the
        // list is kept here and put back in TearDown. Otherwise the logos of one test would leak
        // into the next.
        savedSponsors_ = data_->sponsorSprites;
        vesk_ = engine::GameObject::Create("VeskManager")->AddComponent<VeskManager>();
        VeskManager::Instance = vesk_;
        engine::Canvas* canvas = engine::UIFactory::NewCanvas("HUD");
        engine::ScrollRect* view =
            engine::UIFactory::NewScrollView("Leaderboard", canvas->transform(), UIPlace::At({0, 1}, {}, {300, 200}), 400);
        board_ = view->gameObject()->AddComponent<LeaderboardController>();
        board_->leaderboardView = view;
        board_->canvasGroup = view->gameObject()->AddComponent<engine::CanvasGroup>();
        // Both heights differ from the 200 the view is created with, so a reading of 300 or 120
        // proves that the panel was resized and not merely left as built.
        board_->expandedHeight = 300;
        board_->collapsedHeight = 120;
        board_->playerTagTemplate = MakeRowTemplate("PlayerTag", canvas->transform());
        board_->botTagTemplate = MakeRowTemplate("BotTag", canvas->transform());
        board_->botInfoTag = MakeFloatingTagTemplate();
        player_ = MakeBike("Player", 0);
    }
    void TearDown() override { data_->sponsorSprites = savedSponsors_; }

    // Computer racers with the given order keys, then the standings made for them.
    void Create(const std::vector<float>& botPositions) {
        // Bikes and links are appended, so bots_[i] and links_[i] belong together only while both
        // lists start empty. A test that calls this a second time has to clear them first, or the
        // earlier racers come along again.
        for (std::size_t i = 0; i < botPositions.size(); ++i) {
            Bike b = MakeBike("Bot " + std::to_string(i), botPositions[i]);
            bots_.push_back(b);
            auto link = std::make_shared<LinkController>();
            link->motorbike = b.bike;
            links_.push_back(link);
        }
        board_->CreateLeaderboard(player_.bike, links_);
    }

    // Reads the height of the part that clips the rows. A scroll view without a viewport clips
    // with its own rectangle, hence the fallback.
    float ViewHeight() const {
        const engine::ScrollRect* view = board_->leaderboardView.get();
        return (view->viewport ? view->viewport.get() : view->GetComponent<engine::RectTransform>())->sizeDelta().y;
    }
    static std::string Name(const LeaderboardInGameTag* row) { return row->nameText->text; }
    // An empty string stands for both a row without info and a racer without a logo, so the
    // expectation tables can write "" for "shows none".
    static std::string Logo(const LeaderboardInGameTag* row) {
        return row->info && row->info->sponsorLogo ? row->info->sponsorLogo->name() : "";
    }

    // Declared first so that it exists before SetUp creates any object and is destroyed after the
    // other members. Each step is a frame of 0.02 s, so half a second is 25 frames.
    engine::testing::TestWorld world_{0.02f};
    GameData* data_ = nullptr;
    std::vector<std::string> savedSponsors_;
    VeskManager* vesk_ = nullptr;
    LeaderboardController* board_ = nullptr;
    Bike player_{};
    std::vector<Bike> bots_;
    std::vector<std::shared_ptr<LinkController>> links_;
};

TEST_F(Standings, BotsTakeTheShuffledNamesThenJohnAndThePlayerIsYouInLastPlace) {
    vesk_->listBotNames = {"Ann", "Bo"};
    Create({10, 20, 30, 40});
    ASSERT_EQ(board_->RacerCount(), 5);
    // The names are shuffled, so which of the first two bots is Ann is not fixed. A multiset
    // compares them without order and still counts John twice.
    std::multiset<std::string> names;
    for (int i = 0; i < 4; ++i) names.insert(Name(board_->racers[static_cast<std::size_t>(i)].get()));
    EXPECT_EQ(names, (std::multiset<std::string>{"Ann", "Bo", "John", "John"}));
    // The first two bots take the names; the later ones are out of names.
    EXPECT_EQ(Name(board_->racers[2].get()), "John");
    EXPECT_EQ(Name(board_->racers[3].get()), "John");
    EXPECT_EQ(Name(board_->playerTag.get()), "You");
    EXPECT_EQ(player_.model->racerName, "You");
    // The name goes to the bike's model as well as to the row, and the two must agree for the same
    // racer.
    EXPECT_EQ(bots_[0].model->racerName, Name(board_->racers[0].get()));
    // Before the first sort: bots 1..n in link order, the player n+1.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(board_->racers[static_cast<std::size_t>(i)]->positionText->text, std::to_string(i + 1));
    // Four bots fill rows 0 to 3, so the player holds row 4 although its key of 0 has not been
    // compared with anything yet.
    EXPECT_EQ(board_->GetRacerInfo(4)->motorbike.get(), player_.bike);
    // The panel starts expanded; a floating tag rides on each computer bike, hidden.
    EXPECT_FLOAT_EQ(ViewHeight(), 300);
    ASSERT_EQ(board_->botInfoTags.size(), 4u);
    EXPECT_EQ(board_->botInfoTags[1]->transform()->parent(), bots_[1].model->render.get());
    // One frame lets the tag run its update. It is hidden by a scale of 0 and not by being
    // inactive, so its name is already filled in when it is finally shown.
    world_.Step(1);
    EXPECT_FLOAT_EQ(board_->botInfoTags[1]->transform()->localScale().x, 0);
    EXPECT_EQ(board_->botInfoTags[1]->textName->text, Name(board_->racers[1].get()));
}

TEST_F(Standings, SponsorLogosThePlayerFirstThenOneEachUntilTheLastIsShared) {
    struct Case {
        std::vector<std::string> sponsors;
        std::vector<std::string> expected;  // player, then bots in link order
    };
    // With a, b and c the player takes a, bot 0 takes b, bot 1 takes c, and bots 2 and 3 share c
    // because the last logo is never used up. A single logo is the exception: the player has it
    // and no bot shares it.
    const Case cases[] = {
        {{"a", "b", "c"}, {"a", "b", "c", "c", "c"}},
        {{"a", "b"}, {"a", "b", "b", "b", "b"}},
        {{"a"}, {"a", "", "", "", ""}},  // the player took the only logo
        {{}, {"", "", "", "", ""}},      // no logos at all: nobody shows one, nothing fails
    };
    for (const Case& c : cases) {
        data_->sponsorSprites = c.sponsors;
        // The rows go at once, not at the end of a frame, since the next Create follows without a
        // step. The player's row is in racers too, so it is also rebuilt. The loop runs before
        // clear() because the list is the way to reach the rows.
        for (auto& r : board_->racers) engine::Object::DestroyImmediate(r->gameObject());
        board_->racers.clear();
        board_->botInfoTags.clear();
        links_.clear();
        bots_.clear();
        Create({1, 2, 3, 4});
        ASSERT_EQ(board_->RacerCount(), 5);
        EXPECT_EQ(Logo(board_->playerTag.get()), c.expected[0]);
        for (int i = 0; i < 4; ++i) {
            const LeaderboardInGameTag* row = board_->racers[static_cast<std::size_t>(i)].get();
            EXPECT_EQ(Logo(row), c.expected[static_cast<std::size_t>(i) + 1]) << c.sponsors.size() << " bot " << i;
            // A racer without a logo has its image switched off, so the row does not draw an empty
            // picture.
            EXPECT_EQ(row->sponsor->enabled(), !c.expected[static_cast<std::size_t>(i) + 1].empty());
        }
    }
}

TEST_F(Standings, LinksWithoutABikeGetNoRowButUseUpTheirPlace) {
    // This first call only supplies two bikes with their links. The standings it makes are thrown
    // away and made again below, once a link without a bike sits between the two.
    Create({5, 6});
    auto empty = std::make_shared<LinkController>();
    links_.insert(links_.begin() + 1, empty);
    for (auto& r : board_->racers) engine::Object::DestroyImmediate(r->gameObject());
    board_->racers.clear();
    board_->botInfoTags.clear();
    board_->CreateLeaderboard(player_.bike, links_);
    ASSERT_EQ(board_->RacerCount(), 3);
    EXPECT_EQ(board_->racers[0]->positionText->text, "1");
    // The place comes from the link's index: the second bike is at index 2, behind the empty link,
    // and reads 3. The player counts the rows before it, two bots, and reads 3 as well. The texts
    // may coincide like this until the first sort.
    EXPECT_EQ(board_->racers[1]->positionText->text, "3");
    EXPECT_EQ(board_->playerTag->positionText->text, "3");
}

TEST_F(Standings, TheRefreshSortsByRaceOrderUntilStoppedAndManualProcessingSortsOnce) {
    Create({300, 100, 200});
    // Puts the player between bot 0 (300) and bot 2 (200), so the sorted order is 300, 250, 200,
    // 100 and differs from the link order in which the rows were made.
    player_.bike->positionValue = 250;
    world_.Step(1);  // set-up ends a few frames before the start signal
    // Hide takes effect without a frame. Show and Collaspe are checked only after the run below,
    // when the fade and the change of height have had time to end.
    board_->Hide();
    EXPECT_FLOAT_EQ(board_->canvasGroup->alpha, 0);
    board_->Show();
    board_->Collaspe();
    board_->StartProcessing();
    // Long enough for the periodic sort, the fade to 1 and the collapse to 120 to be over, so the
    // checks below need not know how long each takes.
    world_.StepSeconds(2.5f);
    ASSERT_EQ(board_->RacerCount(), 4);
    const std::vector<MotorbikeController*> expected = {bots_[0].bike, player_.bike, bots_[2].bike, bots_[1].bike};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(board_->GetRacerInfo(i)->motorbike.get(), expected[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(board_->GetRacerInfo(i)->currentPosition, i + 1);
        // The row objects must be reordered along with the list, as siblings are laid out and
        // drawn in that order.
        EXPECT_EQ(board_->racers[static_cast<std::size_t>(i)]->transform()->GetSiblingIndex(), i);
    }
    EXPECT_EQ(board_->playerTag->positionText->text, "2");
    EXPECT_NEAR(board_->canvasGroup->alpha, 1, 1e-4);
    EXPECT_NEAR(ViewHeight(), 120, 1e-3);
    // The floating tags are shown and read their racer's place.
    EXPECT_FLOAT_EQ(board_->botInfoTags[1]->transform()->localScale().x, 1);
    // botInfoTags keeps the link order while racers is sorted, so index 1 is still bot 1. Its key
    // of 100 is the lowest of four, hence place 4.
    EXPECT_EQ(board_->botInfoTags[1]->textPosition->text, "4");

    board_->StopProcess();
    // A key of 1000 would put the player first at the next sort. Bot 0 still leading half a second
    // later shows that no sort has run.
    player_.bike->positionValue = 1000;
    world_.StepSeconds(0.5f);
    EXPECT_EQ(board_->GetRacerInfo(0)->motorbike.get(), bots_[0].bike);
    // Sorts within the call itself: the new leader and its place text are read without stepping
    // the world.
    board_->ManualProcessing();
    EXPECT_EQ(board_->GetRacerInfo(0)->motorbike.get(), player_.bike);
    EXPECT_EQ(board_->playerTag->positionText->text, "1");
}

TEST_F(Standings, AForcedFinishingPlaceMovesThePlayersRowThere) {
    auto* manager = engine::GameObject::Create("InGameManager")->AddComponent<InGameManager>();
    manager->userLink = std::make_shared<LinkController>();
    manager->userLink->motorbike = player_.bike;
    Create({40, 30, 20, 10});
    // The keys are now 40, 35, 30, 20 and 10, which puts the player in row 1 whenever no place is
    // forced.
    player_.bike->positionValue = 35;  // second on the road
    struct Case {
        bool cheat;
        int lapPosition;
        int playerRow;
    };
    // Without isCheat the place is ignored and the player stays in row 1. With it the row is
    // lapPosition, held between 1 and the five racers, less one: 4 gives row 3, 9 gives row 4 and
    // -1 gives row 0.
    for (const Case c : {Case{false, 4, 1}, Case{true, 2, 1}, Case{true, 4, 3}, Case{true, 1, 0}, Case{true, 9, 4},
                         Case{true, -1, 0}}) {
        manager->isCheat = c.cheat;
        manager->lapPosition = c.lapPosition;
        board_->ManualProcessing();
        EXPECT_EQ(board_->GetRacerInfo(c.playerRow)->motorbike.get(), player_.bike) << c.lapPosition;
        // Places are numbered after the player's row has moved, so they run from 1 without a gap
        // or a repeat.
        for (int i = 0; i < board_->RacerCount(); ++i) EXPECT_EQ(board_->GetRacerInfo(i)->currentPosition, i + 1);
    }
    // The others keep their race order around the player.
    EXPECT_EQ(board_->GetRacerInfo(1)->motorbike.get(), bots_[0].bike);
    // The last case left the player in row 0, so the bots with 40, 30, 20 and 10 fill rows 1 to 4
    // in that order.
    EXPECT_EQ(board_->GetRacerInfo(4)->motorbike.get(), bots_[3].bike);
}

TEST_F(Standings, TheLastPlacerCountsDownInItsRowOrInTheExtraRowWhenScrolledAway) {
    auto* manager = engine::GameObject::Create("InGameManager")->AddComponent<InGameManager>();
    // Keeps any coroutine of the manager from running while the world is stepped, so only the
    // values set here drive the countdown.
    manager->StopAllCoroutines();
    auto* knockout = manager->gameObject()->AddComponent<KnockoutGame>();
    manager->knockoutMode = knockout;
    LeaderboardInGameTag* extra = MakeRowTemplate("Extra", board_->transform());
    board_->extraLastPlacerTag = extra;
    Create({40, 30, 20, 10});
    player_.bike->positionValue = 35;
    // Bot 3 has the lowest key, 10, and is fifth of five, which is the place the extra row must
    // show.
    knockout->currentLoser = bots_[3].bike;
    // The countdown shows whole seconds rounded up: 14.2 reads 15S, so a rider with a fraction of
    // a second left does not see zero.
    knockout->currentTime = 14.2f;
    // Taken before any sort, while index 3 is still bot 3. Sorting puts the player above it and
    // moves this row to index 4, but the pointer stays with the racer.
    LeaderboardInGameTag* loserRow = board_->racers[3].get();
    const float viewHeight = board_->leaderboardView->viewport->rect().height;
    struct Case {
        float rowY;
        bool inView;
    };
    // Heights count down from the top of the list: the first row is 10 above the lower edge of the
    // viewport, the second 60 below it, the third near the top. The return into view comes last to
    // show that the extra row is put away again.
    for (const Case c : {Case{-viewHeight + 10, true}, Case{-viewHeight - 60, false}, Case{-20, true}}) {
        loserRow->rt->SetAnchoredPosition({0, c.rowY});
        board_->ManualProcessing();
        world_.Step(1);
        EXPECT_EQ(loserRow->lastPlacerCountDownGO->activeSelf(), c.inView) << c.rowY;
        EXPECT_EQ(extra->gameObject()->activeSelf(), !c.inView) << c.rowY;
        if (c.inView) {
            EXPECT_EQ(loserRow->countDownText->text, "15S");
        } else {
            EXPECT_EQ(extra->info->motorbike.get(), bots_[3].bike);
            EXPECT_EQ(extra->nameText->text, loserRow->nameText->text);
            EXPECT_EQ(extra->positionText->text, "5");
            EXPECT_EQ(extra->countDownText->text, "15S");
        }
        // Every other row shows no countdown.
        for (int i = 0; i < board_->RacerCount(); ++i) {
            const LeaderboardInGameTag* row = board_->racers[static_cast<std::size_t>(i)].get();
            if (row != loserRow) {
                EXPECT_FALSE(row->lastPlacerCountDownGO->activeSelf()) << i;
            }
        }
    }
    // The extra row never takes the racer's elimination fade.
    bots_[3].model->onEliminated.Invoke();
    // The extra row still holds the info of bot 3 from the scrolled-away case, so it would fade
    // too if it listened to that racer's elimination.
    EXPECT_FLOAT_EQ(extra->canvasGroup->alpha, 1);
    EXPECT_FLOAT_EQ(loserRow->canvasGroup->alpha, 0.2f);
}

TEST_F(Standings, AnEliminatedRacersRowFades) {
    Create({1, 2});
    bots_[1].model->onEliminated.Invoke();
    // Only the row of the racer whose model raised the event fades; the other bot's row is checked
    // to stay at full strength.
    EXPECT_FLOAT_EQ(board_->racers[1]->canvasGroup->alpha, 0.2f);
    EXPECT_FLOAT_EQ(board_->racers[0]->canvasGroup->alpha, 1);
}

// A floating tag on a computer racer named "Zed" in the given place.
NewBotInfoController* TagOn(const Bike& b, int place) {
    NewBotInfoController* tag = MakeFloatingTagTemplate();
    // The template is used directly and not copied, so it has to be activated here; an inactive
    // tag would get no updates.
    tag->gameObject()->SetActive(true);
    auto info = std::make_shared<MotorbikeLeaderboardInfo>();
    info->SetInfo("Zed", nullptr, b.bike);
    info->currentPosition = place;
    tag->SetInfo(info);
    return tag;
}

TEST(NewBotInfoController, FollowsItsBikeSmoothly) {
    engine::testing::TestWorld world(0.02f);
    Bike b = MakeBike("Bot", 0);
    NewBotInfoController* tag = TagOn(b, 3);
    world.Step(1);
    b.model->render->SetPosition({10, 0, 0});
    world.Step(1);
    // One step of lerp(own, target, 5 x 0.02).
    EXPECT_NEAR(tag->transform()->position().x, 1.0f, 1e-3);
    world.StepSeconds(3);
    EXPECT_NEAR(tag->transform()->position().x, 10.0f, 1e-2);
    EXPECT_EQ(tag->textPosition->text, "3");
    EXPECT_EQ(tag->textName->text, "Zed");
}

TEST(NewBotInfoController, ShowsOnlyAheadOfTheCameraAndWaitsASecondAfterHiding) {
    engine::testing::TestWorld world(0.1f);
    Bike b = MakeBike("Bot", 0);
    NewBotInfoController* tag = TagOn(b, 1);
    // 1000 x 0.1 is far over 1, and the lerp stops at its target, so the tag reaches the bike in
    // one frame. The tests of ahead and behind then depend on the bike's position alone.
    tag->smoothing = 1000;  // sits on its bike
    // The camera stays at the origin without a turn and looks along +z, so a bike at z = 10 is
    // ahead of it and one at -10 behind.
    auto* cam = engine::GameObject::Create("RaceCamera");
    tag->cameraTr = cam->transform();
    b.model->render->SetPosition({0, 0, 10});
    world.Step(2);
    EXPECT_TRUE(tag->inforRenderer->activeSelf());
    // Behind the camera: hidden, and it stays so for a second even once it is ahead again.
    b.model->render->SetPosition({0, 0, -10});
    world.Step(1);
    EXPECT_FALSE(tag->inforRenderer->activeSelf());
    b.model->render->SetPosition({0, 0, 10});
    world.StepSeconds(0.5f);
    EXPECT_FALSE(tag->inforRenderer->activeSelf());
    // Brings the time since the bike came back to 1.2 s, past the one-second wait that still hid
    // the tag at 0.5 s.
    world.StepSeconds(0.7f);
    EXPECT_TRUE(tag->inforRenderer->activeSelf());
    // Facing away from the camera hides it at once; it keeps only its yaw while shown.
    tag->transform()->SetEulerAngles({20, 180, 10});
    world.Step(1);
    EXPECT_FALSE(tag->inforRenderer->activeSelf());
    tag->transform()->SetEulerAngles({20, 30, 10});
    // Turning back towards the view starts no instant return either: the wait after hiding applies
    // again, and 1.5 s covers it.
    world.StepSeconds(1.5f);
    EXPECT_TRUE(tag->inforRenderer->activeSelf());
    // Of the angles 20, 30 and 10 set above, the pitch is levelled and the yaw of 30 survives.
    EXPECT_NEAR(tag->transform()->eulerAngles().x, 0, 1e-3);
    EXPECT_NEAR(tag->transform()->eulerAngles().y, 30, 1e-3);
}

}  // namespace
