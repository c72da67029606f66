#pragma once
// The racer panel of the lobby: the catalogue's helmets and suits in two tabs of one list. A tap
// tries the item on the showroom rider at once; owned items become the player's selection,
// others show their price and a buy button. Leaving the panel dresses the rider in the player's
// own selection again.
#include "engine/core/Component.h"
#include "engine/time/Routine.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Material;
class ScrollRect;
class Sprite;
class Transform;
}  // namespace engine
class LobbyCameraController;
class RacerShopItem;

class ui_racer_panel : public engine::Behaviour {
public:
    class RacerButton {
    public:
        engine::Ref<engine::Image> icon;
        std::shared_ptr<engine::Sprite> activeIcon, unactiveIcon;
        engine::Ref<engine::Button> button;
        bool IsActive() const;
        void SetActive(bool active) const;
    };

    // ---- editor data ----
    engine::Ref<LobbyCameraController> cameraController;
    RacerButton helmetBtn, suitBtn;
    engine::Ref<engine::ScrollRect> racerShopScrollRect;
    // Build one tile under the list's content; `index` is the item's place in its tab.
    std::function<RacerShopItem*(engine::Transform* content, int index)> helmetItemTemplate, suitItemTemplate;

    // ---- run state ----
    std::vector<engine::Ref<RacerShopItem>> helmetItems, suitItems;
    engine::Ref<engine::GameObject> previewHelmet;
    bool isInit = false;

    void OpenHelmetShop();
    void OpenSuitShop();
    void OnSelectHelmetItem(int id);
    void OnSelectSuitItem(int id);

    // The icon of catalogue entry `index` of a list of icon names: the last icon when the list is
    // shorter (logged), none without icons.
    static std::shared_ptr<engine::Sprite> IconOf(const std::vector<std::string>& icons, int index, const char* what);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Create();
    // Shows the suits' or the helmets' tab with the worn item's tile chosen.
    void OpenTab(bool suits);
    void Focus(const std::vector<engine::Ref<RacerShopItem>>& items, int id);
    engine::Routine FocusAtEndOfFrame(engine::Ref<RacerShopItem> item);
    // The rider's own suit look when the panel opened, put back when nothing is selected.
    std::shared_ptr<engine::Material> _riderSuitMaterial;
};
