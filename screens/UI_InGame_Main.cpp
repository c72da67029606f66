#include "screens/UI_InGame_Main.h"

namespace {
engine::Ref<UI_InGame_Main>& live() {
    static engine::Ref<UI_InGame_Main> hud;
    return hud;
}
}  // namespace

CallHistory& UI_InGame_Main::requests() {
    static CallHistory list;
    return list;
}

UI_InGame_Main* UI_InGame_Main::Instance() { return live().get(); }

void UI_InGame_Main::Awake() {
    UI_BasicMonitor::Awake();
    live() = this;
}

void UI_InGame_Main::Start() { requests().push_back("UI_InGame_Main::Start"); }

void UI_InGame_Main::OnDestroy() {
    if (live().get() == this) live().reset();
}

void UI_InGame_Main::OnFinish(MotorbikeController* motorbike, bool bestLapTime, bool beforeBestLapTimeRecorded) {
    requests().push_back(std::string("UI_InGame_Main::OnFinish|") + (motorbike ? "bike" : "none") + "|" +
                         (bestLapTime ? "1" : "0") + "|" + (beforeBestLapTimeRecorded ? "1" : "0"));
}

void UI_InGame_Main::ShowTutBrake() { requests().push_back("UI_InGame_Main::ShowTutBrake"); }
