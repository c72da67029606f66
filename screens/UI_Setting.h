#pragma once
// The options screen. Until its options are built it shows only its close button, which closes it
// and hands the focus back to the screen that opened it.
#include "screens/UI.h"

namespace engine {
class Button;
}

class UI_Setting : public UI_BasicMonitor {
public:
    engine::Ref<engine::Button> closeBtn;

    void Awake() override;
    void OnDestroy() override;
    void UI_OnCloseClick();
    void OnBack() override;
};
