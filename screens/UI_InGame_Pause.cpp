#include "screens/UI_InGame_Pause.h"

#include "engine/core/Debug.h"

UI_InGame_Pause* UI_InGame_Pause::Show(Handler handler) {
    engine::Debug::Log(std::string("UI_InGame_Pause::Show") + (handler ? " with a handler" : ""));
    return nullptr;
}
