#include "screens/UI_Setting.h"

#include "engine/ui/Selectable.h"

void UI_Setting::Awake() {
    UI_BasicMonitor::Awake();
    if (engine::Button* b = closeBtn.get()) b->onClick.Add(engine::Delegate<void()>(this, &UI_Setting::UI_OnCloseClick));
}

void UI_Setting::OnDestroy() {
    if (engine::Button* b = closeBtn.get()) b->onClick.Remove(engine::Delegate<void()>(this, &UI_Setting::UI_OnCloseClick));
    UI_BasicMonitor::OnDestroy();
}

void UI_Setting::UI_OnCloseClick() { Close(); }

void UI_Setting::OnBack() { Close(); }
