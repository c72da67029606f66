#pragma once
// The in-race standings: a panel listing every racer in race order (place, name, sponsor logo),
// scrolled so the player's row stays in view, and a floating tag over each computer bike.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/time/Routine.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Sprite;
class Text;
class Transform;
}  // namespace engine

class LinkController;
class MotorbikeController;

// One racer as the standings show it.
class MotorbikeLeaderboardInfo {
public:
    std::string racerName;
    std::shared_ptr<engine::Sprite> sponsorLogo;  // none: the racer is shown without a logo
    int currentPosition = 0;                      // 1-based place last shown
    engine::Ref<MotorbikeController> motorbike;

    // Also names the bike's model, which the race HUD reads when a racer is eliminated.
    void SetInfo(const std::string& name, std::shared_ptr<engine::Sprite> logo, MotorbikeController* bike);
    // Negative when this racer is further ahead (larger order key) than `other`.
    int CompareTo(const MotorbikeLeaderboardInfo& other) const;
};

// One row of the standings panel.
class LeaderboardInGameTag : public engine::Behaviour {
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Image> sponsor;
    engine::Ref<engine::Text> positionText;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::GameObject> lastPlacerCountDownGO;  // may be absent
    engine::Ref<engine::Text> countDownText;
    engine::Ref<engine::RectTransform> rt;
    std::shared_ptr<MotorbikeLeaderboardInfo> info;
    bool isExtra = false;

    void Awake() override;
    void OnDestroy() override;
    // In a knockout race, the countdown plate reads the seconds left, rounded up ("15S").
    void Update() override;

    void SetupTag(std::shared_ptr<MotorbikeLeaderboardInfo> newInfo, bool extra);
    void SetPosition(int newPosition);
    void ShowEliminateCountDown();
    void HideEliminateCountDown();
    const std::shared_ptr<MotorbikeLeaderboardInfo>& Info() const { return info; }
    engine::RectTransform* Rt() const { return rt.get(); }

private:
    void OnEliminated();
    void Unsubscribe();
    engine::Ref<MotorbikeController> _subscribedBike;
};

// The tag floating over a computer bike: its name, logo and place.
class NewBotInfoController : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    float smoothing = 5;
    engine::Ref<engine::Image> iconFlag;
    engine::Ref<engine::Text> textName, textPosition;
    engine::Ref<engine::GameObject> inforRenderer;  // the visible part
    engine::Ref<engine::Transform> cameraTr;        // the race camera, found lazily
    float delayTime = 0;
    engine::Ref<engine::Transform> tr;
    std::shared_ptr<MotorbikeLeaderboardInfo> botInfo;

    void Start() override;
    void Update() override;

    void SetInfo(std::shared_ptr<MotorbikeLeaderboardInfo> info);
    void Show();
    void Hide();

private:
    engine::Routine RefreshPosition();
};

// An older floating tag that keeps its starting offset from the target. The race set-up does not
// create it.
class BotInfoController : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    float smoothing = 5;
    engine::Vector3 offset;
    engine::Ref<engine::Image> iconFlag;
    engine::Ref<engine::Text> textName;

    void Start() override;
    void Update() override;
};

class AILeaderboardController : public engine::Behaviour {};
class PodiumController : public engine::Behaviour {};

class LeaderboardController : public engine::Behaviour {
public:
    // The standings template the race manager adds when the game manager names none.
    static constexpr const char* TEMPLATE_PATH = "Prefab/UI/LeaderboardInGame";

    float expandedHeight = 300;
    float collapsedHeight = 120;
    engine::Ref<engine::ScrollRect> leaderboardView;
    engine::Ref<LeaderboardInGameTag> extraLastPlacerTag;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    // Scene objects cloned for each row and tag.
    engine::Ref<LeaderboardInGameTag> playerTagTemplate;
    engine::Ref<LeaderboardInGameTag> botTagTemplate;
    engine::Ref<NewBotInfoController> botInfoTag;

    std::vector<engine::Ref<LeaderboardInGameTag>> racers;
    std::vector<engine::Ref<NewBotInfoController>> botInfoTags;
    engine::Ref<LeaderboardInGameTag> playerTag;
    bool isRunning = false;
    engine::RoutineHandle processRoutine;

    void CreateLeaderboard(MotorbikeController* playerBike, const std::vector<std::shared_ptr<LinkController>>& botLinks);
    void Show();
    void Hide();
    void Expand();
    void Collaspe();
    void StartProcessing();
    void StopProcess();
    void ManualProcessing();

    int RacerCount() const { return static_cast<int>(racers.size()); }
    std::shared_ptr<MotorbikeLeaderboardInfo> GetRacerInfo(int index) const;

    // The picture of a sponsor sprite name; the content that draws the logos supplies it. Without
    // one a sprite carries only the name.
    using LogoSource = std::shared_ptr<engine::Sprite> (*)(const std::string& name);
    static inline LogoSource logoSource = nullptr;
    // The logo of a sponsor sprite name; none for an empty name.
    static std::shared_ptr<engine::Sprite> SponsorSprite(const std::string& name);

private:
    void SortingRacer();
    engine::Routine ProcessLeaderboard();
    engine::RectTransform* Viewport() const;
    LeaderboardInGameTag* NewRow(const LeaderboardInGameTag* source);
    bool _processStarted = false;
};
