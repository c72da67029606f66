/*
 * Collects digits from the key objects into one entry and acts on it when OK is pressed. Normally
 * the entry is compared with the configured codes one after another; while setLevel is on, it is
 * read as a level number instead. The keys reach the keypad through the static Instance, which
 * Start sets, so digits typed before that go nowhere. Changes to the player state are followed by
 * a reload of the active scene.
 */
#include "devtools/CheatManager.h"

#include "data/GameData.h"
#include "data/PlayerPrefsTool.h"
#include "data/VeskManager.h"
#include "devtools/LevelCheats.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "platform/settings/Settings.h"

#include <cctype>
#include <charconv>

namespace {

std::string Code(const char* key, const char* fallback) { return platform::Settings::GetString(std::string("devtools.code.") + key, fallback); }

void ShowText(const std::string& text) {
    if (VeskManager* vesk = VeskManager::Instance.get()) vesk->ShowText(text);
}

bool IsDigit(const std::string& s) { return s.size() == 1 && std::isdigit(static_cast<unsigned char>(s[0])); }

}  // namespace

void CheatManager::Start() {
    Instance = this;
    if (myPass.empty()) myPass = Code("full_unlock", "7935");
    ShowEntry();
}

void CheatManager::ShowEntry() {
    if (textPass) textPass->text = _entry;
}

void CheatManager::Type(const std::string& value) {
    // Only a single digit character is accepted, so a key object with any other name types
    // nothing. OnClickOK relies on this: the entry never holds a sign or a space.
    if (!IsDigit(value) || _entry.size() >= MAX_DIGITS) return;
    _entry += value;
    ShowEntry();
}

void CheatManager::OnClickBackspace() {
    if (_entry.empty()) return;
    _entry.pop_back();
    ShowEntry();
}

void CheatManager::OnClickClose() { engine::Object::Destroy(gameObject()); }

void CheatManager::OnClickOK() {
    GameData* data = GameData::instance();
    // The level mode is tested before the codes, so in this mode an entry that equals a code still
    // counts as a level number.
    if (setLevel) {
        int n = 0;
        // The whole entry has to parse. With at most eight digits the largest number is
        // 99,999,999, which fits an int.
        auto [end, ec] = std::from_chars(_entry.data(), _entry.data() + _entry.size(), n);
        // An empty entry or level 0 opens nothing; the mode stays for a real level.
        if (_entry.empty() || ec != std::errc() || end != _entry.data() + _entry.size() || n < 1) {
            ShowText("ENTER A LEVEL");
            return;
        }
        // The message shows the level really used: in a campaign of 40 levels an entry of 99
        // becomes 40.
        n = LevelCheats::UnlockTo(n, true);
        setLevel = false;
        ShowText("UNLOCK TO LEVEL " + std::to_string(n));
        LevelCheats::ReloadActiveScene();
        return;
    }
    if (_entry == Code("console", "6351")) {
        if (VeskManager* vesk = VeskManager::Instance.get()) vesk->consoleEnable = true;
        ShowText("YOU CAN ENABLE CONSOLE NOW!!");
        LevelCheats::ReloadActiveScene();
    } else if (_entry == myPass) {
        FullUnlock();
        LevelCheats::ReloadActiveScene();
    } else if (_entry == Code("fps", "9173")) {
        if (VeskManager* vesk = VeskManager::Instance.get()) vesk->showFPS = true;
        ShowText("FPS SHOWED!!");
        LevelCheats::ReloadActiveScene();
    } else if (_entry == Code("set_level", "8046")) {
        setLevel = true;
        // Emptied so that the next digits form the level number instead of being appended to the
        // code.
        _entry.clear();
        ShowEntry();
        ShowText("HACK LEVEL ACTIVE!!");
    } else if (_entry == Code("cash", "4927")) {
        if (data) data->coin.value(10'000'000);
        LevelCheats::ReloadActiveScene();
    } else if (_entry == Code("ad_fail", "6729")) {
        ShowText("\xE5\xB9\xBF\xE5\x91\x8A\xE5\xA4\xB1\xE8\xB4\xA5");
    } else {
        ShowText("INCORRECT PASSWORD!");
    }
}

void CheatManager::FullUnlock() {
    ShowText("CHEAT SUCCESSFULLY!!!");
    GameData* data = GameData::instance();
    VeskManager* vesk = VeskManager::Instance.get();
    if (!data) return;
    // The counters would each save on their own; running all changes inside one Save callback
    // groups them into one batch.
    PlayerPrefsTool::Save([&] {
        data->coin.value(10'000'000);
        data->oil.value(10'000'000);
        data->level.value(50);
        data->UnlockCampaign();
        data->isUnlockAllCampaign = true;
        data->SaveUnlockAllCampaign();
        data->UnlockAll();
        // Set before SaveData so that the save includes it. Without a VeskManager the number of
        // levels is unknown and the old value stays.
        if (vesk) data->numLevelUnlock = vesk->RaceDataCount();
        data->SaveData();
        return true;
    });
}

void NumpadController::Start() {
    value = gameObject()->name();
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.Add(engine::Delegate<void()>(this, &NumpadController::OnClick));
    engine::Transform* t = transform();
    // The label is optional: only a Text on the first child is given the key's value.
    if (t->childCount() > 0)
        if (auto* label = t->GetChild(0)->gameObject()->GetComponent<engine::Text>()) label->text = value;
}

void NumpadController::OnClick() {
    // A key of a keypad that is gone types nothing.
    if (CheatManager* keypad = CheatManager::Instance.get()) keypad->Type(value);
}
