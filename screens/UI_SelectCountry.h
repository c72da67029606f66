#pragma once
// The country picker: a grid of flags, WIDTH_COUNT to a row, in a recycling list so that only a
// few rows exist at a time. A pick writes the country into the options at once (the options
// screen saves them when it closes) and calls the opener back.
#include "screens/UI.h"
#include "screens/UIScrollViewHelper.h"

#include "engine/math/Vector.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Image;
class Text;
class Toggle;
}  // namespace engine

class UI_SelectCountry_UILinker;

// One flag cell of a row.
class UI_SelectCountry_FlagUILinker : public engine::Behaviour {
public:
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> label;
    engine::Ref<UI_SelectCountry_UILinker> uiLinker;

    const std::string& country() const { return _country; }
    // Shows the country's flag and its name (blanks for "-"); the toggle is on exactly for the
    // country of the options.
    void country(const std::string& value);

private:
    std::string _country;
};

// One row of flags; itemIndex is the row number.
class UI_SelectCountry_UILinker : public UIScrollViewHelperUILinker {
public:
    std::vector<engine::Ref<UI_SelectCountry_FlagUILinker>> flagUILinkers;
};

class UI_SelectCountry : public UI_BasicMonitor {
public:
    using Callback = std::function<void()>;

    // ---- template data ----
    int WIDTH_COUNT = 4;
    engine::Ref<engine::Image> UI_titleFlag;
    engine::Ref<UIScrollViewHelper> UI_scrollViewHelper;
    // Kept with the screen; nothing reads them.
    engine::Ref<engine::Transform> UI_flagBase;
    engine::Vector3 BOX_COLLIDER_SIZE;
    bool clear = false;
    bool update = false;

    Callback _onChange;

    // Opens the picker under the screen root; `onChange` runs on every pick.
    static UI_SelectCountry* Show(Callback onChange);

    // Flags to a row: WIDTH_COUNT, at least 1 and at most the cells the row template holds.
    int widthCount() const;
    // The list's rows: one more than the whole rows, so that a last, partial row exists.
    int rowCount() const;

    void UI_OnFlagClick(UI_SelectCountry_FlagUILinker* cell);
    void OnBack() override;
    void Start() override;
    void OnFocusUpdate() override;

private:
    void FillRow(UIScrollViewHelperUILinker* row);
    int _cellsPerRow = 0;  // the row template's cells (0: not known)
};
