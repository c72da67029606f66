/*
 * Keeps the mode tabs exclusive and reports the presses. A press runs ModeHolder::Select, which
 * shows the tab's own content and calls OnSelectMode, where the panel deselects the other tabs.
 * Awake sets onSelect before it selects a tab, because without that callback the others would stay
 * as they were. A tab selected by the panel itself takes the same path, so it is reported like a
 * press.
 */
#include "lobby/RacePanel.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "lobby/LobbyMonitor.h"
#include "services/AppEventTracker.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

constexpr const char* CLICK_POSITION = "select_mode";

// A press that is recorded and then switches its button off for the life of the scene.
void BindOneShot(const engine::Ref<engine::Button>& button, const char* name) {
    if (!button) return;
    engine::Ref<engine::Button> ref = button;
    button->onClick += [ref, name] {
        AppEventTracker::PushEvent_ClickButton(CLICK_POSITION, name);
        if (ref) ref->interactable = false;
    };
}

}  // namespace

// ---- mode tab ---------------------------------------------------------------------------------------

void RacePanel::ModeHolder::Init() {
    // A second Init would add a second handler to the same button.
    if (_bound || !button) return;
    _bound = true;
    // The handler must not own its holder, so it keeps a weak pointer, and a press after the
    // holder is gone does nothing.
    std::weak_ptr<ModeHolder> self = weak_from_this();
    button->onClick += [self] {
        if (auto holder = self.lock()) holder->Select();
    };
}

void RacePanel::ModeHolder::Select() {
    // Pressing the selected tab again ends here, so it is not reported twice.
    if (isSelected) return;
    Show(modePanelGO, true);
    Show(borderGO, true);
    // isSelected is still false while the callback runs, so a handler that selected this same tab
    // would recurse.
    if (onSelect) onSelect(*this);
    isSelected = true;
}

void RacePanel::ModeHolder::Deselect() {
    Show(modePanelGO, false);
    Show(borderGO, false);
    isSelected = false;
}

// ---- panel ------------------------------------------------------------------------------------------

void RacePanel::Awake() {
    for (auto& mode : modePlays) {
        if (!mode) continue;
        mode->Init();
        engine::Ref<RacePanel> self(this);
        mode->onSelect = [self](ModeHolder& selected) {
            if (self) self->OnSelectMode(selected);
        };
    }
    if (!modePlays.empty()) {
        LobbyMonitor* monitor = LobbyMonitor::instance();
        if (monitor->tournamentPopupRaceRequest) {
            // The request is used up here, so the next lobby starts on the first tab again.
            monitor->tournamentPopupRaceRequest = false;
            SelectTab(1);
        } else {
            SelectTab(0);
        }
    }
    if (campaignBtn) campaignBtn->onClick += [] { AppEventTracker::PushEvent_ClickButton(CLICK_POSITION, "campaign"); };
    BindOneShot(timeAttackBtn, "time_attack");
    BindOneShot(commingSoonBtn, "coming_soon");
}

void RacePanel::OnEnable() {
    // The first enabling follows Awake, which has just chosen a tab; selecting tab 0 here would
    // undo the tournament preselection. Later enablings go back to the first tab.
    if (!isInit) {
        isInit = true;
        return;
    }
    if (!modePlays.empty()) SelectTab(0);
}

// Callers must check that there are tabs, since size() - 1 wraps around for an empty list. With
// one tab, a request for tab 1 selects tab 0 and logs a warning.
void RacePanel::SelectTab(std::size_t wanted) {
    std::size_t tab = wanted;
    if (tab >= modePlays.size()) {
        tab = modePlays.size() - 1;
        engine::Debug::LogWarningFormat("[RacePanel] no mode tab {} among {}; the last one is selected.", wanted,
                                        modePlays.size());
    }
    if (modePlays[tab]) modePlays[tab]->Select();
}

void RacePanel::OnSelectMode(ModeHolder& mode) {
    for (auto& holder : modePlays) {
        if (!holder) continue;
        if (holder.get() == &mode)
            AppEventTracker::PushEvent_ClickButton(CLICK_POSITION, "mode_" + holder->modeName);
        else
            holder->Deselect();
    }
}
