/*
 * Assembles the pause and result screens in code and registers both builders as resource
 * templates, keyed by the UI asset path plus the screen's name. Each builder makes a root that
 * fills its parent, adds the screen component, then creates the child nodes under it. The result
 * builder makes its six panels under one canvas first and links them afterwards, because the
 * reward and standings panels hold pointers to each other. Presses on the pause screen go back to
 * its component as a number for the chosen button.
 */
#include "content/screens/ResultScreenTemplates.h"
#include "content/ui/UiBits.h"

#include "content/lobby/TournamentPanelsContent.h"
#include "content/screens/ResultPanelTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "lobby/LeaderboardPanel.h"
#include "lobby/RewardPanel.h"
#include "lobby/TournamentGiveUpPanel.h"
#include "lobby/TournamentItemRewardPopup.h"
#include "screens/FocusKeyButton.h"
#include "screens/UI.h"
#include "screens/UI_InGame_Pause.h"
#include "screens/UI_InGame_Result.h"

#include <string>

namespace content {

namespace {

engine::GameObject* BuildPause() {
    engine::RectTransform* rootRect = UIFactory::NewNode("UI_InGame_Pause", nullptr, UIPlace::Fill());
    engine::GameObject* go = rootRect->gameObject();
    go->AddComponent<engine::UIPanel>()->depth = 30;
    auto* pause = go->AddComponent<UI_InGame_Pause>();
    // The dim backdrop takes the presses meant for the frozen race under it.
    UIFactory::NewImage("Backdrop", go->transform(), UIPlace::Fill(), kDimBackdrop)->raycastTarget = true;
    engine::Image* frame = UIFactory::NewImage("Frame", go->transform(), UIPlace::At({0.5f, 0.5f}, {}, {720, 620}),
                                               kPopupFrame);
    Label("Title", frame->transform(), UIPlace::At({0.5f, 1}, {0, -80}, {600, 100}), "PAUSED", 72);
    // The click handlers capture this Ref and not the raw pointer, and test it before the call, so
    // a press that finds it empty does nothing.
    const engine::Ref<UI_InGame_Pause> self(pause);
    struct Choice {
        const char* name;
        const char* label;
        int key;
        Color color;
    };
    // The number is what UI_OnButtonClick receives, and it does not follow the order on screen:
    // the top button sends 2, the middle one 1, the bottom one 3. The 2 also picks the button that
    // gets the back keys below.
    const Choice choices[] = {{"Continue", "CONTINUE", 2, kGoButton},
                              {"Restart", "RESTART", 1, kPlainButton},
                              {"Quit", "QUIT", 3, Color(0.75f, 0.2f, 0.2f, 1)}};
    // The rows land at 70, -60 and -190; a step of 130 with buttons 100 high leaves gaps of 30.
    float y = 70;
    for (const Choice& c : choices) {
        engine::Button* button =
            UIFactory::NewButton(c.name, frame->transform(), UIPlace::At({0.5f, 0.5f}, {0, y}, {460, 100}), c.label, c.color);
        // The key is copied because c refers into the local choices array, which is gone by the
        // time of a click.
        button->onClick += [self, key = c.key] {
            if (self) self->UI_OnButtonClick(key);
        };
        // The key that paused the race continues it.
        if (c.key == 2) button->gameObject()->AddComponent<FocusKeyButton>()->UseBackKeys();
        y -= 130;
    }
    return go;
}

// A hidden panel of the finish canvas, with its component.
template <class T>
T* HiddenPanel(const char* name, engine::Transform* parent, const char* text) {
    engine::Image* plate = UIFactory::NewImage(name, parent, UIPlace::At({0.5f, 0.5f}, {}, {900, 500}),
                                               kPopupFrame);
    Label("Title", plate->transform(), UIPlace::Fill(), text, 48);
    T* component = plate->gameObject()->template AddComponent<T>();
    plate->gameObject()->SetActive(false);
    return component;
}

engine::GameObject* BuildResult() {
    engine::RectTransform* rootRect = UIFactory::NewNode("UI_InGame_Result", nullptr, UIPlace::Fill());
    engine::GameObject* go = rootRect->gameObject();
    go->AddComponent<engine::UIPanel>()->depth = 10;
    auto* result = go->AddComponent<UI_InGame_Result>();

    // The finish canvas stays hidden through the settling, the end-of-race shots and the ad.
    engine::RectTransform* canvas = UIFactory::NewNode("NewFinishCanvas", go->transform(), UIPlace::Fill());
    canvas->gameObject()->AddComponent<engine::CanvasGroup>();
    result->newFinishCanvas = canvas->gameObject();

    engine::GameObject* reward = BuildRewardPanel(canvas->transform());
    engine::GameObject* standings = BuildLeaderboardPanel(canvas->transform());
    TournamentItemRewardPopup* popup = BuildTournamentItemRewardPopup(canvas->transform());
    TournamentGiveUpPanel* giveUp = BuildTournamentGiveUpPanel(canvas->transform());
    engine::GameObject* luckyCards = BuildLuckyCardPanel(canvas->transform());
    engine::GameObject* lootBox = BuildLootBoxPanel(canvas->transform());

    // A missing panel or component gives null here. The linking below is then skipped for that
    // side, and the other side is handed the null.
    RewardPanel* rewardPanel = reward ? reward->GetComponent<RewardPanel>() : nullptr;
    LeaderboardPanel* leaderboardPanel = standings ? standings->GetComponent<LeaderboardPanel>() : nullptr;
    result->rewardPanel = rewardPanel;
    result->leaderboardPanel = leaderboardPanel;
    result->tournamentItemRewardPopup = popup;
    if (rewardPanel) {
        rewardPanel->result = result;
        rewardPanel->leaderboardPanel = leaderboardPanel;
        rewardPanel->tournamentItemRewardPopup = popup;
        rewardPanel->giveUpPanel = giveUp->gameObject();
        rewardPanel->luckyCardGO = luckyCards;
        rewardPanel->lootBoxGO = lootBox;
    }
    if (leaderboardPanel) {
        leaderboardPanel->result = result;
        // This field takes the reward panel's game object, while the reward panel above holds the
        // LeaderboardPanel component itself.
        leaderboardPanel->rewardPanel = reward;
    }
    // The reward breakdown comes first, with the finish canvas; the standings open from it.
    if (reward) reward->SetActive(true);
    if (standings) standings->SetActive(false);

    // Hidden last, after the two panels have their own states: switching the canvas on brings up
    // the reward panel with the standings still closed.
    canvas->gameObject()->SetActive(false);
    return go;
}

}  // namespace

void RegisterResultScreenTemplates() {
    engine::Resources::RegisterTemplate(std::string(UI::ASSET_PATH) + "UI_InGame_Pause", BuildPause);
    engine::Resources::RegisterTemplate(std::string(UI::ASSET_PATH) + "UI_InGame_Result", BuildResult);
}

}  // namespace content
