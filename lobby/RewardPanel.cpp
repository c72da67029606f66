/*
 * Shows a finished race's cash, lets a rewarded ad multiply it once, and leads the player on to
 * the next step. InitPlayerReward supplies the cash and outcome, which the appearance routine, the
 * multiplier and the leaving logic then read. A press of the multiplier button freezes the bar's
 * values in a shared request that the ad's callbacks keep alive, so the grant can pay even after
 * the panel is gone. Leaving waits while that request is open, then goes through ResultPanelLeave
 * or hands over to the standings panel.
 */
#include "lobby/RewardPanel.h"

#include "data/GamePlaying.h"
#include "data/PlayerPrefsTool.h"
#include "data/VeskManager.h"
#include "devtools/VorZoreClass.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "lobby/BarOfFortune.h"
#include "lobby/ChapterCompletePanel.h"
#include "lobby/LeaderboardPanel.h"
#include "lobby/ResultPanelLeave.h"
#include "lobby/TournamentItemRewardPopup.h"
#include "lobby/UIAnimationAnchoredPos.h"
#include "lobby/UIAnimationCanvasGroup.h"
#include "race/InGameManager.h"
#include "screens/UI_InGame_Result.h"
#include "services/AppEventTracker.h"
#include "services/IAAController.h"
#include "services/RemoteConfigControl.h"

#include <cmath>
#include <cstdint>

// One press of the multiplier button: what the grant pays is fixed at the press, and the grant
// runs at most once for the panel, whichever of the ad's close and reward comes first.
struct RewardPanel::MultiplierRequest {
    // The ad's callbacks can outlive the scene, so the request holds object references that are
    // checked again before use, and copies of the plain values.
    engine::Ref<RewardPanel> panel;
    engine::Ref<LeaderboardPanel> leaderboard;
    engine::Ref<BarOfFortune> bar;
    float multiplier = 1;
    int zone = 0;
    int coin = 0;
    std::string raceTypeName;
    // Set by the ad's close callback, with or without a reward; multiplierPending() and the
    // leaving routines wait on it.
    bool closed = false;
    // One flag shared by each request of the same panel, so a payment through one of them blocks
    // the others.
    std::shared_ptr<bool> granted;
};

namespace {

// The handler keeps a checked reference instead of a bare pointer, so a click that comes after the
// panel is gone does nothing.
void Bind(engine::Button* button, RewardPanel* panel, void (RewardPanel::*action)()) {
    if (!button) return;
    button->onClick += [self = engine::Ref<RewardPanel>(panel), action] {
        if (RewardPanel* p = self.get()) (p->*action)();
    };
}

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->text = value;
}

void SetActive(engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

// With no GamePlaying the race counts as Campaign, so leaving takes the non-tournament route.
GameData::RaceType CurrentRaceType() {
    const GamePlaying* playing = GamePlaying::instance();
    return playing ? playing->raceType : GameData::RaceType::Campaign;
}

}  // namespace

// ---- texts ----------------------------------------------------------------------------------------

std::string RewardPanel::PositionFromInt(int position) {
    switch (position) {
        case 1: return "1st";
        case 2: return "2nd";
        case 3: return "3rd";
        default: return std::to_string(position) + "th";
    }
}

std::string RewardPanel::CashText(long long value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    std::string out;
    const int n = static_cast<int>(digits.size());
    // A comma goes before a digit when the number of digits left, itself included, is a multiple
    // of three. For 1234567, n is 7, so commas precede i = 1 and i = 4, giving 1,234,567.
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[static_cast<std::size_t>(i)];
    }
    return negative ? "-" + out : out;
}

std::string RewardPanel::TotalEarningsText(float multiplier) {
    std::string factor;
    if (multiplier == std::floor(multiplier)) {
        factor = std::to_string(static_cast<long long>(multiplier));
    } else {
        // One decimal is built from whole tenths: 1.5 gives 15, then "1" and "5". The sign is
        // added separately because -0.5 gives 5 tenths, whose whole part 0 would lose it.
        const long long tenths = static_cast<long long>(std::nearbyint(std::fabs(multiplier) * 10.0f));
        factor = (multiplier < 0 ? "-" : "") + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    }
    return "TOTAL EARNINGS X" + factor;
}

// 2.5 on 25 coins is 62.5, which rounds to the even 62. 0.5 on 1000 coins is 500, below the race's
// cash, so 1000 is returned. GrantMultiplier relies on this floor to keep the extra from being
// negative.
int RewardPanel::MultipliedTotal(float multiplier, int coin) {
    const float product = multiplier * static_cast<float>(coin);
    const long long total = static_cast<long long>(std::nearbyint(product));
    // A zone below x1 would take cash away: the total never falls under the race's own cash.
    return total < coin ? coin : static_cast<int>(total);
}

std::string RewardPanel::RaceTypeName() const { return GameData::RaceTypeName(CurrentRaceType()); }

// ---- life -----------------------------------------------------------------------------------------

void RewardPanel::Awake() {
    Bind(claimbtn.get(), this, &RewardPanel::MissOut);
    Bind(claimRewardBtn.get(), this, &RewardPanel::ClaimMultiplier);
    Bind(claimCloseBtn.get(), this, &RewardPanel::Claim);
    if (fullResultBtn)
        fullResultBtn->onClick += [self = engine::Ref<RewardPanel>(this)] {
            // The standings open only after a pending multiplier request has closed. The panel is
            // looked up again inside the callback because it may be gone by then.
            if (RewardPanel* p = self.get()) p->LeaveWhenSettled([self] {
                    if (RewardPanel* q = self.get()) q->ShowFullResult();
                });
        };
}

// The links are filled before the lucky card is tested, since luckyCardGO may be found only by
// that search. The card is offered once per panel: enabling the panel again after it has been
// shown takes the else branch and hides it.
void RewardPanel::OnEnable() {
    _leaderboardRunning = false;
    LinkFinishCanvas();
    if (!hasShowLuckyCard && luckyCardGO && ShouldIShowLuckyCard()) {
        SetActive(luckyCardGO.get(), true);
        hasShowLuckyCard = true;
    } else {
        SetActive(luckyCardGO.get(), false);
    }
}

// Fills only links that are still empty, so authored links win and the first matching sibling is
// kept. That makes it harmless to call from both OnEnable and Start. Two panels are recognised by
// component and two by object name, so renaming those objects breaks the search.
void RewardPanel::LinkFinishCanvas() {
    if (!result) result = GetComponentInParent<UI_InGame_Result>();
    engine::Transform* canvas = transform()->parent();
    if (!canvas) return;
    for (int i = 0; i < canvas->childCount(); ++i) {
        engine::GameObject* sibling = canvas->GetChild(i)->gameObject();
        if (!leaderboardPanel)
            if (auto* panel = sibling->GetComponent<LeaderboardPanel>()) leaderboardPanel = panel;
        if (!tournamentItemRewardPopup)
            if (auto* popup = sibling->GetComponent<TournamentItemRewardPopup>()) tournamentItemRewardPopup = popup;
        if (!giveUpPanel && sibling->name() == GIVE_UP_PANEL_NAME) giveUpPanel = sibling;
        if (!luckyCardGO && sibling->name() == LUCKY_CARD_PANEL_NAME) luckyCardGO = sibling;
    }
}

void RewardPanel::Start() {
    LinkFinishCanvas();
    // Hidden until the end of AppearanceRoutine, which brings it back for campaign races only.
    SetActive(fullResultBtn ? fullResultBtn->gameObject() : nullptr, false);
    StartCoroutine(AppearanceRoutine());
}

void RewardPanel::Update() {
    // Read each frame so that the amount on the button follows the moving bar; without a bar the
    // factor is 1 and the race's own cash is shown.
    const float multiplier = barOfFortune ? barOfFortune->MultiplierValue() : 1.0f;
    SetText(multiplierClaimText.get(), CashText(std::llround(multiplier * static_cast<float>(rewardCoin))));
}

bool RewardPanel::ShouldIShowLuckyCard() {
    // The developer switch overrides every condition below, including race type and place.
    if (VorZoreClass::forceShowLootbox) return true;
    const GamePlaying* playing = GamePlaying::instance();
    const GameData* data = GameData::instance();
    if (!playing || !data) return false;
    // Lucky cards are a campaign reward: other race types never offer them.
    if (playing->raceType != GameData::RaceType::Campaign) return false;
    if (playing->isReplay) return false;
    const InGameManager* manager = InGameManager::instance();
    // Without a race manager the place is -1, which fails the podium test that follows.
    const int place = manager ? manager->lapPosition : -1;
    if (place < 1 || place > 3) return false;
    // The card comes at the starting level and every seventh level after it. With a start of 3,
    // levels 3, 10 and 17 give k = 0, 7 and 14; level 2 gives -1 and is refused.
    const int k = data->numLevelUnlock - RemoteConfigControl::LUCKY_CARD_START();
    return k >= 0 && k % 7 == 0;
}

// ---- the reward -----------------------------------------------------------------------------------

void RewardPanel::InitPlayerReward(int coin, bool won) {
    rewardCoin = coin;
    // The shares are 10, 10, 30 and 50 percent, each rounded down. For 1234 coins the lines read
    // 123, 123, 370 and 617, which add up to 1233, while the total line prints the coin value
    // itself.
    auto share = [coin](float f) { return CashText(static_cast<long long>(std::floor(static_cast<float>(coin) * f))); };
    SetText(launchText.get(), share(0.1f));
    SetText(crashText.get(), share(0.1f));
    SetText(resultText.get(), share(0.3f));
    SetText(positionText.get(), share(0.5f));
    SetText(totalRewardText.get(), CashText(coin));

    isWin = won;
    const engine::Color color = won ? winTextColor : loseTextColor;
    SetText(isWinText.get(), won ? "VICTORY" : "DEFEAT");
    if (isWinText) isWinText->color = color;
    if (titleLineFrame) titleLineFrame->color = color;
    if (playerPositionFrame) playerPositionFrame->sprite = won ? winFrameSprite : loseFrameSprite;

    const InGameManager* manager = InGameManager::instance();
    SetText(playerPositionText.get(), PositionFromInt(manager ? manager->lapPosition : 0));
}

bool RewardPanel::multiplierPending() const { return _request && !_request->closed; }

// Stays true for the rest of the panel's life once a grant has run, because later requests take
// over the same flag.
bool RewardPanel::multiplied() const { return _request && _request->granted && *_request->granted; }

std::shared_ptr<RewardPanel::MultiplierRequest> RewardPanel::NewRequest() {
    BarOfFortune* bar = barOfFortune.get();
    auto request = std::make_shared<MultiplierRequest>();
    request->panel = this;
    request->leaderboard = leaderboardPanel;
    request->bar = bar;
    request->multiplier = bar ? bar->MultiplierValue() : 1.0f;
    request->zone = bar ? bar->currentFortuneIndex : 0;
    request->coin = rewardCoin;
    request->raceTypeName = RaceTypeName();
    // The flag is carried over from the previous request. If an ad closes unpaid and the player
    // tries again, a late reward from the first and one from the second still pay only once
    // between them.
    request->granted = _request ? _request->granted : std::make_shared<bool>(false);
    return request;
}

void RewardPanel::ClaimMultiplier() {
    // One request at a time, and one multiplier per race.
    if (multiplierPending() || multiplied()) return;
    BarOfFortune* bar = barOfFortune.get();
    // The bar is stopped before NewRequest reads it, so the factor and zone paid are those where
    // the pointer halted.
    if (bar) bar->Stop();

    auto request = NewRequest();
    // Stored before the ad is requested, so the pending state already holds if a callback comes at
    // once.
    _request = request;

    InAppAdvertising::IAAController::ShowRewardAds(
        [request] {
            // Closing releases anything waiting to leave and sets the bar moving again, whether or
            // not a reward was earned.
            request->closed = true;
            if (BarOfFortune* b = request->bar.get()) b->Continue();
        },
        [request] { GrantMultiplier(request); }, "get_multi_result_reward_" + request->raceTypeName);
    AppEventTracker::PushEvent_ClickButton("finish_reward", "ads_reward_xn");
}

void RewardPanel::UpdateReward() {
    auto request = NewRequest();
    // This request has no ad close to wait for, so it is marked closed at once; otherwise leaving
    // would wait on it forever.
    request->closed = true;
    // An existing request stays in place because it may still be pending, and its shared flag
    // already records the grant. With none, this one is kept so that multiplied() turns true.
    if (!_request) _request = request;
    GrantMultiplier(request);
}

void RewardPanel::GrantMultiplier(const std::shared_ptr<MultiplierRequest>& request) {
    // The flag is tested and set before anything is paid, so a second callback finds it set and
    // returns.
    if (*request->granted) return;
    *request->granted = true;
    const int total = MultipliedTotal(request->multiplier, request->coin);
    // Only the difference is credited here. A factor of 3 on 400 coins gives a total of 1200 and
    // an extra of 800; the panels are given the 1200.
    const int extra = total - request->coin;
    // The player's cash is credited even when the panel has gone with its scene.
    if (GameData* data = GameData::instance())
        PlayerPrefsTool::Save([&] {
            // The sum is made in 64 bits so that adding the extra cannot overflow an int.
            data->coin.value(static_cast<std::int64_t>(data->coin.value()) + extra);
            return true;
        });
    AppEventTracker::PushEvent_Cash(Analytics::Feature_CASH::TYPE::_in, extra,
                                    "get_result_reward_" + request->raceTypeName + "_multiply", "ads_reward");
    if (RewardPanel* panel = request->panel.get()) {
        panel->ShowMultiplied(request->multiplier, total);
        // The zone that paid stays lit, wherever the pointer has gone since the press.
        if (BarOfFortune* bar = request->bar.get()) bar->GrayOut(request->zone);
    }
    if (LeaderboardPanel* leaderboard = request->leaderboard.get()) leaderboard->UpdateReward(total);
}

void RewardPanel::ShowMultiplied(float multiplier, int total) {
    SetActive(normalBottomGO.get(), false);
    SetActive(claimRewardBottomGO.get(), true);
    SetText(totalEarningStupidText.get(), TotalEarningsText(multiplier));
    if (engine::Text* text = totalRewardText.get()) {
        engine::Transform* t = text->transform();
        t->SetLocalScale({1.05f, 1.05f, 1.05f});
        engine::Ref<engine::Text> label(text);
        // Counts from the race's cash up to the new total over one second, after a 0.3 second
        // delay. The label stays enlarged until the count completes, and each callback checks that
        // it still exists.
        engine::Tweens::Counter(rewardCoin, total, 1.0f,
                                [label](int v) {
                                    if (label) label->text = CashText(v);
                                })
            ->SetDelay(0.3f)
            ->SetLink(text)
            ->OnComplete([label] {
                if (label) label->transform()->SetLocalScale({1, 1, 1});
            });
    }
}

// ---- leaving --------------------------------------------------------------------------------------

void RewardPanel::LeaveWhenSettled(std::function<void()> leave) {
    if (!multiplierPending()) {
        leave();
        return;
    }
    if (!isActiveAndEnabled()) return;
    StartCoroutine(LeaveAfterRequest(std::move(leave)));
}

engine::Routine RewardPanel::LeaveAfterRequest(std::function<void()> leave) {
    while (multiplierPending()) co_await engine::WaitForNextFrame();
    leave();
}

// The flag admits one leaving routine at a time. It is cleared when the routine hands over, or
// when the panel is enabled again.
void RewardPanel::StartLeaderboardRoutine() {
    if (_leaderboardRunning || !isActiveAndEnabled()) return;
    _leaderboardRunning = true;
    StartCoroutine(WaitForLeaderboard());
}

void RewardPanel::MissOut() {
    // Tested before the event is sent, so repeated presses during the wait are not reported again.
    if (_leaderboardRunning) return;
    AppEventTracker::PushEvent_ClickButton("finish_reward", "miss_out");
    StartLeaderboardRoutine();
}

void RewardPanel::Claim() {
    if (_leaderboardRunning) return;
    AppEventTracker::PushEvent_ClickButton("finish_reward", "claim_reward_xn");
    StartLeaderboardRoutine();
}

void RewardPanel::Continue() { StartLeaderboardRoutine(); }

engine::Routine RewardPanel::WaitForLeaderboard() {
    // A multiplier on its way is settled before the panel leads anywhere.
    while (multiplierPending()) co_await engine::WaitForNextFrame();
    const GamePlaying* playing = GamePlaying::instance();
    // Outside tournaments a loss leads to a replay. A win in the season's last match opens the
    // season-complete panel, whose next-season action goes on to the next level; other wins go
    // there directly.
    if (CurrentRaceType() != GameData::RaceType::Tournament) {
        _leaderboardRunning = false;
        if (!isWin) {
            Restart();
        } else if (playing && playing->isSeasonLastMatch && chapterCompletePanel) {
            chapterCompletePanel->onNextSeason = [self = engine::Ref<RewardPanel>(this)] {
                if (RewardPanel* p = self.get()) p->NextLevel();
            };
            chapterCompletePanel->Show();
        } else {
            NextLevel();
        }
        co_return;
    }
    engine::Ref<engine::GameObject> watched;
    // The item popup takes precedence over the give-up panel, even after a loss. If neither
    // applies, watched stays empty and the standings open without a wait.
    if (showTournamentReward && tournamentItemRewardPopup) {
        tournamentItemRewardPopup->Show();
        watched = tournamentItemRewardPopup->gameObject();
    } else if (!isWin && giveUpPanel) {
        giveUpPanel->SetActive(true);
        watched = giveUpPanel;
    }
    while (watched && watched->activeSelf()) co_await engine::WaitForEndOfFrame();
    _leaderboardRunning = false;
    ShowFullResult();
}

void RewardPanel::ShowFullResult() {
    // Without standings the panel must stay active, since hiding it would leave the player nothing
    // to press.
    if (!leaderboardPanel) {
        engine::Debug::LogWarning("[RewardPanel] no standings panel to show; the reward panel stays.");
        return;
    }
    leaderboardPanel->gameObject()->SetActive(true);
    AppEventTracker::PushEvent_ClickButton("finish_reward", "full_result");
    gameObject()->SetActive(false);
}

void RewardPanel::LeaveThrough(void (*leave)(UI_InGame_Result*, engine::Behaviour*)) {
    // The result screen is read when the action runs, not at the press, because a pending ad may
    // delay it.
    LeaveWhenSettled([self = engine::Ref<RewardPanel>(this), leave] {
        if (RewardPanel* p = self.get()) leave(p->result.get(), p);
    });
}

void RewardPanel::Home() { LeaveThrough(&ResultPanelLeave::Home); }

void RewardPanel::NextLevel() { LeaveThrough(&ResultPanelLeave::NextLevel); }

void RewardPanel::Restart() { LeaveThrough(&ResultPanelLeave::Restart); }

void RewardPanel::Garage() { LeaveThrough(&ResultPanelLeave::Garage); }

void RewardPanel::CheckNewMotor() {
    GameData* data = GameData::instance();
    if (!data) return;
    const int n = data->numLevelUnlock;
    if (n < 0) return;
    VeskManager* manager = VeskManager::Instance.get();
    if (manager) manager->motoIDShow = -1;
    for (MotorbikeData& bike : data->motorbikeDatas) {
        // The list must be sorted by ascending level for this early exit. With n = 5 and bikes at
        // levels 2, 5, 5 and 8, the first is skipped, both fives are marked new, and the 8 ends
        // the loop.
        if (bike.level > n) break;
        if (bike.level != n || bike.newProduct) continue;
        bike.newProduct = true;
        // Only the first newly marked bike is put forward. Bikes already marked are skipped, so a
        // second call for the same level leaves motoIDShow at -1.
        if (manager && manager->motoIDShow < 0) manager->motoIDShow = bike.ID;
        isNewProductAvailable = true;
    }
}

// ---- appearance -----------------------------------------------------------------------------------

engine::Routine RewardPanel::AppearanceRoutine() {
    SetActive(flagGO.get(), false);
    // isWin selects the flag here, so InitPlayerReward must have run before this routine starts.
    const engine::Ref<UIAnimationAnchoredPos> flagSlide = isWin ? flagAnimation : loseFlagAnimation;
    for (UIAnimationAnchoredPos* slide : {rewardTableAnimation.get(), flagSlide.get()})
        if (slide) {
            // Both slides are put at their starting positions before the fade, so they do not show
            // in their final places first.
            slide->Initialize();
            slide->ResetPosition();
        }
    if (UIAnimationCanvasGroup* fade = fadeIn.get()) {
        fade->PlayTween();
        co_await engine::WaitForSeconds(fade->duration);
    }

    if (engine::ParticleSystem* vfx = (isWin ? flagVfx : loseFlagVfx).get()) {
        vfx->gameObject()->SetActive(true);
        vfx->Play();
    }
    co_await engine::WaitForSeconds(1.25f);

    SetActive((isWin ? flagGO : loseFlagGO).get(), true);
    if (flagSlide) {
        const engine::TweenPtr tween = flagSlide->PlayTween();
        // The wait covers the tween's own delay as well, so the reward table starts only after the
        // flag has arrived.
        if (tween) co_await engine::WaitForSeconds(tween->Delay() + tween->Duration(true));
    }

    if (UIAnimationAnchoredPos* table = rewardTableAnimation.get()) {
        table->PlayTween();
        co_await engine::WaitForSeconds(table->duration);
    }

    if (CurrentRaceType() == GameData::RaceType::Campaign && fullResultBtn) {
        engine::RectTransform* rect = fullResultBtn->GetComponent<engine::RectTransform>();
        fullResultBtn->gameObject()->SetActive(true);
        if (rect) {
            // The resting position is read before the button is moved, as both steps aim at it: up
            // from 1000 units below to 50 above in 0.4 seconds, then back down to rest in 0.15.
            const engine::Vector2 home = rect->anchoredPosition();
            rect->SetAnchoredPosition(home + engine::Vector2(0, -1000));
            auto slide = engine::Tweens::NewSequence();
            slide->Append(engine::UITweens::AnchorPos(rect, home + engine::Vector2(0, 50), 0.4f));
            slide->Append(engine::UITweens::AnchorPos(rect, home, 0.15f));
            slide->SetLink(rect);
        }
    }
}
