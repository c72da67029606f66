#pragma once
// The rating prompt: five stars, preselected; a good rating goes to the store's in-app review and,
// when that fails, to the store page; a poor one only thanks the player. Made from the game
// manager's template each time it is shown, hidden (not destroyed) when closed.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/time/Routine.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace engine
namespace platform {
class ReviewManager;
}
class GameData;

class RateGamePopup : public engine::Behaviour {
public:
    static constexpr float FADE_TIME = 0.3f;
    static constexpr int DEFAULT_STARS = 5;
    static constexpr int STAR_COUNT = 5;
    // Ratings from here up go to the store.
    static constexpr int GOOD_RATING = 4;
    static constexpr float THANKS_DELAY = 1;
    // A review flow the store has not granted by then counts as refused.
    static constexpr float REQUEST_TIMEOUT = 10;
    static constexpr const char* THANK_YOU = "THANK YOU FOR RATING US!";

    engine::Ref<engine::CanvasGroup> canvasGroup;
    std::vector<engine::Ref<engine::Image>> imagesStarGray;  // star 1 first
    std::vector<engine::Ref<engine::Image>> imagesStarGold;
    int starScore = DEFAULT_STARS;
    std::function<void()> CloseAction;  // run after closing
    std::shared_ptr<platform::ReviewManager> _reviewManager;
    engine::Ref<engine::RectTransform> main;

    // The prompt after the daily reward closes: not rated yet, and the third start of the game
    // when every start so far fell on one day, or the second start of any later day.
    static bool IsDueAfterDailyReward(const GameData& data);
    // A new prompt from the game manager's template, shown; null (logged) when there is none.
    static RateGamePopup* ShowNew();

    void Show();
    void Close();
    // Star buttons, 1 to 5.
    void SelectStar(int index);
    void Submit();
    void RateAndReview();
    void ShowStore();
    void UpdateStars();
    engine::Routine StartTheReview();
    // A review is running (a second Submit waits for it instead of starting another).
    bool isReviewing() const { return _reviewing; }

    void OnDisable() override;

private:
    static void SetRated();
    void BeginReview();
    bool _reviewing = false;
};
