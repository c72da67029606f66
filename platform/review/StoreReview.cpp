/*
 * Simulates an app store's review flow and details page with scripted results and a modal card.
 * Requests and launches work out their result at once, but hand the callback to a runner
 * component, whose Update calls it on a later pass when its time has come. A request that succeeds
 * leaves a token in the manager, and a launch must present that token and uses it up. The card
 * passes its own answer through the same runner, so callbacks do not run inside a button click or
 * an object's destruction.
 */
#include "platform/review/StoreReview.h"

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/PerRun.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "platform/settings/Settings.h"
#include "platform/toast/Toast.h"

#include <utility>

namespace platform {

namespace {

using engine::Color;
using engine::UIFactory;
using engine::UIPlace;

// Runs the stand-ins' answers on the main thread once they fall due (real time), kept across
// scene loads so that an answer outlives the scene that asked.
class StoreAnswers : public engine::Behaviour {
public:
    // `due` is a point on the real-time clock since startup, not a remaining delay.
    struct Answer {
        float due;
        std::function<void()> work;
    };
    std::vector<Answer> pending;

    // Returns null when there is no world. Otherwise it reuses the live runner, or creates one
    // when the reference no longer leads to an object.
    static StoreAnswers* Get() {
        if (!engine::World::current()) return nullptr;
        if (StoreAnswers* live = instance().get()) return live;
        engine::GameObject* go = engine::GameObject::Create("Store Stand-In");
        engine::Object::DontDestroyOnLoad(go);
        instance() = go->AddComponent<StoreAnswers>();
        return instance().get();
    }
    // Without a world the work is discarded, so its callback is never called.
    static void Post(float delay, std::function<void()> work) {
        if (StoreAnswers* runner = Get())
            runner->pending.push_back({engine::Time::realtimeSinceStartup() + delay, std::move(work)});
        else
            engine::Debug::LogWarning("[AppStore] no world to answer in: the answer is dropped.");
    }

    // Due work is moved out of the list before any of it runs, because a callback may Post again
    // and the push_back would invalidate the iterators. Such new work waits for a later Update
    // even with a delay of 0. Work due in the same pass runs in the order it was posted.
    void Update() override {
        const float now = engine::Time::realtimeSinceStartup();
        std::vector<std::function<void()>> due;
        for (auto it = pending.begin(); it != pending.end();) {
            if (it->due <= now) {
                due.push_back(std::move(it->work));
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& work : due) work();
    }

private:
    static engine::Ref<StoreAnswers>& instance() {
        static engine::PerRun<engine::Ref<StoreAnswers>> ref;
        return ref.get();
    }
};

// A modal card over every game screen: it answers once, by its buttons or, when it goes away
// without one (its scene unloaded), with Cancelled.
class StoreModal : public engine::Behaviour {
public:
    // Null once the answer has been sent, or from the start when nobody waits for one, as with the
    // store page.
    std::function<void(ReviewErrorCode)> answer;

    void Answer(ReviewErrorCode code) {
        if (answer) {
            auto once = std::move(answer);
            // A moved-from std::function has an unspecified state, so it is cleared explicitly. It
            // must be null before Destroy, or OnDestroy would send a second answer, Cancelled.
            answer = nullptr;
            StoreAnswers::Post(0, [once, code] { once(code); });
        }
        engine::Object::Destroy(gameObject());
    }
    void OnDestroy() override {
        if (!answer) return;
        auto once = std::move(answer);
        answer = nullptr;
        StoreAnswers::Post(0, [once] { once(ReviewErrorCode::Cancelled); });
    }

    // The card with a title, a text and one or two buttons (each answering NoError).
    static void Show(const std::string& title, const std::string& body, const std::vector<std::string>& buttons,
                     std::function<void(ReviewErrorCode)> answer) {
        engine::Canvas* canvas = UIFactory::NewCanvas("Store Modal");
        // One below the top toast layer, so toasts can still appear over the card.
        canvas->sortingOrder = Toast::TOP_LAYER_ORDER - 1;
        engine::GameObject* root = canvas->gameObject();
        // The card is put together while inactive and switched on at the end, once its answer and
        // buttons are in place.
        root->SetActive(false);
        engine::Object::DontDestroyOnLoad(root);
        UIFactory::NewImage("Dim", canvas->transform(), UIPlace::Fill(), Color(0, 0, 0, 0.6f))->raycastTarget = true;
        engine::Image* card = UIFactory::NewImage("Card", canvas->transform(), UIPlace::At({0.5f, 0.5f}, {}, {900, 460}),
                                                  Color(0.95f, 0.95f, 0.97f, 1));
        UIFactory::NewText("Title", card->transform(), UIPlace::At({0.5f, 1}, {0, -60}, {820, 70}), title, 44,
                           Color(0.1f, 0.1f, 0.12f, 1))
            ->alignment = engine::TextAnchor::MiddleCenter;
        UIFactory::NewText("Body", card->transform(), UIPlace::At({0.5f, 0.5f}, {0, 20}, {820, 180}), body, 30,
                           Color(0.25f, 0.25f, 0.3f, 1))
            ->alignment = engine::TextAnchor::MiddleCenter;
        auto* modal = root->AddComponent<StoreModal>();
        modal->answer = std::move(answer);
        const float width = 300, gap = 40;
        // Centres the row: two buttons give -(2 - 1) * 340 / 2 = -170, so they sit at -170 and
        // 170, while a single one sits at 0.
        const float left = -(static_cast<float>(buttons.size()) - 1) * (width + gap) / 2;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            engine::Button* button = UIFactory::NewButton(
                buttons[i], card->transform(),
                UIPlace::At({0.5f, 0}, {left + static_cast<float>(i) * (width + gap), 70}, {width, 80}), buttons[i]);
            // A checked reference instead of a raw pointer, so a click that arrives after the
            // modal is gone does nothing.
            engine::Ref<StoreModal> self(modal);
            button->onClick.Add([self] {
                if (StoreModal* m = self.get()) m->Answer(ReviewErrorCode::NoError);
            });
        }
        root->SetActive(true);
    }
};

std::function<std::shared_ptr<ReviewManager>()>& Factory() {
    static std::function<std::shared_ptr<ReviewManager>()> factory;
    return factory;
}

std::vector<std::string>& StoreHistory() {
    static std::vector<std::string> list;
    return list;
}

// A setting that is absent reads as "ok", so without a script the flow succeeds.
ReviewErrorCode Scripted(const char* key) { return ParseReviewError(Settings::GetString(key, "ok")); }

}  // namespace

const char* ToString(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError: return "ok";
        case ReviewErrorCode::StoreNotFound: return "store_not_found";
        case ReviewErrorCode::RequestFailed: return "request_failed";
        case ReviewErrorCode::LaunchFailed: return "launch_failed";
        case ReviewErrorCode::Cancelled: return "cancelled";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "request_failed";
}

ReviewErrorCode ParseReviewError(const std::string& text) {
    if (text.empty()) return ReviewErrorCode::NoError;
    // Compares against ToString's names so that the two directions agree. A new code has to be
    // added to this list as well, or its name would be read as RequestFailed.
    for (ReviewErrorCode code : {ReviewErrorCode::NoError, ReviewErrorCode::StoreNotFound, ReviewErrorCode::RequestFailed,
                                 ReviewErrorCode::LaunchFailed, ReviewErrorCode::Cancelled})
        if (text == ToString(code)) return code;
    engine::Debug::LogWarning("[StoreReview] unknown scripted answer \"" + text + "\": read as request_failed.");
    return ReviewErrorCode::RequestFailed;
}

std::shared_ptr<ReviewManager> ReviewManager::Create() {
    if (Factory()) return Factory()();
    return std::make_shared<DesktopReviewManager>();
}

void ReviewManager::SetFactory(std::function<std::shared_ptr<ReviewManager>()> factory) { Factory() = std::move(factory); }

// The counter is shared by all managers, so a token from one does not match another's. It starts
// at 1, leaving 0 to mean no token. A failed request leaves an earlier granted token usable.
void DesktopReviewManager::RequestReviewFlow(RequestAnswer answer) {
    static long long nextToken = 0;
    const ReviewErrorCode code = Scripted("review.request");
    ReviewInfo info;
    if (code == ReviewErrorCode::NoError) info.id = _granted = ++nextToken;
    engine::Debug::Log(std::string("[StoreReview] review flow requested: ") + ToString(code));
    // Captures copies and not `this`, so the manager may be destroyed before the answer falls due.
    StoreAnswers::Post(ANSWER_DELAY, [answer = std::move(answer), code, info] {
        if (answer) answer(code, info);
    });
}

// After a request gave token 1, the first launch with 1 passes and resets _granted to 0; a second
// launch with 1 gets LaunchFailed. The test for id 0 is needed because a default ReviewInfo would
// otherwise match the reset value. A launch scripted to fail, or made with a wrong token, uses up
// the grant too.
void DesktopReviewManager::LaunchReviewFlow(ReviewInfo info, LaunchAnswer answer) {
    ReviewErrorCode code = Scripted("review.launch");
    if (info.id == 0 || info.id != _granted) code = ReviewErrorCode::LaunchFailed;  // not this manager's flow
    _granted = 0;  // a flow is launched once
    // An error never shows the card, even in a window; it is answered after the delay, as in a
    // headless run.
    if (code != ReviewErrorCode::NoError || engine::Application::isHeadless()) {
        engine::Debug::Log(std::string("[StoreReview] review flow launched: ") + ToString(code));
        StoreAnswers::Post(ANSWER_DELAY, [answer = std::move(answer), code] {
            if (answer) answer(code);
        });
        return;
    }
    // Both buttons give NoError, so the caller cannot tell a submitted review from a declined one.
    // Cancelled arrives only if the card is destroyed without a click.
    StoreModal::Show("RATE THIS GAME", "The store's review card would ask for stars and a comment here.",
                     {"NOT NOW", "SUBMIT"}, [answer = std::move(answer)](ReviewErrorCode c) {
                         engine::Debug::Log(std::string("[StoreReview] review card closed: ") + ToString(c));
                         if (answer) answer(c);
                     });
}

std::string AppStore::ApplicationId() { return Settings::GetString("store.appId", "com.motorace.game"); }

std::string AppStore::DetailsLink(const std::string& appId) { return "market://details?id=" + appId; }

void AppStore::OpenDetailsPage(const std::string& appId) {
    const std::string link = DetailsLink(appId);
    // Recorded before the headless check, so runs without a window fill the history too.
    StoreHistory().push_back(link);
    engine::Debug::Log("[AppStore] details page " + link);
    if (engine::Application::isHeadless()) return;
    StoreModal::Show("STORE PAGE", "The store would show this game's page: " + link, {"CLOSE"}, nullptr);
}

const std::vector<std::string>& AppStore::history() { return StoreHistory(); }
void AppStore::ClearHistory() { StoreHistory().clear(); }

}  // namespace platform
