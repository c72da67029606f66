#pragma once
// The customise menu reached from the garage: DECAL opens the decal shop; RIM and BRAKE only say
// they are coming.
#include "engine/core/Component.h"

#include <string>

namespace engine {
class Button;
}
class LobbyCameraController;
class ui_lobby_processor;

class MotorCustomizePanel : public engine::Behaviour {
public:
    static constexpr const char* COMING_SOON_TEXT = "COMING SOON!!";

    engine::Ref<LobbyCameraController> cameraController;
    engine::Ref<ui_lobby_processor> lobbyProcessor;
    engine::Ref<engine::Button> decalBtn, rimBtn, brakeBtn;

    void OpenDecal();
    void CommingSoon(const std::string& name);

    void Awake() override;
    void OnEnable() override;
};
