/*
 * Takes a star rating and decides where it leads. Submit closes the popup with thanks for a low
 * score; a good one is saved as rated and goes on to BeginReview. StartTheReview then works as a
 * coroutine in two steps, requesting a review flow and launching it, and a failure of either step
 * leads to ShowStore. The _reviewing flag lets one review run at a time and has to be cleared on
 * every way out.
 */
#include "lobby/RateGamePopup.h"

#include "data/GameData.h"
#include "data/VeskManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"
#include "foundation/SceneObjectTool.h"
#include "lobby/CanvasGroupFade.h"
#include "platform/review/StoreReview.h"

#include <algorithm>

namespace {

void ShowThanks() {
    if (VeskManager* manager = VeskManager::Instance.get()) manager->ShowText(RateGamePopup::THANK_YOU);
}

void SetShown(const std::vector<engine::Ref<engine::Image>>& images, std::size_t i, bool shown) {
    // A list with fewer images than STAR_COUNT is allowed; the stars it lacks are skipped.
    if (i >= images.size()) return;
    if (engine::Image* image = images[i].get()) image->gameObject()->SetActive(shown);
}

}  // namespace

bool RateGamePopup::IsDueAfterDailyReward(const GameData& data) {
    if (data.isRated) return false;
    return (data.totalDayOnline == 1 && data.session == 3) || (data.totalDayOnline > 1 && data.sessionToday == 1);
}

RateGamePopup* RateGamePopup::ShowNew() {
    VeskManager* manager = VeskManager::Instance.get();
    RateGamePopup* popup =
        manager ? SceneObjectTool::InstantiateResources<RateGamePopup>(manager->popupRate, false) : nullptr;
    if (!popup) {
        engine::Debug::LogWarning("[RateGamePopup] no rating prompt template: the prompt is not shown.");
        return nullptr;
    }
    popup->Show();
    return popup;
}

void RateGamePopup::Show() {
    // Set again on each showing, so a score picked earlier does not carry over.
    starScore = DEFAULT_STARS;
    UpdateStars();
    gameObject()->SetActive(true);
    FadeInCanvasGroup(canvasGroup.get(), FADE_TIME);
}

void RateGamePopup::Close() {
    // Hiding comes first, so CloseAction already finds the popup inactive.
    gameObject()->SetActive(false);
    if (CloseAction) CloseAction();
}

void RateGamePopup::SelectStar(int index) {
    // Values outside the range go to the nearest star: 0 becomes 1 and 7 becomes 5.
    starScore = std::clamp(index, 1, STAR_COUNT);
    UpdateStars();
}

void RateGamePopup::UpdateStars() {
    for (int i = 0; i < STAR_COUNT; ++i) {
        // Each star has a gray and a gold image, with one of them shown. For a score of 3, stars 0
        // to 2 are gold and stars 3 and 4 gray.
        SetShown(imagesStarGray, static_cast<std::size_t>(i), i >= starScore);
        SetShown(imagesStarGold, static_cast<std::size_t>(i), i < starScore);
    }
}

void RateGamePopup::Submit() {
    // Scores 1 to 3 end here, while 4 and 5 go on to the review.
    if (starScore < GOOD_RATING) {
        // The game stays unrated, so the prompt may come again.
        Close();
        ShowThanks();
        return;
    }
    // Saved before the review starts, so the rating counts even if the review fails or the game is
    // closed meanwhile.
    SetRated();
    BeginReview();
}

void RateGamePopup::RateAndReview() { BeginReview(); }

void RateGamePopup::BeginReview() {
    if (_reviewing) return;
    _reviewing = true;
    StartCoroutine(StartTheReview());
}

engine::Routine RateGamePopup::StartTheReview() {
    // BeginReview has set this already; it is repeated for a caller that starts the routine
    // directly.
    _reviewing = true;
    // The answers land in shared state: they may come after this popup is gone.
    struct Answers {
        bool requested = false, launched = false;
        platform::ReviewErrorCode requestError = platform::ReviewErrorCode::NoError;
        platform::ReviewErrorCode launchError = platform::ReviewErrorCode::NoError;
        platform::ReviewInfo info;
    };
    auto answers = std::make_shared<Answers>();
    _reviewManager = platform::ReviewManager::Create();
    _reviewManager->RequestReviewFlow([answers](platform::ReviewErrorCode code, platform::ReviewInfo info) {
        answers->requested = true;
        answers->requestError = code;
        answers->info = info;
    });
    // Frame by frame: a wait holding a capturing predicate across the suspension is what the
    // sanitizer build's compiler gets wrong.
    const float giveUp = engine::Time::realtimeSinceStartup() + REQUEST_TIMEOUT;
    while (!answers->requested && engine::Time::realtimeSinceStartup() < giveUp) co_await engine::WaitForNextFrame();
    // Reached by an answer or by the timeout. An answer that comes after the timeout only writes
    // to the shared record, which nobody reads by then.
    if (!answers->requested || answers->requestError != platform::ReviewErrorCode::NoError) {
        engine::Debug::LogWarning(std::string("[RateGamePopup] review flow refused: ") +
                                  (answers->requested ? platform::ToString(answers->requestError) : "no answer"));
        _reviewing = false;
        ShowStore();
        co_return;
    }
    // Unlike the request, the launch is waited for without a time limit.
    _reviewManager->LaunchReviewFlow(answers->info, [answers](platform::ReviewErrorCode code) {
        answers->launched = true;
        answers->launchError = code;
    });
    while (!answers->launched) co_await engine::WaitForNextFrame();
    if (answers->launchError != platform::ReviewErrorCode::NoError) {
        engine::Debug::LogWarning(std::string("[RateGamePopup] review flow failed: ") +
                                  platform::ToString(answers->launchError));
        _reviewing = false;
        ShowStore();
        co_return;
    }
    co_await engine::WaitForSeconds(THANKS_DELAY);
    _reviewing = false;
    ShowThanks();
    Close();
}

void RateGamePopup::ShowStore() {
    engine::Debug::Log("Show store");
    // RateAndReview can get here with the rating not yet saved; after Submit this call changes
    // nothing.
    SetRated();
    platform::AppStore::OpenDetailsPage(platform::AppStore::ApplicationId());
    Close();
}

// A routine cut short by disabling does not reach its own reset, and a flag left on would make
// BeginReview ignore later calls.
void RateGamePopup::OnDisable() { _reviewing = false; }

void RateGamePopup::SetRated() {
    GameData* data = GameData::instance();
    // Returning when already rated also saves a needless write.
    if (!data || data->isRated) return;
    data->isRated = true;
    // Kept at once: a rating given is never asked for again, whatever happens to the run.
    data->SaveData();
}
