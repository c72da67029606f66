#pragma once
// The garage of the lobby: every catalogue bike as a tile of a horizontal list, the previewed
// bike's statistics and power rating with its model on the garage stand, buying bikes for cash
// (a group opens once a bike of the group below is fully upgraded) and choosing the player's bike.
// While the garage is open the showroom bike and rider are hidden.
#include "data/GameData.h"
#include "engine/core/Component.h"
#include "engine/time/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class RectTransform;
class ScrollRect;
class Sprite;
class Text;
class Transform;
}  // namespace engine
class LobbyCameraController;
class MotorbikeController;
class MotorbikeGarageItem;
class ui_lobby_processor;

class ui_garage_panel : public engine::Behaviour {
public:
    static constexpr const char* LEVEL_LOCK_TEXT = "FULLY UPGRADE THE PREVIOURS BIKE\n TO UNLOCK";
    // The power line; the label itself is drawn in the rating's gold, since text here takes no
    // colour tags.
    static constexpr const char* POWER_FORMAT = "PR {}/{}";

    class MotorbikeInfo {
    public:
        class StatsInfo {
        public:
            engine::Ref<engine::Text> stats;
            engine::Ref<engine::GameObject> up, down;
            void Show(float value) const;
        };
        engine::Ref<engine::Text> motorName, powerText;
        std::vector<engine::Ref<engine::GameObject>> stars;
        StatsInfo topSpeed, accel, handling, brake;

        void UpdateInfo(const GameData::PurchaseMotorbike& record) const;
    };

    // ---- editor data ----
    engine::Ref<LobbyCameraController> cameraController;
    MotorbikeInfo motorbikeInfo;
    engine::Ref<engine::Transform> motorbikeStand;
    engine::Ref<engine::GameObject> levelLockGO;
    engine::Ref<engine::Text> levelLocktext;
    engine::Ref<engine::GameObject> buyGO;
    engine::Ref<engine::Button> buyBtn;
    engine::Ref<engine::Text> cashtext;
    engine::Ref<engine::GameObject> raceBtnGO;
    // Builds one tile under the list's content.
    std::function<MotorbikeGarageItem*(engine::Transform* content)> itemTemplate;
    engine::Ref<engine::ScrollRect> motorbikeScrollRect;
    engine::Ref<engine::Button> nextMotorBtn, preMotorBtn, customizeBtn;
    engine::Ref<ui_lobby_processor> lobbyProcessor;

    // ---- run state ----
    std::vector<engine::Ref<MotorbikeGarageItem>> motorbikeGarageItems;
    bool firstTimeAwaked = true;
    int previewID = -1;
    engine::Ref<MotorbikeController> motorbike;
    GameData::PurchaseMotorbike previewData;
    int currentSelectedIndex = 0;

    void SelectItem(int index);
    void NextBike();
    void PrevioursBike();
    void Buy();
    void OpenCustomize();
    void Refresh();
    void ShowPreview(int id);
    void UpdateMotorbikeInfo(const GameData::PurchaseMotorbike& record);
    void OnMotorSelected(GameData::PurchaseMotorbike& record);
    // Whether a bike of the group below `bike` is owned and fully upgraded (always for group 0).
    static bool IsGroupOpen(const MotorbikeData& bike);
    // The icon of catalogue entry `index`: the last icon when the list is shorter (logged once),
    // none without icons.
    static std::shared_ptr<engine::Sprite> IconOf(int index);
    MotorbikeGarageItem* Tile(int index) const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void BuildList();
    void SelectOwnedTile();
    void Step(int direction);
    void ShowBuyOrLock(const MotorbikeData& bike);
    void PutOnStand(MotorbikeController* bike) const;
    void ShowShowroom(bool shown);
    engine::Routine CentreAtEndOfFrame();
    bool _started = false;
};
