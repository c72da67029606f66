#include "screens/UI_InGame_Result.h"

#include "engine/core/Debug.h"

UI_InGame_Result* UI_InGame_Result::Show(AudioHandle bgm) {
    engine::Debug::Log(std::string("UI_InGame_Result::Show") + (bgm ? " with the race music" : ""));
    return nullptr;
}
