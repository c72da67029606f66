#pragma once
// The player's options and the few flags that must survive restarts, kept in the save store under
// "[GameSetting] " + the field's name. Load and Save move them between the fields and the store;
// Apply pushes the graphics, resolution and frame-pacing options into the engine.
#include "foundation/DataAsset.h"

#include <array>
#include <string>
#include <vector>

class MotorbikeController;
class MotorbikeData;

class GameSetting : public DataAsset<GameSetting> {
public:
    enum class Controller : int { Button = 0, Touch1 = 1, Touch2 = 2, Accelerometer1 = 3, Accelerometer2 = 4 };
    enum class Graphics : int { VeryLow = 0, Low = 1, Medium = 2, High = 3 };
    // The race camera's slots go up to 4; the three named ones are the distances the options offer.
    enum class Camera : int { CloseUp = 0, Medium = 1, Wide = 2 };
    enum class SpeedUnit : int { KPH = 0, MPH = 1 };
    // Flags of the tutorials already shown; combined with | into the int `tutorial`.
    enum Tutorial : int { Lobby = 1, Race = 2 };

    // Developer stat offsets of one bike model, added to the bike when the race sets it up.
    class AdminMotorbike {
    public:
        std::string companyModelName;
        float speed = 0, torque = 0, curve = 0, brake = 0;
        const MotorbikeData* motorbike = nullptr;  // not stored
    };

    static constexpr const char* ASSET_PATH = "Prefab/Manager/GameSetting";
    static constexpr const char* PLAYER_PREFS_CATEGORY = "[GameSetting] ";
    // The highest camera slot of the race camera's ring.
    static constexpr int CAMERA_SLOT_MAX = 4;

    // The options of the run: the asset at ASSET_PATH, or defaults when there is none.
    static GameSetting* instance();

    // ---- stored options ------------------------------------------------------------------------
    bool installRun = true;
    int tutorial = 0;
    bool showTotalInformation = true;
    int showTotalInformationTab = 0;
    Graphics graphics = Graphics::High;
    Camera camera = Camera::Medium;
    bool drivingGuide = true;
    SpeedUnit speedUnit = SpeedUnit::KPH;
    Controller controller = Controller::Touch2;
    bool controllerGuide = true;
    float buttonHandleSensitivity = 6;
    float buttonAcceleratorSensitivity = 6;
    float touchHandleSensitivity = 6;
    float touchAcceleratorSensitivity = 6;
    float accelerometerSensitivity = 2;
    bool controllerReverse = false;
    std::string country;
    bool gameServiceMenu = false;
    bool starPointReviewMessage = false;
    std::array<int, 2> setWorldRecordPublicProfileMessages{0, 0};
    bool automaticDriving = true;
    bool administratorMenu = false;
    bool administratorUserAI = false;
    bool adminRewardMessage = false;
    std::vector<AdminMotorbike> adminMotorbikes;
    bool bugFix_160502_ModifyDataByGuestUserNameToDataByGuestID = false;
    bool bugFix_160502_ModifyDataByUserNameToDataByID = false;
    bool purchaseMotorbikeAdvertise = false;
    bool downloadMillionBonus300Oil = true;
    bool downloadTenMillionBonus1000Oil = true;

    // ---- load, save, apply ----------------------------------------------------------------------
    // Every option back to its default (the volumes and the language through their properties).
    void Initialize();
    // Initialize, then every option read from the store; values outside their enumeration are
    // logged and keep the default.
    void Load();
    // Writes every option and saves the file (once per outer batch); nothing before Load.
    void Save();
    void Apply();
    void LoadApply();
    void SaveApply();
    bool loaded() const { return _load; }

    // The device size, scaled down to fit the requested one with its aspect kept; the screen is set
    // to it (the desktop keeps its window).
    void ChangeResolution(int changeWidth, int changeHeight);
    int deviceResolutionWidth() const { return _deviceResolutionWidth; }
    int deviceResolutionHeight() const { return _deviceResolutionHeight; }

    // True once for each set of flags not yet shown, which are then marked (saved with the next Save).
    bool IsTutorial(int tutorial);

    // ---- properties -----------------------------------------------------------------------------
    float BGM() const { return _BGM; }
    // Also the volume of sound category 0 (music).
    void BGM(float value);
    float effect() const { return _effect; }
    // Also the volume of sound category 1 (effects).
    void effect(float value);
    const std::string& language() const { return _language; }
    // Selects the language's texts; the speed unit follows the language.
    void language(const std::string& value);
    float inGameTouchHandleSensitivity() const { return touchHandleSensitivity + 2; }
    float inGameTouchAcceleratorSensitivity() const { return touchAcceleratorSensitivity + 2; }
    float inGameAccelerometerSensitivity() const { return (accelerometerSensitivity - 1) * 0.167f + 1; }

    // ---- developer bike offsets -----------------------------------------------------------------
    AdminMotorbike* FindAdminMotorbike(const std::string& companyModelName);
    // Adds the offsets of the bike's entry (if any) to its model: speed to the top-speed offset,
    // torque and brake to their offsets, curve times the shop's curve divisor to the cornering one.
    // The race manager calls it for every bike it sets up.
    void AddAdminMotorbike(MotorbikeController& motorbike);
    void AddAdminMotorbike(MotorbikeController* motorbike);

private:
    bool _load = false;
    float _BGM = 1;
    float _effect = 1;
    std::string _language = "English";
    int _deviceResolutionWidth = -1;
    int _deviceResolutionHeight = -1;
};
