/*
 * Binds three menu buttons: one asks the lobby processor for the decal view, the other two share a
 * handler that shows a fixed text. Each click is also sent to event tracking, and enabling the
 * menu switches the lobby camera to its customise view.
 */
#include "lobby/MotorCustomizePanel.h"

#include "data/VeskManager.h"
#include "lobby/ClickBinding.h"
#include "lobby/ui_lobby_processor.h"
#include "race/LobbyCameraController.h"
#include "services/AppEventTracker.h"

void MotorCustomizePanel::Awake() {
    BindClick<MotorCustomizePanel>(decalBtn.get(), this, [](MotorCustomizePanel& p) { p.OpenDecal(); });
    BindClick<MotorCustomizePanel>(rimBtn.get(), this, [](MotorCustomizePanel& p) { p.CommingSoon("rim"); });
    BindClick<MotorCustomizePanel>(brakeBtn.get(), this, [](MotorCustomizePanel& p) { p.CommingSoon("brake"); });
}

void MotorCustomizePanel::OnEnable() {
    if (LobbyCameraController* camera = cameraController.get()) camera->OpenCustomize();
}

void MotorCustomizePanel::OpenDecal() {
    if (ui_lobby_processor* processor = lobbyProcessor.get()) processor->OpenDecal();
    AppEventTracker::PushEvent_ClickButton("customize", "race");
}

// The name only labels the tracking event; the text shown is the same for both parts.
void MotorCustomizePanel::CommingSoon(const std::string& name) {
    if (VeskManager* manager = VeskManager::Instance.get()) manager->ShowText(COMING_SOON_TEXT);
    AppEventTracker::PushEvent_ClickButton("customize", name);
}
