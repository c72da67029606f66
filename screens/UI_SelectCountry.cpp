/*
 * Lets the player pick a country from a scrolling list of flags laid out several to a row. Start
 * settles the current country, measures how many cells a row template holds and opens the list
 * near the current choice; the list then calls FillRow for the rows it shows. A pick writes the
 * shared setting, and refreshing the list redraws the toggles from it, so the cells hold no choice
 * of their own.
 */
#include "screens/UI_SelectCountry.h"

#include "data/GameData.h"
#include "data/GameSetting.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "screens/BackKey.h"
#include "screens/CountryFlags.h"

#include <algorithm>

void UI_SelectCountry_FlagUILinker::country(const std::string& value) {
    _country = value;
    CountryFlags::Show(image.get(), value);
    if (engine::Text* text = label.get()) {
        // Hyphens are replaced in a copy: the stored name must stay as it is, because it is
        // compared with the setting below.
        std::string shown = value;
        std::replace(shown.begin(), shown.end(), '-', ' ');
        text->text = shown;
    }
    if (engine::Toggle* t = toggle.get()) {
        const GameSetting* setting = GameSetting::instance();
        t->optionCanBeNone = true;
        // Set without notifying, so refilling a cell is not taken for a pick.
        t->SetIsOnWithoutNotify(setting && value == setting->country);
        t->optionCanBeNone = false;
    }
}

UI_SelectCountry* UI_SelectCountry::Show(Callback onChange) {
    UI_SelectCountry* screen = UI::Show<UI_SelectCountry>();
    if (!screen) {
        engine::Debug::LogError("[UI_SelectCountry] error: no country screen template.");
        return nullptr;
    }
    screen->_onChange = std::move(onChange);
    return screen;
}

// Always at least 1, so the divisions by it hold. Asking for 5 with 4 cells in the template gives
// 4; a cell count of 0 sets no limit.
int UI_SelectCountry::widthCount() const {
    int width = std::max(1, WIDTH_COUNT);
    if (_cellsPerRow > 0) width = std::min(width, _cellsPerRow);
    return width;
}

int UI_SelectCountry::rowCount() const {
    const GameData* data = GameData::instance();
    const int n = data ? static_cast<int>(data->countrys.size()) : 0;
    // The extra row holds the remainder: 10 countries at 4 to a row give 3 rows.
    return n / widthCount() + 1;
}

void UI_SelectCountry::Start() {
    GameSetting* setting = GameSetting::instance();
    GameData* data = GameData::instance();
    if (setting->country.empty()) setting->country = GameData::systemCountry();
    CountryFlags::Show(UI_titleFlag.get(), setting->country);
    // Runs once at the start too, so the caller can take up a country filled in by default.
    if (_onChange) _onChange();

    UIScrollViewHelper* list = UI_scrollViewHelper.get();
    if (!list) {
        engine::Debug::LogError("[UI_SelectCountry] error: no flag list.");
        return;
    }
    // Must come before widthCount and rowCount are used below, since both depend on this count.
    if (engine::Transform* base = list->itemBase.get())
        if (auto* row = base->gameObject()->GetComponent<UI_SelectCountry_UILinker>())
            _cellsPerRow = static_cast<int>(row->flagUILinkers.size());
    if (WIDTH_COUNT < 1 || (_cellsPerRow > 0 && WIDTH_COUNT > _cellsPerRow))
        engine::Debug::LogWarningFormat("[UI_SelectCountry] {} flags to a row asked, {} shown.", WIDTH_COUNT, widthCount());

    const auto& countries = data->countrys;
    const auto found = std::find(countries.begin(), countries.end(), setting->country);
    // Entry 23 at 4 to a row is in row 5, and the list opens at row 2, leaving three rows above
    // it. An unlisted country opens at the top.
    const int row = found == countries.end() ? 0 : static_cast<int>(found - countries.begin()) / widthCount();
    list->Initialize(rowCount(), [this](UIScrollViewHelperUILinker* r) { FillRow(r); }, std::max(0, row - 3));
}

void UI_SelectCountry::FillRow(UIScrollViewHelperUILinker* linker) {
    auto* row = dynamic_cast<UI_SelectCountry_UILinker*>(linker);
    const GameData* data = GameData::instance();
    if (!row || !data) return;
    const int n = static_cast<int>(data->countrys.size());
    const int width = widthCount();
    // Row 2 at width 4 starts at entry 8; with 10 countries its last two cells are hidden. Cells
    // are switched on as well as off, since a row may be filled again with other entries.
    const int k = row->itemIndex * width;
    for (int c = 0; c < static_cast<int>(row->flagUILinkers.size()); ++c) {
        UI_SelectCountry_FlagUILinker* cell = row->flagUILinkers[static_cast<std::size_t>(c)].get();
        if (!cell) continue;
        const bool used = c < width && k + c < n;
        cell->gameObject()->SetActive(used);
        if (used) cell->country(data->countrys[static_cast<std::size_t>(k + c)]);
    }
}

void UI_SelectCountry::UI_OnFlagClick(UI_SelectCountry_FlagUILinker* cell) {
    // Clicks that arrive once the screen is closing are ignored.
    if (!cell || isClose) return;
    GameSetting::instance()->country = cell->country();
    CountryFlags::Show(UI_titleFlag.get(), cell->country());
    // Every shown cell takes the new choice (the one picked stays on).
    if (UIScrollViewHelper* list = UI_scrollViewHelper.get()) list->Refresh();
    if (_onChange) _onChange();
}

void UI_SelectCountry::OnBack() {
    UI_BasicMonitor::OnBack();
    Close();
}

void UI_SelectCountry::OnFocusUpdate() {
    UI_BasicMonitor::OnFocusUpdate();
    // The desktop's back key.
    if (BackKey::Take()) OnBack();
}
