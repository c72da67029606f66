#pragma once
// The race-mode panel: a row of mode tabs, exactly one selected, each with its content and border.
// The first tab is the default; the second (the tournament) is preselected once when the player
// comes from the new-tournament popup.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class RacePanel : public engine::Behaviour {
public:
    class ModeHolder : public std::enable_shared_from_this<ModeHolder> {
    public:
        using OnSelect = std::function<void(ModeHolder&)>;

        std::string modeName;
        engine::Ref<engine::GameObject> modePanelGO, borderGO;
        engine::Ref<engine::Button> button;
        OnSelect onSelect;
        bool isSelected = false;

        // Binds the tab's press; the holder must be held by a shared pointer (as modePlays holds it).
        void Init();
        void Select();
        void Deselect();

    private:
        bool _bound = false;
    };

    // Held shared so that the tabs' press handlers never outlive their holder.
    std::vector<std::shared_ptr<ModeHolder>> modePlays;
    engine::Ref<engine::Button> campaignBtn, timeAttackBtn, commingSoonBtn;
    bool isInit = false;

    void OnSelectMode(ModeHolder& mode);

    void Awake() override;
    void OnEnable() override;

private:
    // The tab the panel lands on: the wanted one, or the last when there are fewer tabs.
    void SelectTab(std::size_t wanted);
};
