// The lobby's toast, midnight timer, first-run hints and campaign star label.
#include "content/lobby/LobbyPanels.h"
#include "content/scenes/BootScenes.h"
#include "data/GameData.h"
#include "data/VeskManager.h"
#include "data/VorPlayerPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "engine/testing/UIDriver.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "lobby/DumbTut.h"
#include "lobby/LockToast.h"
#include "lobby/PlayerTotalStartText.h"
#include "lobby/StupidTimer.h"
#include "lobby/TheToast.h"
#include "platform/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// gtest makes a new fixture object for each test, so each one starts with its own world, manager
// and canvas. world is declared before ui because ui is constructed from it, and members are
// initialised in the order of their declaration.
class LobbyWidgets : public ::testing::Test {
protected:
    void SetUp() override {
        Vor::PlayerPrefs::Restart();
        // One of the hint tests sets this flag to 1. Deleting it here keeps that value from hiding
        // the first hint of another test.
        platform::PlayerPrefs::DeleteKey(DumbTut::SHOWN_KEY);
        GameData::instance()->Load();
        manager = content::BuildGameManager();
        canvas = engine::UIFactory::NewCanvas("Lobby Canvas");
    }
    int Toasts() const {
        return static_cast<int>(engine::FindObjectsOfType<TheToast>(true).size());
    }
    engine::testing::TestWorld world;
    engine::testing::UIDriver ui{world};
    VeskManager* manager = nullptr;
    engine::Canvas* canvas = nullptr;
};

TEST_F(LobbyWidgets, OneToastForTheRunHoweverOftenTheLobbyIsBuilt) {
    content::BuildUpgradePanel(canvas->transform());
    world.Step();
    TheToast* first = TheToast::Instance.get();
    ASSERT_NE(first, nullptr);
    // Both checks that follow are needed. The pointer alone would miss a spare toast that never
    // became Instance, and the count alone would miss a new toast that had taken the place of the
    // first.
    for (int visit = 0; visit < 3; ++visit) content::BuildUpgradePanel(canvas->transform());
    world.Step();
    EXPECT_EQ(TheToast::Instance.get(), first);
    EXPECT_EQ(Toasts(), 1);
    EXPECT_FALSE(first->isShown());  // hidden until asked
}

TEST_F(LobbyWidgets, TheToastScalesInShowsItsTextsAndClosesFromEitherButton) {
    content::BuildUpgradePanel(canvas->transform());
    world.Step();
    TheToast* toast = TheToast::Instance.get();
    ASSERT_NE(toast, nullptr);
    // Both passes use the same toast object, so the second one also proves that a toast closed by
    // one button can be shown again.
    for (const char* button : {"The Toast/Body/Frame/OK", "The Toast/Body/Frame/Close"}) {
        SCOPED_TRACE(button);
        toast->ShowToast("LEVEL LOCKED", "COMPLETE PREVIOUS MAP TO UNLOCK", "GO");
        EXPECT_TRUE(toast->isShown());
        EXPECT_FLOAT_EQ(toast->toastMainFrame->localScale().x, 0);
        // 0.15 s falls inside the scaling and a further 0.2 s, 0.35 s in all, lies past its end.
        // The wide limits of 0.05 and 0.95 only ask that the frame is under way, whatever curve it
        // follows.
        world.StepSeconds(0.15f);
        const float mid = toast->toastMainFrame->localScale().x;
        EXPECT_GT(mid, 0.05f);
        EXPECT_LT(mid, 0.95f);
        world.StepSeconds(0.2f);
        EXPECT_FLOAT_EQ(toast->toastMainFrame->localScale().x, 1);
        EXPECT_EQ(ui.text("The Toast/Body/Frame/Title"), "LEVEL LOCKED");
        EXPECT_EQ(ui.text("The Toast/Body/Frame/Content"), "COMPLETE PREVIOUS MAP TO UNLOCK");
        EXPECT_EQ(ui.text("The Toast/Body/Frame/OK"), "GO");
        // Shown again while shown: new texts, scaled in again from 0.
        toast->ShowToast("SEASON LOCKED", "COMPLETE ALL LEVELS TO UNLOCK\nNEW SEASON", "GO");
        EXPECT_FLOAT_EQ(toast->toastMainFrame->localScale().x, 0);
        world.StepSeconds(0.35f);
        EXPECT_FLOAT_EQ(toast->toastMainFrame->localScale().x, 1);
        EXPECT_EQ(ui.text("The Toast/Body/Frame/Title"), "SEASON LOCKED");
        // The message after << is evaluated only when the assertion fails, so a passing run
        // presses the button once. The second press serves just to describe the failure.
        ASSERT_TRUE(ui.press(button)) << ui.press(button).describe();
        EXPECT_FALSE(toast->isShown());
    }
}

// Covers both paths of ShowLockToast. With no toast, the title and the text go to the log joined
// by a colon. With one, they appear on it, and the button reads GO although the caller passes only
// two strings.
TEST_F(LobbyWidgets, LockedLevelsAndSeasonsAreExplainedByTheToast) {
    {
        engine::testing::LogCapture log;
        ShowLockToast("LEVEL LOCKED", "COMPLETE PREVIOUS MAP TO UNLOCK");  // no toast yet: only a log line
        EXPECT_TRUE(log.Contains("LEVEL LOCKED: COMPLETE PREVIOUS MAP TO UNLOCK"));
    }
    content::BuildUpgradePanel(canvas->transform());
    world.Step();
    ShowLockToast("SEASON LOCKED", "COMPLETE ALL LEVELS TO UNLOCK\nNEW SEASON");
    EXPECT_TRUE(TheToast::Instance->isShown());
    EXPECT_EQ(ui.text("The Toast/Body/Frame/Title"), "SEASON LOCKED");
    EXPECT_EQ(ui.text("The Toast/Body/Frame/OK"), "GO");
}

TEST_F(LobbyWidgets, TheToastOutlivesTheLobbyScene) {
    // The scene's builder is empty, so nothing in the new scene could make a toast. The one found
    // after loading has to be the one built before.
    engine::SceneManager::RegisterScene("Widget Scene A", [](engine::Scene) {});
    content::BuildUpgradePanel(canvas->transform());
    world.Step();
    TheToast* toast = TheToast::Instance.get();
    engine::SceneManager::LoadScene("Widget Scene A");
    world.Step(2);
    EXPECT_EQ(TheToast::Instance.get(), toast);
    // Two null pointers would satisfy the equality above, so this rules that case out.
    EXPECT_NE(TheToast::Instance.get(), nullptr);
}

// The text is the time left plus one minute. At 12:30 there are 690 minutes left, 11 h 30, which
// reads 11H 31M; at 23:59 one minute is left and it reads 0H 02M. Hours are not padded, minutes
// take two digits.
TEST(StupidTimer, HoursAndMinutesToMidnightCountOneMinuteMore) {
    const struct {
        int hour, minute;
        const char* text;
    } cases[] = {{0, 0, "24H 01M"}, {23, 59, "0H 02M"}, {12, 30, "11H 31M"}, {18, 5, "5H 56M"}};
    for (const auto& c : cases) EXPECT_EQ(StupidTimer::Format(c.hour, c.minute), c.text) << c.hour << ":" << c.minute;
}

TEST(StupidTimer, KeepsItsTextForTheFirstSecondThenReadsTheLocalClock) {
    engine::testing::TestWorld world;
    // 23:59 local time, two hours ahead of UTC.
    world.clock().SetOffset(2 * 3600LL * engine::Clock::TicksPerSecond);
    // The clock is set to 21:59 UTC, which the two-hour offset turns into 23:59 local. A timer
    // that read UTC would show 2H 02M instead of the expected 0H 02M.
    world.clock().Set(engine::Clock::UnixEpochTicks + 20000LL * engine::Clock::TicksPerDay +
                      (21 * 3600LL + 59 * 60LL) * engine::Clock::TicksPerSecond);
    auto* canvas = engine::UIFactory::NewCanvas("Canvas");
    engine::Text* label = engine::UIFactory::NewText("Timer", canvas->transform(), engine::UIPlace::Fill(), "--H --M");
    // The object stays inactive while the timer is added and given its label, so the activation
    // that follows finds timeText already set.
    label->gameObject()->SetActive(false);
    auto* timer = label->gameObject()->AddComponent<StupidTimer>();
    timer->timeText = label;
    label->gameObject()->SetActive(true);
    // The two steps lie on either side of the one-second mark, at 0.9 s and 1.1 s. Even if the
    // clock runs along with them, it is still minute 59, so the expected text does not depend on
    // it.
    world.StepSeconds(0.9f);
    EXPECT_EQ(label->text, "--H --M");
    world.StepSeconds(0.2f);
    EXPECT_EQ(label->text, "0H 02M");
}

class Hints : public LobbyWidgets {
protected:
    // Sets the id and the hand while the object is inactive, because the hint decides during
    // activation whether to stay. The tests read activeSelf straight after this call, without
    // stepping the world: false means that the hint has hidden itself.
    DumbTut* Hint(int id) {
        engine::GameObject* go = engine::GameObject::Create("Hint " + std::to_string(id), canvas->transform());
        go->SetActive(false);
        engine::GameObject* hand = engine::GameObject::Create("Hand", go->transform());
        auto* tut = go->AddComponent<DumbTut>();
        tut->tutId = id;
        tut->hand = hand;
        go->SetActive(true);
        return tut;
    }
};

TEST_F(Hints, ANewPlayerSeesTheChainOnceAndNeverInTheNextRun) {
    GameData::instance()->numLevelUnlock = 1;
    DumbTut* first = Hint(0);
    DumbTut* second = Hint(1);
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_FALSE(second->gameObject()->activeSelf());
    // The flag is written as soon as the first hint shows, not when it is closed.
    EXPECT_EQ(platform::PlayerPrefs::GetInt(DumbTut::SHOWN_KEY, 0), 1);
    // Hiding a hint that was really shown is what moves the chain on: its hand goes and TutIndex
    // rises from 0 to 1. A new hint with id 1 can then show, which it could not while the index
    // was 0.
    first->gameObject()->SetActive(false);  // the player moved on
    EXPECT_FALSE(first->hand->activeSelf());
    EXPECT_EQ(DumbTut::TutIndex.get(), 1);
    // The first hint shown again stays hidden and does not count twice, so the next one still shows.
    first->gameObject()->SetActive(true);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_EQ(DumbTut::TutIndex.get(), 1);
    DumbTut* again = Hint(1);
    EXPECT_TRUE(again->gameObject()->activeSelf());
    DumbTut* firstAgain = Hint(0);
    EXPECT_FALSE(firstAgain->gameObject()->activeSelf());
}

TEST_F(Hints, TheFirstHintIsRememberedAcrossRuns) {
    platform::PlayerPrefs::SetInt(DumbTut::SHOWN_KEY, 1);
    GameData::instance()->numLevelUnlock = 1;
    EXPECT_EQ(DumbTut::TutIndex.get(), 0);  // a new run starts the chain from its beginning
    // The index is 0, so this hint is next in the chain and only the stored flag can hide it. As
    // it never showed, the index does not move on, and hint 1 stays hidden too.
    EXPECT_FALSE(Hint(0)->gameObject()->activeSelf());
    EXPECT_FALSE(Hint(1)->gameObject()->activeSelf());
}

TEST_F(Hints, NoHintOnceASecondLevelIsOpen) {
    GameData::instance()->numLevelUnlock = 2;
    engine::testing::LogCapture log;
    EXPECT_FALSE(Hint(0)->gameObject()->activeSelf());
    EXPECT_TRUE(log.Contains("U"));
    // A hint that was refused must not leave the flag behind, or the stored value would claim that
    // the first hint had been seen.
    EXPECT_NE(platform::PlayerPrefs::GetInt(DumbTut::SHOWN_KEY, 0), 1);
}

TEST_F(LobbyWidgets, StarLabelCountsTheWholeCampaign) {
    ASSERT_EQ(manager->RaceDataCount(), 50);
    // All records start at -1 and five then get 3, 2, 0, 1 and 1, which makes 7. The 45 records
    // left at -1 must add nothing; summed as they are, they would bring the total down to -38. The
    // 150 is 50 levels with three stars each.
    for (int i = 0; i < manager->RaceDataCount(); ++i) manager->GetRaceData(i)->star = -1;
    const int stars[] = {3, 2, 0, 1, 1};
    for (int i = 0; i < 5; ++i) manager->GetRaceData(i)->star = stars[i];
    EXPECT_EQ(PlayerTotalStartText::Total(), "7/150");
    engine::GameObject* go = engine::GameObject::Create("Stars", canvas->transform());
    go->SetActive(false);
    auto* label = go->AddComponent<PlayerTotalStartText>();
    label->text = go->AddComponent<engine::Text>();
    go->SetActive(true);
    EXPECT_EQ(label->text->text, "7/150");
}

}  // namespace
