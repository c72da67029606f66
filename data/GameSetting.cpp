/*
 * Keeps the player's options, from defaults through storage to the engine. Load first calls
 * Initialize, then uses each default as the fallback for its stored value; Apply afterwards pushes
 * the graphics choice into quality, resolution and frame rate. Save stays inactive until Load has
 * run. The setters for music, effects and language act at once on the audio categories or the
 * localisation, so changing those options needs no Apply.
 */
#include "data/GameSetting.h"

#include "data/GameData.h"
#include "data/GameRealtimeManager.h"
#include "data/MotorbikeData.h"
#include "data/PlayerPrefsTool.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "foundation/AudioController.h"
#include "foundation/CTime.h"
#include "foundation/ScreenTool.h"
#include "race/DistanceLOD.h"
#include "screens/UI_Shop.h"
#include "vehicle/MotorbikeController.h"

namespace {
// These are positions in AudioController's category list, so reordering that list would make the
// music volume act on another category.
constexpr int kMusicCategory = 0;
constexpr int kEffectCategory = 1;

void SetCategoryVolume(int category, float volume) {
    AudioController* audio = AudioController::instance();
    // Without an audio controller or the category, the volume is simply not applied; the setters
    // have already kept the value in their own field.
    if (!audio || category >= static_cast<int>(audio->categorys.size())) return;
    audio->categorys[static_cast<std::size_t>(category)].volume = volume;
}

// A stored enumeration value; one outside 0..max is logged and the current value is kept.
template <class E>
E ReadEnum(const char* key, E current, int max) {
    // The current value serves as the default, so a key that was never stored comes back as the
    // current setting. The range test runs on the plain integer, before the cast could produce an
    // enumerator that does not exist.
    const int stored = PlayerPrefsTool::GetInt(key, static_cast<int>(current));
    if (stored >= 0 && stored <= max) return static_cast<E>(stored);
    engine::Debug::LogWarningFormat("[GameSetting] the stored {} {} is outside 0..{}; {} is used.", key, stored, max,
                                    static_cast<int>(current));
    return current;
}
}  // namespace

GameSetting* GameSetting::instance() {
    if (auto* s = LoadAsset(ASSET_PATH)) return s;
    // No authored options: defaults, registered so every caller shares them.
    engine::Resources::RegisterAsset(ASSET_PATH, std::make_unique<GameSetting>());
    return LoadAsset(ASSET_PATH);
}

void GameSetting::Initialize() {
    // Blocks Save while the fields hold plain defaults. Otherwise a pause arriving before Load has
    // finished its work could write the defaults over the player's stored options.
    _load = false;
    // The pause and quit handler saves the options; it must exist before the first pause.
    GameRealtimeManager::instance();

    installRun = true;
    tutorial = 0;
    showTotalInformation = true;
    showTotalInformationTab = 0;
    graphics = Graphics::High;
    camera = Camera::Medium;
    drivingGuide = true;
    controller = Controller::Button;
    controllerGuide = true;
    buttonHandleSensitivity = 6;
    buttonAcceleratorSensitivity = 6;
    touchHandleSensitivity = 6;
    touchAcceleratorSensitivity = 6;
    accelerometerSensitivity = 2;
    controllerReverse = false;
    // Goes through the setters instead of the fields, so the audio categories take the default
    // volume at once.
    BGM(1);
    effect(1);
    language(GameData::instance()->systemLanguage());  // also the speed unit
    country.clear();
    gameServiceMenu = false;
    starPointReviewMessage = false;
    setWorldRecordPublicProfileMessages = {0, 0};
    automaticDriving = false;
    administratorMenu = false;
    administratorUserAI = false;
    adminRewardMessage = false;
    adminMotorbikes.clear();
    bugFix_160502_ModifyDataByGuestUserNameToDataByGuestID = false;
    bugFix_160502_ModifyDataByUserNameToDataByID = false;
    purchaseMotorbikeAdvertise = false;
    downloadMillionBonus300Oil = true;
    downloadTenMillionBonus1000Oil = true;
}

void GameSetting::Load() {
    using P = PlayerPrefsTool;
    // Must come first: it supplies the fallback for each read below, and it clears _load, which is
    // why the flag is set only after it.
    Initialize();
    _load = true;
    // The category is a static shared by the users of PlayerPrefsTool, so it has to be chosen
    // before the first key is read.
    P::category = PLAYER_PREFS_CATEGORY;

    // Each key string must stay the same as its partner in Save. A key renamed on one side only
    // would silently bring back the default.
    installRun = P::GetBool("installRun", installRun);
    tutorial = P::GetInt("tutorial", tutorial);
    showTotalInformation = P::GetBool("showTotalInformation", showTotalInformation);
    showTotalInformationTab = P::GetInt("showTotalInformationTab", showTotalInformationTab);
    graphics = ReadEnum("graphics", graphics, static_cast<int>(Graphics::High));
    camera = ReadEnum("camera", camera, CAMERA_SLOT_MAX);
    drivingGuide = P::GetBool("drivingGuide", drivingGuide);
    controller = ReadEnum("controller", controller, static_cast<int>(Controller::Accelerometer2));
    controllerGuide = P::GetBool("controllerGuide", controllerGuide);
    buttonHandleSensitivity = P::GetFloat("buttonHandleSensitivity", buttonHandleSensitivity);
    buttonAcceleratorSensitivity = P::GetFloat("buttonAcceleratorSensitivity", buttonAcceleratorSensitivity);
    touchHandleSensitivity = P::GetFloat("touchHandleSensitivity", touchHandleSensitivity);
    touchAcceleratorSensitivity = P::GetFloat("touchAcceleratorSensitivity", touchAcceleratorSensitivity);
    accelerometerSensitivity = P::GetFloat("accelerometerSensitivity", accelerometerSensitivity);
    controllerReverse = P::GetBool("controllerReverse", controllerReverse);
    // Passing the stored volume through the setter also hands it to the audio category. The
    // fallback _BGM is the 1 that Initialize has just set.
    BGM(P::GetFloatInRange("BGM", _BGM, 0.0f, 1.0f));
    effect(P::GetFloatInRange("effect", _effect, 0.0f, 1.0f));
    // Has to run before the speedUnit read, because language() assigns speedUnit as well. In the
    // other order a player who picked KPH under a language that brings MPH would lose that choice
    // on each start.
    language(P::GetString("language", _language));
    // A stored unit overrides the one the language brings.
    speedUnit = ReadEnum("speedUnit", speedUnit, static_cast<int>(SpeedUnit::MPH));
    country = P::GetString("country", country);
    gameServiceMenu = P::GetBool("gameServiceMenu", gameServiceMenu);
    starPointReviewMessage = P::GetBool("starPointReviewMessage", starPointReviewMessage);
    // The bracketed index is plain text inside the key; the two elements are stored as two
    // separate integers.
    setWorldRecordPublicProfileMessages[0] =
        P::GetInt("setWorldRecordPublicProfileMessages[0]", setWorldRecordPublicProfileMessages[0]);
    setWorldRecordPublicProfileMessages[1] =
        P::GetInt("setWorldRecordPublicProfileMessages[1]", setWorldRecordPublicProfileMessages[1]);
    automaticDriving = P::GetBool("automaticDriving", automaticDriving);
    administratorMenu = P::GetBool("administratorMenu", administratorMenu);
    administratorUserAI = P::GetBool("administratorUserAI", administratorUserAI);
    adminRewardMessage = P::GetBool("adminRewardMessage", adminRewardMessage);
    // The callback builds one entry from the keys that Save's list callback writes, so a new
    // AdminMotorbike field has to be added in both places.
    P::GetList<AdminMotorbike>("adminMotorbikes", adminMotorbikes, [] {
        AdminMotorbike entry;
        entry.companyModelName = P::GetString("companyModelName", "");
        entry.speed = P::GetFloat("speed", 0);
        entry.torque = P::GetFloat("torque", 0);
        entry.curve = P::GetFloat("curve", 0);
        entry.brake = P::GetFloat("brake", 0);
        return entry;
    });
    bugFix_160502_ModifyDataByGuestUserNameToDataByGuestID = P::GetBool(
        "bugFix_160502_ModifyDataByGuestUserNameToDataByGuestID", bugFix_160502_ModifyDataByGuestUserNameToDataByGuestID);
    bugFix_160502_ModifyDataByUserNameToDataByID =
        P::GetBool("bugFix_160502_ModifyDataByUserNameToDataByID", bugFix_160502_ModifyDataByUserNameToDataByID);
    purchaseMotorbikeAdvertise = P::GetBool("purchaseMotorbikeAdvertise", purchaseMotorbikeAdvertise);
    downloadMillionBonus300Oil = P::GetBool("downloadMillionBonus300Oil", downloadMillionBonus300Oil);
    downloadTenMillionBonus1000Oil = P::GetBool("downloadTenMillionBonus1000Oil", downloadTenMillionBonus1000Oil);
}

void GameSetting::Save() {
    using P = PlayerPrefsTool;
    // Before Load the fields do not reflect the store, and writing them would erase what the
    // player had saved.
    if (!_load) return;
    P::category = PLAYER_PREFS_CATEGORY;

    P::SetBool("installRun", installRun);
    P::SetInt("tutorial", tutorial);
    P::SetBool("showTotalInformation", showTotalInformation);
    P::SetInt("showTotalInformationTab", showTotalInformationTab);
    // Enumerations are stored as their numbers, so reordering or inserting enumerators changes the
    // meaning of options already saved on a device.
    P::SetInt("graphics", static_cast<int>(graphics));
    P::SetInt("camera", static_cast<int>(camera));
    P::SetBool("drivingGuide", drivingGuide);
    P::SetInt("speedUnit", static_cast<int>(speedUnit));
    P::SetInt("controller", static_cast<int>(controller));
    P::SetBool("controllerGuide", controllerGuide);
    P::SetFloat("buttonHandleSensitivity", buttonHandleSensitivity);
    P::SetFloat("buttonAcceleratorSensitivity", buttonAcceleratorSensitivity);
    P::SetFloat("touchHandleSensitivity", touchHandleSensitivity);
    P::SetFloat("touchAcceleratorSensitivity", touchAcceleratorSensitivity);
    P::SetFloat("accelerometerSensitivity", accelerometerSensitivity);
    P::SetBool("controllerReverse", controllerReverse);
    // The backing field is written, since BGM() is a setter that would also touch the audio.
    P::SetFloat("BGM", _BGM);
    P::SetFloat("effect", _effect);
    P::SetString("language", _language);
    P::SetString("country", country);
    P::SetBool("gameServiceMenu", gameServiceMenu);
    P::SetBool("starPointReviewMessage", starPointReviewMessage);
    P::SetInt("setWorldRecordPublicProfileMessages[0]", setWorldRecordPublicProfileMessages[0]);
    P::SetInt("setWorldRecordPublicProfileMessages[1]", setWorldRecordPublicProfileMessages[1]);
    P::SetBool("automaticDriving", automaticDriving);
    P::SetBool("administratorMenu", administratorMenu);
    P::SetBool("administratorUserAI", administratorUserAI);
    P::SetBool("adminRewardMessage", adminRewardMessage);
    P::SetList("adminMotorbikes", adminMotorbikes, [](const AdminMotorbike& entry) {
        P::SetString("companyModelName", entry.companyModelName);
        P::SetFloat("speed", entry.speed);
        P::SetFloat("torque", entry.torque);
        P::SetFloat("curve", entry.curve);
        P::SetFloat("brake", entry.brake);
    });
    P::SetBool("bugFix_160502_ModifyDataByGuestUserNameToDataByGuestID",
               bugFix_160502_ModifyDataByGuestUserNameToDataByGuestID);
    P::SetBool("bugFix_160502_ModifyDataByUserNameToDataByID", bugFix_160502_ModifyDataByUserNameToDataByID);
    P::SetBool("purchaseMotorbikeAdvertise", purchaseMotorbikeAdvertise);
    P::SetBool("downloadMillionBonus300Oil", downloadMillionBonus300Oil);
    P::SetBool("downloadTenMillionBonus1000Oil", downloadTenMillionBonus1000Oil);
    // Ends the write itself, so a direct call to Save needs no further step;
    // GameRealtimeManager::SaveAll calls it inside its own batch.
    P::Save();
}

void GameSetting::Apply() {
    // Medium and High share the top level; anything else reads as High.
    const int level = static_cast<int>(graphics);
    // Values from 0 up to Medium select quality level value + 6, so 0 gives level 6. A value
    // outside that range, negative ones included, takes level 8 and the larger resolution.
    const bool belowHigh = level >= 0 && level <= static_cast<int>(Graphics::Medium);
    engine::QualitySettings::SetQualityLevel(belowHigh ? level + 6 : 8);
    DistanceLOD::beginLevel = 0;
    if (belowHigh) ChangeResolution(1280, 720);
    else ChangeResolution(1920, 1080);
    // Vertical sync is turned off, and the target of 60 set next is the requested frame rate on
    // each graphics option.
    engine::QualitySettings::SetVSyncCount(0);
    engine::Application::SetTargetFrameRate(60);
    CTime::SetFrameRateLimit(15);
}

void GameSetting::LoadApply() {
    // Load has to precede Apply, which reads the graphics option that Load restores.
    Load();
    Apply();
}

void GameSetting::SaveApply() {
    // Save may do nothing when the options were never loaded; Apply still runs with the current
    // fields.
    Save();
    Apply();
}

// Treats the requested size as a target for the smaller of the two reductions and derives the
// other side from the window's aspect. If the request is not smaller than the window in both
// directions, the window size is used unchanged, so the picture is not enlarged beyond it.
void GameSetting::ChangeResolution(int changeWidth, int changeHeight) {
    // The device is the window the game runs in (not a render size asked for before).
    if (_deviceResolutionWidth < 0 || _deviceResolutionHeight < 0) {
        // Negative fields mean not measured yet. The size is taken once and then kept, so going to
        // a lower option and back restores the full size instead of scaling an already reduced
        // one.
        _deviceResolutionWidth = engine::Screen::windowWidth();
        _deviceResolutionHeight = engine::Screen::windowHeight();
    }
    const int W = _deviceResolutionWidth;
    const int H = _deviceResolutionHeight;
    int width = W;
    int height = H;
    if (changeWidth < W && changeHeight < H) {
        const float w = static_cast<float>(W);
        const float h = static_cast<float>(H);
        // Keep the aspect, matching the side that shrinks less.
        if (H - changeHeight < W - changeWidth) {
            // A 2400 x 1080 window asked for 1280 x 720 would lose 360 in height against 1120 in
            // width, so the height is matched: 720, and the width is 2400 - 2400 * 360 / 1080 =
            // 1600.
            height = changeHeight;
            width = static_cast<int>(w - w * static_cast<float>(H - changeHeight) / h);
        } else {
            // A 1600 x 1200 window asked for 1280 x 720 would lose 320 in width against 480 in
            // height, so the width is matched: 1280, and the height is 1200 - 1200 * 320 / 1600 =
            // 960.
            width = changeWidth;
            height = static_cast<int>(h - h * static_cast<float>(W - changeWidth) / w);
        }
    }
    engine::Screen::SetResolution(width, height, true);
    // ScreenTool gets the computed size, not the requested one, so both work with the same
    // numbers.
    ScreenTool::Refresh(width, height);
}

// Asks and marks in one step, so a second call with the same bit returns false. With tutorial at
// 1, a call with 2 returns true and leaves 3. A following call with 6 returns false because bit 2
// is set, and bit 4 stays unmarked. The mark lasts beyond this run only after a Save.
bool GameSetting::IsTutorial(int flags) {
    if ((tutorial & flags) != 0) return false;
    tutorial |= flags;
    return true;
}

// Stores the value as given; the 0..1 range is requested by Load, not here, so other callers must
// pass a value within it.
void GameSetting::BGM(float value) {
    _BGM = value;
    SetCategoryVolume(kMusicCategory, value);
}

void GameSetting::effect(float value) {
    _effect = value;
    SetCategoryVolume(kEffectCategory, value);
}

void GameSetting::language(const std::string& value) {
    _language = value;
    GameData* data = GameData::instance();
    GameData::LocalizeData* localize = data->SetLocalize(value);
    // Switching the language replaces the current speed unit, even one the player chose by hand.
    // When SetLocalize returns null, the default unit of GameData is taken.
    speedUnit = localize ? localize->speedUnit : data->defaultSpeedUnit;
}

// Returns the first entry with that name. The pointer leads into the vector and becomes invalid
// once entries are added or removed.
GameSetting::AdminMotorbike* GameSetting::FindAdminMotorbike(const std::string& companyModelName) {
    for (auto& entry : adminMotorbikes)
        if (entry.companyModelName == companyModelName) return &entry;
    return nullptr;
}

void GameSetting::AddAdminMotorbike(MotorbikeController& motorbike) {
    if (!motorbike.data) return;
    const AdminMotorbike* entry = FindAdminMotorbike(motorbike.data->companyModelName());
    if (!entry) return;
    // The entry is added to offsets the bike already has, so calling this twice on the same bike
    // counts the entry twice.
    motorbike.speed.topOffset1 += entry->speed;
    motorbike.torqueOffset1 += entry->torque;
    // The curve figure alone is scaled, by the shop's constant, before it is added; the other
    // three are added as stored.
    motorbike.curveResistanceOffset1 += entry->curve * UI_Shop::SHOW_CURVE_DIV;
    motorbike.brakeTorqueOffset1 += entry->brake;
}

// Accepts a null bike and does nothing, for callers that hold only a pointer.
void GameSetting::AddAdminMotorbike(MotorbikeController* motorbike) {
    if (motorbike) AddAdminMotorbike(*motorbike);
}
