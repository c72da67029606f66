#pragma once
// The lobby's camera presets and view masks: each lobby panel asks for its own when it opens.
#include "race/LobbyCameraEffect.h"

#include "engine/core/Component.h"

class LobbyCameraController : public engine::Behaviour {
public:
    int viewMotorMask = ~0;
    int viewRiderMask = ~0;
    int viewUpgradeMask = ~0;
    engine::Ref<LobbyCameraEffect> cameraEffect;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::Camera> reflectCamera;
    LobbyCameraData mainMenuData;
    LobbyCameraData motorGarageData;
    LobbyCameraData racerData;
    LobbyCameraData customizeData;
    float baseOrtho = 0;

    void OpenMainLobby();
    void OpenGarage();
    void OpenUpgrade();
    void OpenRacer();
    void OpenCustomize();
    // Nothing drawn by either camera.
    void TurnOffLobbyCamera();
    // The four presets of the lobby panels.
    void SetPresets();

    void Awake() override;

private:
    void Open(int mask, const LobbyCameraData& data);
    void ShowRatingPromptIfDue();
};
