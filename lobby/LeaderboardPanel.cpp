/*
 * Builds the standings table after a race and plays its animations. One of the two InitData
 * overloads replaces the computer rows, fills the player's row and picks the next button's action.
 * The campaign overload leaves the player's row at the bottom and raises waitToAnimation, which
 * the next OnEnable consumes to start MovingUp. The tournament overload puts the row straight at
 * its place and prepares stamps that wait, paused, until their rows are enabled. Standings come
 * from the race's LeaderboardController, and an absent one is treated as an empty table.
 */
#include "lobby/LeaderboardPanel.h"

#include "data/GamePlaying.h"
#include "data/TournamentGameData.h"
#include "data/VeskManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/time/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "foundation/SceneObjectTool.h"
#include "lobby/ResultPanelLeave.h"
#include "lobby/RewardPanel.h"
#include "race/InGameManager.h"
#include "race/LeaderboardController.h"
#include "race/ResultBoard.h"
#include "screens/UI_InGame_Result.h"
#include "services/AppEventTracker.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/PowerHelper.h"

#include <algorithm>
#include <cmath>

namespace {

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->text = value;
}

MotorbikeController* PlayerBike() {
    const InGameManager* manager = InGameManager::instance();
    if (!manager || !manager->userLink) return nullptr;
    return manager->userLink->motorbike.get();
}

// The player's time, power rating and the knockout sign the generated times use.
struct PlayerRace {
    float time = 0;
    int power = 0;
    float sign = 1;
};

// Without a player bike the time and power stay 0; the sign depends only on the race mode, so it
// is set either way.
PlayerRace ReadPlayerRace() {
    PlayerRace race;
    if (MotorbikeController* bike = PlayerBike()) {
        race.time = bike->resultBoard.CalculateNowLapTime().time();
        race.power = static_cast<int>(std::nearbyint(PowerHelper::GetPower(*bike)));
    }
    if (const GamePlaying* playing = GamePlaying::instance())
        if (playing->raceData.raceMode == GameData::RaceMode::KNOCKOUT) race.sign = -1;
    return race;
}

int ComputerPower() {
    const GamePlaying* playing = GamePlaying::instance();
    // The race's nominal power is the base, and each call draws a new offset, so rows of one table
    // differ.
    const int base = playing && playing->realRaceData ? playing->realRaceData->power : 0;
    return base + engine::Random::Range(-50, 50);
}

bool IsPlayer(const MotorbikeLeaderboardInfo& info) {
    // An entry whose motorbike reference is empty counts as a computer rider.
    const MotorbikeController* bike = info.motorbike.get();
    return bike && bike->user;
}

}  // namespace

// ---- LeaderboardTag -------------------------------------------------------------------------------

LeaderboardTag::LeaderboardTag(const LeaderboardTag& other)
    : engine::Behaviour(other),
      frame(other.frame),
      evenSprite(other.evenSprite),
      unevenSprite(other.unevenSprite),
      positionText(other.positionText),
      nameText(other.nameText),
      timeText(other.timeText),
      powerText(other.powerText),
      cashText(other.cashText),
      sponsorLogo(other.sponsorLogo),
      outGO(other.outGO),
      outRT(other.outRT),
      canvasGroup(other.canvasGroup),
      position(other.position) {}

void LeaderboardTag::OnEnable() {
    // Starts the stamp that Out left paused because the row was not yet active.
    if (outTween && outTween->IsActive()) outTween->Play();
}

void LeaderboardTag::Init(int place, const std::string& racerName, std::shared_ptr<engine::Sprite> sponsor,
                          float timeRace, int power, int cashReward, bool isAI) {
    // Only computer rows are striped, by place: 4 takes evenSprite, 5 takes unevenSprite. The
    // player's row keeps its own frame.
    if (isAI && frame) frame->sprite = place % 2 == 0 ? evenSprite : unevenSprite;
    position = place;
    SetText(positionText.get(), std::to_string(place));
    SetText(nameText.get(), racerName);
    SetText(powerText.get(), "PR " + std::to_string(power));
    SetText(timeText.get(), TimeToString(timeRace));
    SetText(cashText.get(), std::to_string(cashReward));
    if (sponsorLogo) sponsorLogo->sprite = std::move(sponsor);
}

void LeaderboardTag::UpdateReward(int cash) { SetText(cashText.get(), std::to_string(cash)); }

void LeaderboardTag::UpdatePosition(int place, bool isAI) {
    position = place;
    SetText(positionText.get(), std::to_string(place));
    // The stripe follows the place, so a row that moves from 4 to 5 must change its sprite too.
    if (isAI && frame) frame->sprite = place % 2 == 0 ? evenSprite : unevenSprite;
}

// Drops the stamp in from 2000 units to the left while it shrinks from ten times its size, then
// dips the row to 0.9 and back. The motion takes 0.3 + 0.2 + 0.2 = 0.7 s after the delay, and the
// row fades to 0.7 at the end.
void LeaderboardTag::Out(int i) {
    if (outGO) outGO->SetActive(true);
    engine::RectTransform* stamp = outRT.get();
    if (!stamp) return;
    // The resting place has to be read before the stamp is moved away, as the tween returns to it.
    const engine::Vector2 home = stamp->anchoredPosition();
    stamp->transform()->SetLocalScale({10, 10, 10});
    stamp->SetAnchoredPosition({home.x - 2000, home.y});
    engine::Transform* row = transform();
    engine::Ref<engine::CanvasGroup> group = canvasGroup;
    auto sequence = engine::Tweens::NewSequence();
    sequence->Append(engine::Tweens::Scale(stamp->transform(), 1.0f, 0.3f)->SetEase(engine::Ease::InQuad));
    sequence->Insert(0, engine::UITweens::AnchorPos(stamp, home, 0.3f)->SetEase(engine::Ease::InQuad));
    sequence->Append(engine::Tweens::Scale(row, 0.9f, 0.2f)->SetEase(engine::Ease::OutQuad));
    sequence->Append(engine::Tweens::Scale(row, 1.0f, 0.2f)->SetEase(engine::Ease::InQuad));
    // Larger values stamp later, giving a cascade down the table: i = 3 waits 0.9 s, i = 4 waits
    // 1.2 s.
    sequence->SetDelay(static_cast<float>(i) * 0.3f);
    sequence->SetLink(this);
    sequence->OnComplete([group] {
        if (group) group->alpha = 0.7f;
    });
    // Paused first so that the delay does not run down on a hidden row; a row already active plays
    // at once, any other from OnEnable.
    sequence->Pause();
    outTween = sequence;
    if (isActiveAndEnabled()) outTween->Play();
}

std::string LeaderboardTag::TimeToString(float time) { return ResultBoard::LapTime::ToString(time); }

// ---- LeaderboardPanel -----------------------------------------------------------------------------

std::string LeaderboardPanel::PositionFromInt(int position) { return RewardPanel::PositionFromInt(position); }

// With T = 60, p = 3, s = 1, r = 0.5 and shift 0, index 0 ahead gives 60 - (3 - 0.5) = 57.5 and
// index 3 behind gives 60 + 3.5 = 63.5. In a knockout the sign flips these to 62.5 and 56.5. For r
// between 0 and 1 neighbouring rows draw from separate one-second ranges, which keeps the times in
// table order.
float LeaderboardPanel::GeneratedTime(float playerTime, int playerPlace, int index, bool ahead, float s, float r,
                                      int shift) {
    const float time = ahead ? playerTime - s * (static_cast<float>(playerPlace - index - shift) - r)
                             : playerTime + s * (r + static_cast<float>(index + shift));
    return std::max(0.0f, time);
}

int LeaderboardPanel::PlaceOnTable(int place, int rows) {
    // Without rows (no standings in the scene) the finish itself is all there is to show.
    return rows > 0 ? std::clamp(place, 1, rows) : std::max(place, 1);
}

int LeaderboardPanel::TableCash(const std::vector<int>& table, int index) {
    // Must come before the clamp, whose upper bound would be -1 for an empty table.
    if (table.empty()) return 0;
    return table[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(table.size()) - 1))];
}

void LeaderboardPanel::Awake() {
    // The handlers hold a checked reference instead of a bare this, so a click after the panel is
    // gone does nothing.
    engine::Ref<LeaderboardPanel> self(this);
    if (homeBtn)
        homeBtn->onClick += [self] {
            if (self) self->Home();
        };
    if (hideBtn)
        hideBtn->onClick += [self] {
            if (self) self->Hide();
        };
    if (nextBtn)
        nextBtn->onClick += [self] {
            // The action is looked up at click time, which lets InitData choose it after the
            // button was bound.
            if (self && self->_nextAction) self->_nextAction();
        };
    // Stays hidden until MovingUp brings it in.
    if (hideGO) hideGO->SetActive(false);
}

void LeaderboardPanel::OnEnable() {
    if (!result) result = GetComponentInParent<UI_InGame_Result>();
    // Looks among the canvas's direct children when no reward panel was assigned; if several
    // match, the last is kept.
    if (!rewardPanel)
        if (engine::Transform* canvas = transform()->parent())
            for (int i = 0; i < canvas->childCount(); ++i)
                if (canvas->GetChild(i)->gameObject()->GetComponent<RewardPanel>()) rewardPanel = canvas->GetChild(i)->gameObject();
    if (!waitToAnimation) return;
    if (continueGO) continueGO->SetActive(false);
    // Cleared before the climb starts, so hiding and showing the panel again does not replay it.
    waitToAnimation = false;
    // The coroutine gets its own list, because ClearRows may empty aiTags while it is still
    // waiting between steps.
    std::vector<engine::Ref<LeaderboardTag>> rows = aiTags;
    StartCoroutine(MovingUp(playerFinishPostion, playerTag, std::move(rows)));
}

LeaderboardController* LeaderboardPanel::Standings() const {
    const InGameManager* manager = InGameManager::instance();
    // Null when there is no race manager or its controller is of another type; callers then work
    // with zero racers.
    return manager ? dynamic_cast<LeaderboardController*>(manager->leaderboardController.get()) : nullptr;
}

std::shared_ptr<engine::Sprite> LeaderboardPanel::Logo(const std::shared_ptr<engine::Sprite>& given) const {
    // A null logo or one that already has a texture is passed through; only a bare name is
    // searched in sponsorArt, and an unmatched name comes back as it was given.
    if (!given || given->texture()) return given;
    for (const auto& art : sponsorArt)
        if (art && art->name() == given->name()) return art;
    return given;
}

// Clones the player's row as the template for a computer rider, so null comes back when there is
// no player row.
LeaderboardTag* LeaderboardPanel::NewRow() {
    if (!playerTag) return nullptr;
    auto* row = SceneObjectTool::Instantiate<LeaderboardTag>(playerTag->gameObject(), false);
    if (!row) return nullptr;
    // Falls back to the player's own parent, keeping all rows siblings; the ordering calls in
    // InitData depend on that.
    engine::Transform* content =
        leaderboardView && leaderboardView->content ? leaderboardView->content->transform() : playerTag->transform()->parent();
    row->transform()->SetParent(content, false);
    row->gameObject()->SetName(RACER_ROW_NAME);
    row->outTween = nullptr;
    // The template may already have been stamped by Out, which leaves its stamp visible, so the
    // copy's is switched off.
    if (row->outGO) row->outGO->SetActive(false);
    return row;
}

// Keeps a second InitData from adding its rows below the first one's.
void LeaderboardPanel::ClearRows() {
    for (auto& row : aiTags)
        if (row) SceneObjectTool::Destroy(row->gameObject());
    aiTags.clear();
}

void LeaderboardPanel::SetNext(const char* label, void (LeaderboardPanel::*action)(), const char* name) {
    SetText(nextBtnText.get(), label);
    _nextActionName = name;
    // Binds the method to a checked reference, so the stored action may outlive the panel.
    _nextAction = [self = engine::Ref<LeaderboardPanel>(this), action] {
        if (LeaderboardPanel* p = self.get()) (p->*action)();
    };
}

void LeaderboardPanel::InitData(int p, int reward) {
    LeaderboardController* standings = Standings();
    const int held = standings ? standings->RacerCount() : 0;
    const GamePlaying* playing = GamePlaying::instance();
    const VeskManager* manager = VeskManager::Instance.get();
    int count = manager && manager->BUILD_CREATIVE_VERSION ? manager->numRiders
                                                          : (playing ? playing->raceData.playerCount : held);
    // The table shows no more rows than the standings hold, and the place stays on the table.
    count = std::clamp(count, 0, held);
    // Has to follow the count clamp: a place of 8 with 6 rows held becomes 6, and everything below
    // uses that value.
    p = PlaceOnTable(p, count);

    SetText(playerFinishPositionText.get(), PositionFromInt(p));
    // The order sets the priority: a finish below third offers a replay even with a new bike, and
    // a new bike comes before the track check.
    if (p > 3) {
        SetNext("REPLAY", &LeaderboardPanel::Restart, "Restart");
        if (tagFlag) tagFlag->sprite = loseFlag;
    } else if (isNewMoto) {
        SetNext("GARAGE", &LeaderboardPanel::Garage, "Garage");
    } else if (manager && manager->currentTrackID > 48) {
        SetNext("REPLAY", &LeaderboardPanel::Restart, "Restart");
    } else {
        SetNext("NEXT MAP", &LeaderboardPanel::NextLevel, "NextLevel");
    }

    const PlayerRace race = ReadPlayerRace();
    // Stays null outside a campaign race, and computer rows then show 0 cash.
    const auto* campaign =
        playing && playing->raceType == GameData::RaceType::Campaign
            ? dynamic_cast<const GameData::CampaignData*>(playing->realRaceData.get())
            : nullptr;
    ClearRows();
    // Without standings, held and so count are 0, and the null pointer is never reached.
    for (int index = 0; index < count; ++index) {
        std::shared_ptr<MotorbikeLeaderboardInfo> info = standings->GetRacerInfo(index);
        if (!info) continue;
        if (IsPlayer(*info)) {
            // Shown at the last place, not p, because MovingUp starts from the bottom and counts
            // the number down.
            if (playerTag) playerTag->Init(count, "YOU", Logo(info->sponsorLogo), race.time, race.power, reward, false);
            continue;
        }
        LeaderboardTag* row = NewRow();
        if (!row) continue;
        int cash = 0;
        if (campaign) {
            switch (info->currentPosition) {
                case 1: cash = campaign->reward1PositionCoin; break;
                case 2: cash = campaign->reward2PositionCoin; break;
                case 3: cash = campaign->reward3PositionCoin; break;
                default: cash = campaign->rewardElsePositionCoin; break;
            }
            // A replay shows half the cash, rounded up: 75 gives 37.5 and then 38.
            if (playing->isReplay) cash = static_cast<int>(std::ceil(static_cast<float>(cash) * 0.5f));
        }
        const bool ahead = info->currentPosition < p;
        // The gap to the player is measured by row index, while the side comes from the racer's
        // current position.
        const float time = GeneratedTime(race.time, p, index, ahead, race.sign, engine::Random::value(), 0);
        row->Init(info->currentPosition, info->racerName, Logo(info->sponsorLogo), time, ComputerPower(), cash, true);
        aiTags.emplace_back(row);
    }
    // New rows were added after the player's, so it is moved to the bottom, matching the place
    // written above.
    if (playerTag) playerTag->transform()->SetAsLastSibling();
    playerFinishPostion = p;
    // Read only in OnEnable, so the climb plays when the panel is enabled after this call.
    waitToAnimation = true;
}

void LeaderboardPanel::InitData(int p, int reward, TournamentRoundData* round, bool hasAllTheReward) {
    SetNext("CONTINUE", &LeaderboardPanel::NextLevel, "NextLevel");
    LeaderboardController* standings = Standings();
    if (standings) {
        // Both calls come before any row is read, so the table uses the standings as they are
        // after ManualProcessing.
        standings->StopProcess();
        standings->ManualProcessing();
    }
    const int count = standings ? standings->RacerCount() : 0;
    p = PlaceOnTable(p, count);
    // With no round the value is -1, which turns off both the stamps and the qualification title.
    const int advance = round ? round->minPositionToAdvance : -1;
    static const std::vector<int> kNoTable;
    const std::vector<int>& table =
        round ? (hasAllTheReward ? round->rewardCoinPositionNoExtra : round->rewardCoinPosition) : kNoTable;

    const PlayerRace race = ReadPlayerRace();
    ClearRows();
    for (int index = 0; index < count; ++index) {
        std::shared_ptr<MotorbikeLeaderboardInfo> info = standings->GetRacerInfo(index);
        if (!info) continue;
        if (IsPlayer(*info)) {
            SetText(playerFinishPositionText.get(), PositionFromInt(p));
            if (playerTag) playerTag->Init(p, "YOU", Logo(info->sponsorLogo), race.time, race.power, reward, false);
            continue;
        }
        LeaderboardTag* row = NewRow();
        if (!row) continue;
        const bool ahead = info->currentPosition < p;
        // The shift of 1 moves times from the campaign's: with p = 3 and r = 0.5, index 0 is 1.5 s
        // from the player instead of 2.5 s.
        const float time = GeneratedTime(race.time, p, index, ahead, race.sign, engine::Random::value(), 1);
        row->Init(info->currentPosition, info->racerName, Logo(info->sponsorLogo), time, ComputerPower(),
                  TableCash(table, index), true);
        // The first eliminated place gets 3: with 4 advancing, place 5 calls Out(3) and is stamped
        // after 0.9 s, place 6 after 1.2 s.
        if (advance > 0 && info->currentPosition > advance) row->Out(info->currentPosition - advance + 2);
        aiTags.emplace_back(row);
    }
    // No climb here, so the row goes directly to its zero-based slot; PlaceOnTable guarantees p is
    // at least 1.
    if (playerTag) playerTag->transform()->SetSiblingIndex(p - 1);
    if (advance > 0) {
        if (p <= advance) {
            SetText(titleText.get(), "YOU QUALIFIED");
        } else {
            SetText(titleText.get(), "NOT QUALIFIED");
            // The same formula as for the computer rows, so the player's stamp falls in its turn.
            if (playerTag) playerTag->Out(p - advance + 2);
            if (tagFlag) tagFlag->sprite = loseFlag;
        }
    }
}

void LeaderboardPanel::UpdateReward(int coin) {
    if (playerTag) playerTag->UpdateReward(coin);
}

// Lifts the player's row one slot at a time by swapping it with the computer row above. The
// parameters are taken by value because the coroutine outlives the call that starts it.
engine::Routine LeaderboardPanel::MovingUp(int p, engine::Ref<LeaderboardTag> player,
                                           std::vector<engine::Ref<LeaderboardTag>> rows) {
    engine::RectTransform* hide = hideGO ? hideGO->GetComponent<engine::RectTransform>() : nullptr;
    const engine::Vector2 base = hide ? hide->anchoredPosition() : engine::Vector2();
    if (hideGO) hideGO->SetActive(true);
    // Parked 1000 units to the right, to slide back to base once the climb is over.
    if (hide) hide->SetAnchoredPosition(base + engine::Vector2(1000, 0));
    engine::RectTransform* content = leaderboardView ? leaderboardView->content.get() : nullptr;
    const int rowCount = content ? content->transform()->childCount() : 0;
    // The layout needs a frame to place the new rows; it is then disabled so that it does not pull
    // the rows back while they are tweened.
    co_await engine::WaitForEndOfFrame();
    engine::LayoutGroup* layout = content ? content->GetComponent<engine::LayoutGroup>() : nullptr;
    if (layout) layout->SetEnabled(false);
    co_await engine::WaitForEndOfFrame();
    std::vector<engine::Vector2> slots;
    // Slot k is the resting position of the k-th row, recorded before anything moves.
    if (content)
        for (int k = 0; k < rowCount && k < content->transform()->childCount(); ++k)
            if (auto* rt = content->transform()->GetChild(k)->gameObject()->GetComponent<engine::RectTransform>())
                slots.push_back(rt->anchoredPosition());
    co_await engine::WaitForSeconds(0.5f);

    // Each swap needs a computer row above the player and two slots: the index stays within both.
    const int top = std::min({static_cast<int>(slots.size()) - 1, static_cast<int>(rows.size())});
    // With 6 slots, 5 computer rows and p = 3, i runs 5, 4, 3: the player goes to slots 4, 3, 2
    // and rows[4], rows[3], rows[2] each drop one slot. A player finishing last gets no swap, and
    // the lower bound of 1 keeps i - 1 a valid index.
    for (int i = top; i >= std::max(1, p); --i) {
        LeaderboardTag* tag = player.get();
        LeaderboardTag* ai = rows[static_cast<std::size_t>(i - 1)].get();
        engine::RectTransform* playerRt = tag ? tag->GetComponent<engine::RectTransform>() : nullptr;
        engine::RectTransform* aiRt = ai ? ai->GetComponent<engine::RectTransform>() : nullptr;
        if (playerRt && aiRt) {
            auto swap = engine::Tweens::NewSequence();
            swap->Append(engine::UITweens::AnchorPos(playerRt, slots[static_cast<std::size_t>(i - 1)], 0.15f, true));
            swap->Insert(0, engine::UITweens::AnchorPos(aiRt, slots[static_cast<std::size_t>(i)], 0.1f));
            swap->SetLink(this);
            // Numbers change only when the move ends: the overtaken rider becomes i + 1 and the
            // player i. Both references are checked again because either row may be gone by then.
            swap->OnComplete([player, aiRef = engine::Ref<LeaderboardTag>(ai), i] {
                if (aiRef) aiRef->UpdatePosition(i + 1, true);
                if (player) player->UpdatePosition(i, false);
            });
        }
        // Shorter than the player's 0.15 s move, so the next swap begins before the last one has
        // finished.
        co_await engine::WaitForSeconds(0.1f);
    }
    if (hide) engine::UITweens::AnchorPos(hide, base, 0.2f, true)->SetLink(hide);
}

// ---- buttons --------------------------------------------------------------------------------------

void LeaderboardPanel::Hide() {
    // Gives way to the reward panel that was assigned or found in OnEnable.
    gameObject()->SetActive(false);
    if (rewardPanel) rewardPanel->SetActive(true);
    AppEventTracker::PushEvent_ClickButton(ResultPanelLeave::ClickPosition(), "hide");
}

// The leaving actions all pass on the result screen, which OnEnable looks up if it was not
// assigned. Home has its own button; the other three run through the action stored by SetNext.
void LeaderboardPanel::Home() { ResultPanelLeave::Home(result.get(), this); }

void LeaderboardPanel::NextLevel() { ResultPanelLeave::NextLevel(result.get(), this); }

void LeaderboardPanel::Restart() { ResultPanelLeave::Restart(result.get(), this); }

void LeaderboardPanel::Garage() { ResultPanelLeave::Garage(result.get(), this); }
