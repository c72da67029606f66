#include "screens/UI_InGame_Result.h"

#include "engine/core/Debug.h"

UI_InGame_Result* UI_InGame_Result::Show(AudioHandle bgm) {
    engine::Debug::Log(std::string("UI_InGame_Result::Show") + (bgm ? " with the race music" : ""));
    return nullptr;
}

bool UI_InGame_Result::TryLeave() {
    if (_leaving) return false;
    _leaving = true;
    return true;
}

void UI_InGame_Result::OnClickRestart() {
    if (TryLeave()) engine::Debug::Log("UI_InGame_Result::OnClickRestart");
}

engine::Routine UI_InGame_Result::CoWaitNextLevel() {
    if (TryLeave()) engine::Debug::Log("UI_InGame_Result::CoWaitNextLevel");
    co_return;
}

void UI_InGame_Result::OnClickGarage() {
    if (TryLeave()) engine::Debug::Log("UI_InGame_Result::OnClickGarage");
}
