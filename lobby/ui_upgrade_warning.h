#pragma once
// The under-powered warning: one popup for the run, held by the game manager. It offers to upgrade,
// to get a better bike or to race anyway; the upgrade panel that opened it installs its callbacks
// and takes them away again when it goes.
#include "engine/core/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class ui_upgrade_warning : public engine::Behaviour {
public:
    using OnPlayAnyway = std::function<void()>;
    using OnClose = std::function<void()>;

    // ---- editor data ------------------------------------------------------------------------------
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::GameObject> upgradeGO;  // body of the variant for a bike that can still be upgraded
    engine::Ref<engine::GameObject> unlockGO;   // body of the variant for a fully upgraded bike
    engine::Ref<engine::Button> playAnywayUpgradeBtn, playAnywayUnlockBtn, upgradeBtn, unlockBtn;
    std::vector<engine::Ref<engine::Text>> mapPowerTexts, playerPowerTexts;

    // ---- run state --------------------------------------------------------------------------------
    int playerPr = 0;
    int mapPr = 0;
    OnPlayAnyway onPlayAnyway;
    OnClose onClose;
    // Who installed the callbacks (the upgrade panel), so that an older panel going away does not
    // take a newer panel's callbacks with it.
    const void* callbackOwner = nullptr;

    void OpenUpgrade(int mapPower, int playerPower);
    void OpenUnlock(int mapPower, int playerPower);
    void Close();
    bool isOpen() const;

    // The four buttons.
    void PlayAnywayUpgrade();
    void PlayAnywayUnlock();
    void Upgrade();
    void GetNewBike();

    // Installs or removes one panel's callbacks.
    void SetCallbacks(const void* owner, OnPlayAnyway playAnyway, OnClose close);
    void ClearCallbacks(const void* owner);

    // Hidden at once, with its buttons bound.
    void Awake() override;

private:
    void Open(bool upgradeVariant, int mapPower, int playerPower);
    void PlayAnyway(bool upgradeVariant);
};
