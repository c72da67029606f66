/*
 * Keeps a single bar of level and cash in step with the game by polling. Show reuses or creates
 * the bar and gives it its parent, callbacks and quit flag. OnEnable fills both labels without a
 * sound; from then on Update compares the cached numbers with the live ones and rewrites a label
 * only when its number has changed. The same Update drives the recharge of the helmet counter, so
 * that work stops while the bar gets no updates.
 */
#include "screens/UI_Top.h"

#include "data/GameData.h"
#include "data/GameRealtimeManager.h"
#include "data/VeskManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Masks.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/AudioController.h"
#include "foundation/CTime.h"
#include "foundation/Int32Tool.h"
#include "screens/UI.h"

namespace {

// The level the bar shows: the open campaign levels, as the game manager counts them (the player
// state's own count while there is no manager).
int LevelNow() {
    if (VeskManager* manager = VeskManager::Instance.get()) return manager->GetNumLevelMapUnlocked();
    GameData* data = GameData::instance();
    return data ? data->numLevelUnlock : 1;
}

void PlaySound(const char* id) {
    if (AudioController* audio = AudioController::instance()) audio->Play(id);
}

}  // namespace

UI_Top* UI_Top::Show(const std::string&, Callback onBackClick, Callback onQuitClick, engine::Component* parent,
                     bool quit) {
    // Set before the bar is created, because Awake copies it into the new bar.
    __quit = quit;
    engine::Transform* under = parent ? parent->transform() : nullptr;
    // One bar at a time: a bar already up (the lobby scene's own, say) moves under the new parent.
    UI_Top* bar = nullptr;
    // Bars that are being destroyed are skipped; of several live ones the last one found is used.
    for (UI_Top* up : engine::FindObjectsOfType<UI_Top>(true))
        if (up->alive() && up->gameObject()->alive()) bar = up;
    if (bar) {
        // A reused bar does not take the flag through Awake again, so it is written directly. With
        // a null parent such a bar stays where it is.
        bar->_quit = quit;
        if (under && bar->transform()->parent() != under) bar->transform()->SetParent(under, false);
    } else {
        bar = UI::Show<UI_Top>(under);
    }
    if (!bar) return nullptr;
    // Replaces the previous opener's callbacks even when the new ones are empty; an empty callback
    // makes its button do nothing.
    bar->_onBackClick = std::move(onBackClick);
    bar->_onQuitClick = std::move(onQuitClick);
    return bar;
}

void UI_Top::UI_OnBackClick() {
    if (_onBackClick) _onBackClick();
}

void UI_Top::UI_OnQuitClick() {
    if (!_quit) {
        if (_onQuitClick) _onQuitClick();
        return;
    }
    // The normal way out: the options and the player state are written before the engine stops.
    // The callback is not run: the lobby's (its Back) would hide the lobby with nothing to return to.
    if (GameRealtimeManager* realtime = GameRealtimeManager::instance())
        realtime->ApplicationQuit();
    else
        engine::Debug::LogWarning("[UI_Top] no pause and quit handler: the game cannot quit in order.");
}

// Works leftwards from basePosition. With base x 560, a label 100 wide, an icon 40 wide and zero
// offsets, the label takes 10 + 100 = 110, the icon's centre goes to 560 - (20 + 110) = 430, and
// the button to 560 - (110 + 35 + 40) = 375; 185 is returned.
float UI_Top::UpdateUIPositionItem(engine::Vector3 basePosition, engine::Transform* button, float buttonWidthOffset,
                                   engine::Transform* icon, float iconWidth, float iconWidthOffset, engine::Text* label,
                                   float labelWidthOffset) {
    float a = iconWidth * 0.5f;
    float result = 0;
    if (label) {
        label->transform()->SetLocalPosition(basePosition);
        result = INFORMATION_ITEM_SORT_SPACE + label->preferredWidth() + labelWidthOffset;
        a += result;
    }
    if (icon) icon->SetLocalPosition(engine::Vector3(basePosition.x - a, basePosition.y, basePosition.z));
    // The icon's width and the section gap count even when the icon is null.
    result += INFORMATION_ITEM_SORT_SECTION_SPACE + iconWidth + iconWidthOffset;
    if (button) {
        button->SetLocalPosition(engine::Vector3(basePosition.x - result, basePosition.y, basePosition.z));
        engine::UIHitArea* box = button->gameObject()->GetComponent<engine::UIHitArea>();
        if (!box) box = button->gameObject()->AddComponent<engine::UIHitArea>();
        const float width = result + buttonWidthOffset;
        box->size = engine::Vector2(width, INFORMATION_BUTTON_SIZE.y);
        // The button sits at the left end of the item, so the box centre is shifted right to cover
        // it: for a width of 185, by 92.5 + 17.5 = 110.
        box->center = engine::Vector2(width * 0.5f + INFORMATION_ITEM_SORT_SECTION_SPACE * 0.5f, 0);
    }
    return result;
}

void UI_Top::Awake() { _quit = __quit; }

void UI_Top::Start() {
    Instance = this;
    if (engine::Button* button = requestCashBtn.get()) button->onClick.Add(engine::Delegate<void()>(this, &UI_Top::OnRequestCash));
}

// The helmet count is not read here. It starts at -1, so the first Update that finds player data
// treats the count as changed and runs the recharge steps without waiting for the timer.
void UI_Top::OnEnable() {
    _level = LevelNow();
    ShowLevel();
    GameData* data = GameData::instance();
    _coin = data ? data->coin.value() : 0;
    ShowCoin();
}

void UI_Top::Update() {
    const int level = LevelNow();
    if (level != _level) {
        _level = level;
        ShowLevel();
    }
    // The level above can come from the manager alone; cash and helmets need the player state.
    GameData* data = GameData::instance();
    if (!data) return;
    const int coin = data->coin.value();
    if (coin != _coin) {
        _coin = coin;
        ShowCoin();
        PlaySound(COIN_SOUND);
    }
    bool helmetChanged = false;
    const int helmet = data->helmet.value();
    if (helmet != _helmet) {
        _helmet = helmet;
        helmetChanged = true;
        PlaySound(HELMET_SOUND);
    }
    // A changed count runs the steps at once; otherwise they wait for the half-second timer, which
    // is not advanced in a frame where the count changed.
    if (helmetChanged || _updateHelmetChargeTimeCount.Update(CTime::deltaTime())) {
        data->helmet.UpdateDayTry();
        data->helmet.UpdateCharge();
    }
}

void UI_Top::OnDestroy() {
    // A bar that started later may have taken Instance over, and its entry must survive this one's
    // end.
    if (Instance.get() == this) Instance.reset();
    if (engine::Button* button = requestCashBtn.get())
        button->onClick.Remove(engine::Delegate<void()>(this, &UI_Top::OnRequestCash));
}

void UI_Top::OnRequestCash() {
    if (VeskManager* manager = VeskManager::Instance.get()) manager->ShowPopup("SHOPPING");
}

void UI_Top::ShowLevel() {
    if (engine::Text* label = UI_informationLevelLabel.get()) label->text = LEVEL_PREFIX + Int32Tool::ToStringN0(_level);
}

void UI_Top::ShowCoin() {
    if (engine::Text* label = UI_informationCoinLabel.get()) label->text = Int32Tool::ToStringN0(_coin);
}
