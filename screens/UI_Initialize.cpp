/*
 * Waking sets quality level 8; starting then tells the loading screen, if there is one, to begin
 * the game.
 */
#include "screens/UI_Initialize.h"

#include "engine/render/QualitySettings.h"
#include "screens/ZoreLoadingScreen.h"

bool UI_Initialize::skip = false;

void UI_Initialize::Awake() {
    UI_BasicMonitor::Awake();
    engine::QualitySettings::SetQualityLevel(8);
}

void UI_Initialize::Start() {
    if (ZoreLoadingScreen* loading = ZoreLoadingScreen::Instance()) loading->StartGame();
}
