#pragma once
// The app store's services: its in-app review flow and the application's details page.
//
// The review flow is asked for in two steps, each answered later on the main thread: request a
// flow (an error code and a token), then launch it with the token (an error code). As on a phone,
// the answer never says whether the player rated. The desktop stand-in answers what the settings
// script ("review.request", "review.launch": "ok" or an error name, see ParseReviewError) and shows
// the review as a modal card in a window; a headless run answers without the card, with a log line.
// The details page is a modal card too (logged headless), naming the store link it stands for.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class ReviewErrorCode { NoError = 0, StoreNotFound, RequestFailed, LaunchFailed, Cancelled };

const char* ToString(ReviewErrorCode code);
// "ok" (or "") is NoError; "store_not_found", "request_failed", "launch_failed", "cancelled"; any
// other text is logged and read as RequestFailed.
ReviewErrorCode ParseReviewError(const std::string& text);

// The token of a requested flow; launching needs the one its request gave.
struct ReviewInfo {
    long long id = 0;
};

class ReviewManager {
public:
    using RequestAnswer = std::function<void(ReviewErrorCode, ReviewInfo)>;
    using LaunchAnswer = std::function<void(ReviewErrorCode)>;

    virtual ~ReviewManager() = default;
    virtual void RequestReviewFlow(RequestAnswer answer) = 0;
    virtual void LaunchReviewFlow(ReviewInfo info, LaunchAnswer answer) = 0;

    // A new manager: the desktop stand-in, unless a test set a factory (null: back to the stand-in).
    static std::shared_ptr<ReviewManager> Create();
    static void SetFactory(std::function<std::shared_ptr<ReviewManager>()> factory);
};

// The stand-in of the desktop and of tests.
class DesktopReviewManager : public ReviewManager {
public:
    static constexpr float ANSWER_DELAY = 0.25f;  // real seconds before a scripted answer

    void RequestReviewFlow(RequestAnswer answer) override;
    void LaunchReviewFlow(ReviewInfo info, LaunchAnswer answer) override;

private:
    long long _granted = 0;  // the token of the last request that succeeded
};

class AppStore {
public:
    // The application's store identifier (setting "store.appId").
    static std::string ApplicationId();
    // The store's link to an application's details page.
    static std::string DetailsLink(const std::string& appId);
    // Shows the details page of that application.
    static void OpenDetailsPage(const std::string& appId);
    // Every details link shown, in order (tests).
    static const std::vector<std::string>& history();
    static void ClearHistory();
};

}  // namespace platform
