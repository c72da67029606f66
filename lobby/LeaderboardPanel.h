#pragma once
// The result's standings table: one row per racer with place, name, race time, power rating and
// cash, under a title and a next-step button. The computer riders' rows are generated around the
// player's own time and the race's nominal power. A campaign race moves the player's row from the
// bottom up to its place; a tournament round stamps the eliminated rows.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Sprite;
class Text;
}  // namespace engine

class LeaderboardController;
class TournamentRoundData;
class UI_InGame_Result;

// One row of the table.
class LeaderboardTag : public engine::Behaviour {
public:
    LeaderboardTag() = default;
    // A copied row starts without the stamp's tween of the row it was copied from.
    LeaderboardTag(const LeaderboardTag& other);

    engine::Ref<engine::Image> frame;
    std::shared_ptr<engine::Sprite> evenSprite;
    std::shared_ptr<engine::Sprite> unevenSprite;
    engine::Ref<engine::Text> positionText;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::Text> powerText;
    engine::Ref<engine::Text> cashText;
    engine::Ref<engine::Image> sponsorLogo;
    engine::Ref<engine::GameObject> outGO;
    engine::Ref<engine::RectTransform> outRT;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    int position = 0;
    engine::TweenPtr outTween;

    void OnEnable() override;

    void Init(int position, const std::string& racerName, std::shared_ptr<engine::Sprite> sponsor, float timeRace,
              int power, int cashReward, bool isAI);
    void UpdateReward(int cash);
    void UpdatePosition(int position, bool isAI);
    // The eliminated stamp, starting i x 0.3 s after the row is shown.
    void Out(int i);

    // [hh:]mm:ss.fff
    static std::string TimeToString(float time);
};

class LeaderboardPanel : public engine::Behaviour {
public:
    // The name of the computer rows copied from the player's row.
    static constexpr const char* RACER_ROW_NAME = "RacerTag";

    engine::Ref<UI_InGame_Result> result;
    engine::Ref<LeaderboardTag> playerTag;
    engine::Ref<engine::Image> tagFlag;
    std::shared_ptr<engine::Sprite> loseFlag;
    engine::Ref<engine::Text> playerFinishPositionText;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::ScrollRect> leaderboardView;
    engine::Ref<engine::Button> homeBtn;
    engine::Ref<engine::Button> nextBtn;
    engine::Ref<engine::Button> hideBtn;
    engine::Ref<engine::Text> nextBtnText;
    engine::Ref<engine::GameObject> rewardPanel;
    engine::Ref<engine::GameObject> continueGO;
    engine::Ref<engine::GameObject> hideGO;
    bool isNewMoto = false;
    bool waitToAnimation = false;
    int playerFinishPostion = 0;
    std::vector<engine::Ref<LeaderboardTag>> aiTags;
    // The sponsors' pictures by sprite name, for racers whose logo arrives as a bare name.
    std::vector<std::shared_ptr<engine::Sprite>> sponsorArt;

    void Awake() override;
    void OnEnable() override;

    // Campaign and other non-tournament races.
    void InitData(int playerFinishPosition, int playerReward);
    // Tournament rounds; `hasAllTheReward` when the round's item cannot be offered.
    void InitData(int playerFinishPosition, int playerReward, TournamentRoundData* roundData, bool hasAllTheReward);
    void UpdateReward(int coin);

    void Hide();
    void Home();
    void NextLevel();
    void Restart();
    void Garage();

    static std::string PositionFromInt(int position);
    // The computer riders' generated race times, never below 0: ahead of the player (a place above
    // p) T - s((p - index - shift) - r), behind T + s(r + index + shift); s is -1 in knockout races.
    static float GeneratedTime(float playerTime, int playerPlace, int index, bool ahead, float s, float r, int shift);
    // The player's place kept on a table of `rows` rows (1..rows).
    static int PlaceOnTable(int place, int rows);
    // A place's cash from a table by position, clamped to the table's last entry; 0 for an empty table.
    static int TableCash(const std::vector<int>& table, int index);

    // What the next button runs.
    const std::function<void()>& nextAction() const { return _nextAction; }
    const std::string& nextActionName() const { return _nextActionName; }

private:
    LeaderboardController* Standings() const;
    LeaderboardTag* NewRow();
    std::shared_ptr<engine::Sprite> Logo(const std::shared_ptr<engine::Sprite>& given) const;
    void SetNext(const char* label, void (LeaderboardPanel::*action)(), const char* name);
    void ClearRows();
    engine::Routine MovingUp(int p, engine::Ref<LeaderboardTag> player, std::vector<engine::Ref<LeaderboardTag>> rows);

    std::function<void()> _nextAction;
    std::string _nextActionName;
};
