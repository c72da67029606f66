#pragma once
// The loot box: three treasure chests, the first opened free and each further one for a rewarded
// ad, holding 250 cash, 1000 cash and a decal of the best owned bike whose three-decal set is
// incomplete; the first opened always holds the 250. Each chest plays an entrance, an opening and
// a final animation. Nothing in the game offers the panel; scene data that enables it runs it.
//
// A chest opens once and is always paid: the close buttons take no presses while one opens, and a
// panel hidden or gone mid-opening pays the chest at once.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/time/Routine.h"
#include "foundation/ListQueue.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class SkeletonAnimation;
class SkeletonTrackEntry;
class Text;
class Transform;
}  // namespace engine

class UIAnimationAnchoredPos;
class UIAnimationAnchoredPosTwoWay;
class UIAnimationCanvasGroup;
class GameData;

class LootBoxPanel;

// One chest.
class LootBoxUI : public engine::Behaviour {
public:
    using LootBoxAction = std::function<void(LootBoxUI&)>;
    static constexpr float TIME_DELAY_CLOSE = 3.0f;

    LootBoxAction onStartOpenAnimation, onFinishOpenAnimation;
    // Asked before the chest opens: whether it may open now, and whether a free opening is left.
    std::function<bool(LootBoxUI&)> canOpen;
    std::function<bool()> freeOpenLeft;
    std::function<bool()> requestPending;
    std::function<void(bool)> setRequestPending;

    engine::Ref<engine::GameObject> chestGO;
    engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
    std::string startAnim = "start", midAnim = "open", endAnim = "end";
    engine::Ref<engine::RectTransform> center;
    engine::Ref<UIAnimationCanvasGroup> buttonCGAnim;
    engine::Ref<UIAnimationAnchoredPos> buttonAPAnim;
    float delay = 0;
    engine::Ref<engine::Button> openBtn;
    engine::Ref<engine::GameObject> openBtnGO, checkGO, freeBtnGO, adsBtnGO, cashGO;
    engine::Ref<engine::Text> cashText;
    bool isFree = true;

    bool IsFree() const { return isFree; }
    engine::RectTransform* BoxCenter() const { return center.get(); }
    bool opened() const { return _opened; }
    // From the start of the opening to the end of its final animation.
    bool opening() const { return _opening; }

    void Awake() override;
    void Show();
    void OpenChestClick();
    void OpenChest();
    void OpenCash(int amount);
    void CloseCash();
    void TheChestIsNotFreeAnymore();
    void OnAnimationStart();

private:
    engine::Routine ShowUp();
    engine::Routine CoCashDisable();
    void OnAnimationEnd();
    void Finish();
    // Plays an animation of the chest's graphic once, then runs `then` (at once without one).
    void PlayThen(const std::string& animation, float timeScale, std::function<void()> then);
    bool _opened = false;
    bool _opening = false;
};

class LootBoxPanel : public engine::Behaviour {
public:
    enum class RewardType { CASH = 0, DECAL = 1 };
    class LootBoxReward {
    public:
        RewardType type = RewardType::CASH;
        int bike = 0;
        int decal = 0;
        int amount = 0;
        bool free = false;
    };
    static constexpr int BOXES_COUNT = 3;
    // The decal sets the chests complete.
    static constexpr int DECAL_SET_SIZE = 3;

    std::vector<engine::Ref<LootBoxUI>> boxes;
    engine::Ref<engine::Button> closeBtn, claimBtn;
    engine::Ref<UIAnimationAnchoredPosTwoWay> cashAnimation;
    engine::Ref<engine::Text> cashTargetText;
    engine::Ref<engine::Transform> cashTarget;
    engine::Ref<engine::GameObject> rewardItemGO;
    engine::Ref<engine::CanvasGroup> rewardItemCG;
    engine::Ref<engine::GameObject> rewardImageGO;
    engine::Ref<engine::Image> rewardImage;
    engine::Ref<engine::GameObject> blocker;
    engine::Ref<LootBoxUI> currentOpeningBox;

    std::array<LootBoxReward, 3> REWARD_POOL{LootBoxReward{RewardType::CASH, 0, 0, 250, true},
                                            LootBoxReward{RewardType::CASH, 0, 0, 1000, false},
                                            LootBoxReward{RewardType::DECAL, 0, 0, 0, false}};
    ListQueue<LootBoxReward> rewards;

    // The decal reward: the best owned bike with a three-decal store it has not completed; false
    // when none.
    static bool ChooseDecal(GameData& data, LootBoxReward& decal);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void CheckForRewardAvailable();
    void PopulateRewards();
    void Close();
    void OpenReward(LootBoxUI& chest, bool withEffects);
    engine::Routine CoGetCashReward(int amount);
    engine::Routine CoOpenDecal(LootBoxReward reward);

    bool anyOpening() const;
    bool requestPending() const { return _requestPending; }
    // Chests whose reward has been granted.
    int paidCount() const;
    // The reward each chest was given as it started to open.
    const LootBoxReward* RewardOf(const LootBoxUI& chest) const;

private:
    engine::Routine ShowingUp();
    void OnBoxStartOpen(LootBoxUI& chest);
    void OnBoxFinishOpen(LootBoxUI& chest);

    struct Given {
        engine::Ref<LootBoxUI> chest;
        LootBoxReward reward;
        bool paid = false;
    };
    std::vector<Given> _given;
    bool _requestPending = false;
    int _opened = 0;
};
