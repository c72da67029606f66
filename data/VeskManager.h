#pragma once
// The run-long game manager: one scene component, created once and kept across scene loads. It
// holds the flattened 50-level campaign list that every level lookup uses, applies the designer
// tables, keeps the rating-prompt state and the computer riders' names, carries the on-screen race
// buttons' input to the control schemes and the bike, runs calls deferred to the next frame or by a
// delay, measures the frame rate for developers, reports connectivity changes to analytics and
// opens the developer console on a hidden gesture.
//
// Its scene is loaded again during a run (the lobby after every race, "Initialize" after a restart):
// a second manager removes its own scene object at once, so managers never pile up.
#include "data/GameData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/time/Routine.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine
class Fade;
class InternetConnectionManager;
class ParticleHoming;
class PopupOfferCash;

class VeskManager : public engine::Behaviour {
public:
    using VeskDelegateAction = std::function<void()>;

    static constexpr float WIDTH_REF = 1920;
    static constexpr float HEIGHT_REF = 1080;
    static constexpr float FX_CASH_BLAST_TIME = 1.8f;
    // Platform preferences key of the levels at which the rating prompt was shown.
    static constexpr const char* RATE_STATE_KEY = "GCMV%%%GGVJO$$$";
    static constexpr const char* DEFAULT_BOT_NAMES = "Prefab/Manager/BotNames.txt";

    // The manager, set when it is created (null while none exists).
    static inline engine::Ref<VeskManager> Instance;
    static inline float widthScale = 1;
    static inline float heigthScale = 1;

    // ---- editor data ------------------------------------------------------------------------------
    // The computer riders' names, one per line: a text file under assets/Resources.
    std::string textAssetBotName = DEFAULT_BOT_NAMES;
    std::string popupRate = "Prefab/UI/RateGamePopup";  // template of the rating prompt (opened by the lobby)
    bool BUILD_CREATIVE_VERSION = false;
    std::string freeCam;              // template of the creative build's free camera
    std::string cheatKeypad = "Prefab/UI/CheatKeypad";  // template of the cheat keypad (opened by the options screen)
    std::string leaderboardTemplate;  // template of the in-race standings (added by the race manager)
    std::string fx_wind_speed = "Prefab/FX/fx_wind_speed";  // template of the race camera's wind effect
    std::string popupOfferCash = "Prefab/UI/PopupOfferCash";  // template of the not-enough-cash offer
    // The one cash offer, made from popupOfferCash when first shown and kept with the manager.
    engine::Ref<PopupOfferCash> offerCash;

    // ---- run state --------------------------------------------------------------------------------
    // The league name of a race: a campaign level's chapter (level 50's chapter index clamps to
    // the last name), the tournament's name in a tournament, none otherwise.
    static std::string LeagueName(GameData::RaceType raceType, int trackID);

    std::vector<GameData::CampaignData*> listRaceDatas;
    std::vector<std::string> listBotNames;
    std::vector<int> rateState;
    bool isFirstOpen = true;
    int numRiders = 0;
    int currentTrackID = 0;
    std::string currentLeague;  // the running race's league name: set by the race manager at set-up
    int motoIDShow = -1;
    engine::Ref<class ui_upgrade_warning> powerWarning;  // the upgrade panel's under-powered warning

    // The on-screen race buttons (reset by the race HUD when it starts).
    int inputHandle = 0;           // steering held: -1 or 1, 0 when none
    int inputAccleratorBrake = 0;  // 1 throttle, other values brake, 0 when none
    bool isInputAcclerator = false;
    // The brake button is held.
    bool isInputBrake = false;
    // The brake button was released since the bike last latched its braking reference speed.
    bool isBrakeRelease = true;

    // Developer displays, switched by the cheat keypad.
    bool consoleEnable = false;
    bool showFPS = false;
    bool consoleVisible = false;  // the console was opened by the gesture
    double fps = 0;
    double lastUpdateTime = 0;
    int frameCount = 0;
    bool isFirstTime = true;

    bool lastInternetState = false;

    std::vector<engine::Vector2> gestureDetector;
    engine::Vector2 gestureSum{0, 0};
    float gestureLength = 0;
    int gestureCount = 0;

    // ---- campaign ---------------------------------------------------------------------------------
    int RaceDataCount() const { return static_cast<int>(listRaceDatas.size()); }
    // The level at index id, or the last level for an id at or beyond the end; none when empty. A
    // negative id is logged and answered with the first level.
    GameData::CampaignData* GetRaceData(int id) const;
    GameData::CampaignData* GetLastRaceData() const;
    // The levels with a star count of 0 or more.
    int GetNumLevelMapUnlocked() const;
    // Builds the list, opens every level after one won with a star, and counts the open ones.
    void InitListLevelMap();

    // ---- rating prompt ----------------------------------------------------------------------------
    void LoadRate();
    void SaveRate();

    // ---- deferred calls ---------------------------------------------------------------------------
    // Runs the call once on the manager's next frame, after the calls added before it. Main thread
    // only. Calls added while the queue runs wait for the following frame.
    static void ExecuteInUpdate(VeskDelegateAction action);
    // Runs the call once after `delay` seconds of scaled game time.
    void DelayDoFunction(float delay, VeskDelegateAction action);

    // ---- overlays ---------------------------------------------------------------------------------
    // Overlays any screen may use, living with the manager: a full-screen input blocker, a waiting
    // overlay, a floating message label and the cash-blast effect (built with the manager's object).
    engine::Ref<engine::GameObject> blocker;
    engine::Ref<engine::GameObject> waitGO;
    engine::Ref<engine::CanvasGroup> waitCG;
    engine::Ref<engine::GameObject> tempText;
    engine::Ref<ParticleHoming> fx_cash_blast;
    // The one fade from black that screens run when they begin (the lobby's start).
    engine::Ref<Fade> fade;
    // The connection rule of online-only actions, with its connect-to-the-internet popup.
    engine::Ref<InternetConnectionManager> internetRequire;

    void SetBlocker(bool newEnable);
    // Fades the waiting overlay in (stopping a fade-out that still runs) or out.
    void ShowWaiting();
    void HideWaiting();
    // The floating message: a pop in scale, then a fade after 1.5 s; a new message starts over.
    void ShowText(const std::string& st);
    // The not-enough-cash offer with its context word ("UPGRADE", "SHOPPING").
    void ShowPopup(const std::string& text);
    // A short platform message.
    void ShowMessage(const std::string& msg);
    // Credits the cash at once (one batched save, and the cash event when cashPosition names a
    // place) and plays the coins' flight to `target`, which only shows it; without a target (its
    // bar is gone) there is no flight.
    void PlayFxCashBlast(engine::Transform* target, engine::Vector3 posStart, const std::string& cashPosition);
    void PlayFxCashBlast(engine::Transform* target, engine::Vector3 posStart, const std::string& cashPosition, int cash);
    void PlayFxCashBlast(engine::Transform* target, engine::Vector3 posStart, const std::string& cashPosition, int cash,
                         const std::string& group);

    // Splits a bot-name text into names, one per line; line ends are not part of a name and empty
    // lines are no names.
    static std::vector<std::string> ParseBotNames(const std::string& text);
    // One frame of the console gesture (ten closed loops in one stroke); true on the tenth loop.
    bool isGestureDone();

    void Awake() override;
    // The frame-rate label, once the keypad switched it on.
    void OnGUI() override;
    void Update() override;

    // The calls waiting for the next frame, in the order added.
    static inline std::vector<VeskDelegateAction> veskExecuter;

private:
    void LoadBotNames();
    void UpdateFrameRate();
    bool UpdateDesignerReload();
    void RunDeferredCalls();
    void UpdateConnectivity();
    void SampleGesture();
    void ResetGesture();
    engine::Routine DelayRoutine(float delay, VeskDelegateAction action);

    bool _duplicate = false;
};
